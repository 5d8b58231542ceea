#pragma once
// SIGTERM, SIGINT and SIGHUP end the program through its ordinary stop, as a close without the
// question: the signal is noted by its handler and acted upon in the message loop. During the start
// they end it at once (InicioEmCurso).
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

  // While one lives (the start), a signal ends the program at once, by that signal: the start does
  // not run the message loop until it is over, and it may wait on a database server that does not
  // answer. Nothing is lost then: no request has been taken and no handheld holds a lock yet.
  class InicioEmCurso {
   public:
    InicioEmCurso();
    ~InicioEmCurso();
    InicioEmCurso(const InicioEmCurso&) = delete;
    InicioEmCurso& operator=(const InicioEmCurso&) = delete;
  };

 private:
  std::function<void()> aoReceber_;
  QSocketNotifier* aviso_ = nullptr;
};
