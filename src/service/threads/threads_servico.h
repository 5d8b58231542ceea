#pragma once
// The worker threads of the main window: made and started when the window is shown, in the order
// probe, print, lock, kiosk supervisor; told to stop, waited for and freed when it goes.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/thread.h"

class ThreadsServico {
 public:
  // Makes one thread, not started, for the request folder.
  using Fabrica = std::function<std::unique_ptr<TThread>(const QString& sPathArquivos)>;

  // The program's own threads.
  ThreadsServico();
  // Other threads, in the order they are to start (the tests' threads).
  explicit ThreadsServico(std::vector<Fabrica> fabricas);
  // Stops and waits for them when that was not done yet.
  ~ThreadsServico();
  ThreadsServico(const ThreadsServico&) = delete;
  ThreadsServico& operator=(const ThreadsServico&) = delete;

  // Makes each thread and starts it right after making it. A second call does nothing.
  void Iniciar(const QString& sPathArquivos);
  // Tells every thread to stop (a pass in progress finishes first); does not wait.
  void Parar();
  // Tells every thread to stop, waits until each has left its loop, and frees them.
  void PararEAguardar();
  int Quantidade() const { return static_cast<int>(threads_.size()); }
  // True when each watched thread (probe, print, lock: not the kiosk supervisor) came round its
  // loop within `limite`, or is in one of its bounded waits (platform/pulsacao.h). On the main thread.
  bool Vivas(Pulsacao::Relogio::duration limite) const;

 private:
  std::vector<Fabrica> fabricas_;
  std::vector<std::unique_ptr<TThread>> threads_;
  bool iniciado_ = false;
};
