#pragma once
// A second process a test starts and keeps while it runs: started with posix_spawn (see
// platform/execucao.h for why not QProcess), looked at, waited for with a limit, killed; killed and
// waited for when the object goes, so that no test leaves one behind.
#include <sys/types.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct LigacoesProcessoTeste {
  std::optional<QList<QByteArray>> ambiente;  // "NAME=value" entries; none: the test's own
  QString pasta;                              // its current folder; empty: the test's
  int entrada = -1;                           // the descriptor it reads; -1: /dev/null
  int saida = -1;                             // the one it writes its output to; -1: /dev/null
  int erros = -1;                             // the one it writes its errors to; -1: /dev/null
};

class ProcessoTeste {
 public:
  ProcessoTeste() = default;
  ~ProcessoTeste() { Matar(); }
  ProcessoTeste(const ProcessoTeste&) = delete;
  ProcessoTeste& operator=(const ProcessoTeste&) = delete;

  // Starts it (a program found in PATH, or a path); false when it could not be started. None of
  // the test's descriptors other than those given reaches it.
  bool Iniciar(const QString& programa, const QStringList& argumentos, const LigacoesProcessoTeste& ligacoes = {});
  pid_t Pid() const { return pid_; }
  bool Rodando() { return pid_ > 0 && !Terminou(0); }
  // Waits up to `milissegundos` for its end; true once it has ended (or was never started).
  bool Terminou(int milissegundos);
  int Codigo() const { return codigo_; }  // its exit code; -1 when a signal ended it
  int Sinal() const { return sinal_; }    // the signal that ended it, 0 if none
  // Kills it (SIGKILL) if it still runs and waits for its end.
  void Matar();

 private:
  void Recolhido(pid_t r, int status);  // what waitpid answered

  pid_t pid_ = 0;
  int codigo_ = -1;
  int sinal_ = 0;
};
