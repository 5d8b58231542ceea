#pragma once
// SIGTERM, SIGINT and SIGHUP end the program through its ordinary stop, as a close without the
// question: the signal is noted by its handler and acted upon in the message loop.
#include <QObject>
#include <functional>

class QSocketNotifier;

class SinalTermino final : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers; `aoReceber` runs on the main thread once per signal received.
  explicit SinalTermino(std::function<void()> aoReceber);
  // Puts the default handlers back.
  ~SinalTermino() override;

 private:
  std::function<void()> aoReceber_;
  QSocketNotifier* aviso_ = nullptr;
};
