#pragma once
// The heartbeat of a worker thread, by which a watcher tells a thread that works from one that is
// stuck (a deadlock, a call that never returns). The thread beats each time it comes round its
// loop; while it is inside one of its own bounded waits (a pause, a printer port's tries, a write's
// deadline, each marked with EsperaMarcada) it counts as beating, however long the wait lasts.
// The thread beats and marks; any thread may ask.
#include <atomic>
#include <chrono>

class Pulsacao {
 public:
  using Relogio = std::chrono::steady_clock;

  // Beats once.
  Pulsacao();
  Pulsacao(const Pulsacao&) = delete;
  Pulsacao& operator=(const Pulsacao&) = delete;

  void Bater();
  // True while the thread is in a marked wait, or when it beat within `limite` before `agora`.
  bool Viva(Relogio::duration limite, Relogio::time_point agora = Relogio::now()) const;

  // The heartbeat the current thread beats (set by the thread itself as it starts), or none.
  static Pulsacao* DaThread();
  static void DefinirDaThread(Pulsacao* pulsacao);

 private:
  friend class EsperaMarcada;

  std::atomic<Relogio::rep> batida_;  // time of the last beat, in ticks of Relogio
  std::atomic<int> esperas_{0};       // marked waits in progress (they may nest)
};

// Marks a bounded wait of the current thread for its lifetime: the thread beats as the wait begins
// and as it ends, and counts as beating all the while. Does nothing on a thread without a heartbeat.
class EsperaMarcada {
 public:
  EsperaMarcada();
  ~EsperaMarcada();
  // True while the current thread is inside a marked wait (with a heartbeat or without).
  static bool NaThread();
  EsperaMarcada(const EsperaMarcada&) = delete;
  EsperaMarcada& operator=(const EsperaMarcada&) = delete;

 private:
  Pulsacao* pulsacao_;
};
