#pragma once
// The base of the worker threads that poll the request folder: each is made without running, started
// once, told to stop through a flag that its loop reads after every pause, and waited for. The pause
// ends early when the stop is asked, so a stop never waits for a whole pause.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TThreadTrabalho {
 public:
  explicit TThreadTrabalho(const QString& ps_PathArq) : us_PathArq(ps_PathArq) {}
  virtual ~TThreadTrabalho();
  TThreadTrabalho(const TThreadTrabalho&) = delete;
  TThreadTrabalho& operator=(const TThreadTrabalho&) = delete;

  // Starts the loop on a thread of its own; a second call does nothing.
  void Iniciar();
  // Sets the stop flag; the pass in progress finishes first.
  void SolicitarParada();
  // Waits until the loop has ended (at once when it never started).
  void Aguardar();
  // Both of the above.
  void Parar();

  bool Terminated() const { return parar_.load(); }
  const QString us_PathArq;  // the request folder, ending with "\"

 protected:
  // The polling loop. It runs until Terminated() reads true after a pause.
  virtual void Execute() = 0;
  // Sleeps for the pause of a pass or until the stop is asked; true when the stop was asked.
  bool Pausar(int milissegundos);
  // The polling loop of Execute: a pass, the pause, the stop flag, again. A failure that escapes a
  // pass never ends the loop.
  void RepetirAteParar(int milissegundosPausa, const std::function<void()>& passada);

  // Every class that derives from this one calls Parar() in its own destructor, so the loop never
  // runs on a half-destroyed object.

 private:
  std::thread thread_;
  std::atomic<bool> parar_{false};
  std::mutex mutex_;
  std::condition_variable sinal_;
};
