#pragma once
// A worker thread in the manner of the original's thread class: made without running, started once,
// told to stop through a flag its body reads after each pause, and waited for by its owner. A
// derived class overrides only its body, Execute.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/pulsacao.h"

class PastaVigiada;

class TThread {
 public:
  TThread();
  // Tells the body to stop and waits for it; a derived class whose body uses its own fields calls
  // Terminate and WaitFor in its own destructor first.
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Runs Execute on a thread of its own; a second call does nothing.
  void Start();
  // Sets the stop flag and cuts the current pause short.
  void Terminate();
  bool Terminated() const { return terminado_.load(); }
  // Waits until Execute has returned (at once when it never started).
  void WaitFor();

  // The thread's heartbeat: it beats at each round of RepetirAteTerminar, and counts as beating
  // while it pauses (Pausar) and in the waits marked with EsperaMarcada.
  const Pulsacao& Pulso() const { return pulso_; }
  // Whether a watcher of the program's threads asks after this one's heartbeat.
  virtual bool Vigiada() const { return true; }

 protected:
  virtual void Execute() = 0;
  // Sleeps `milissegundos`, or less when Terminate is called meanwhile. The sleep is one wait of the
  // system (poll) on the stop signal; with a watched folder, also on that folder's notices, and a
  // notice of one of the thread's files ends it at once (true then).
  bool Pausar(int milissegundos, PastaVigiada* pasta = nullptr);
  // A polling body: a pass, the pause, the stop flag, again, until the flag is set. A failure that
  // escapes a pass never ends the loop.
  void RepetirAteTerminar(int milissegundosPausa, const std::function<void()>& passada);
  // The same over a folder of requests: `passada` answers true when it left something for a later
  // look (a request its writer still holds, one that could not be read). On a watched folder a
  // notice of the thread's files ends the pause at once, and a thread with nothing left sleeps
  // until such a notice or its stop, with one look every `pasta.PausaOciosaMs` all the same; on a
  // folder that cannot be watched every pause keeps its length.
  void RepetirAteTerminar(int milissegundosPausa, PastaVigiada& pasta, const std::function<bool()>& passada);

 private:
  std::thread thread_;
  std::atomic<bool> terminado_{false};
  Pulsacao pulso_;
  std::mutex mutex_;
  int parada_ = -1;  // eventfd, readable once Terminate was called
};
