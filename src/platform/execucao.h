#pragma once
// Runs a program to its end: started with posix_spawn, its standard input handed over, its output
// collected up to a bound, killed (SIGKILL) at a time limit, and always waited for.
//
// Started with posix_spawn rather than QProcess: Qt's process start clones the caller's memory for
// the child, which the thread sanitizer cannot follow (it loses sight of the calling thread).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Where the program's standard error goes.
enum class SaidaDeErros {
  Descartar,     // /dev/null
  JuntarASaida,  // into the same pipe as its standard output, in the order written
  Separar,       // collected apart, in ResultadoExecucao::erros
};

struct PedidoExecucao {
  PedidoExecucao(const QString& programa_, const QStringList& argumentos_ = {})
      : programa(programa_), argumentos(argumentos_) {}

  QString programa;         // a path, or a name looked up in PATH
  QStringList argumentos;   // after the program's own name
  // Its whole environment, "NAME=value" entries (as AmbienteSemSegredos gives them); none: this
  // program's own.
  std::optional<QList<QByteArray>> ambiente;
  // The bytes it reads on its standard input, which then ends; none: /dev/null.
  std::optional<QByteArray> entrada;
  SaidaDeErros erros = SaidaDeErros::Descartar;
  // The most bytes kept of its output (and of its errors, when apart). Once its output reaches it,
  // its end of the pipe is closed: a program that goes on writing gets SIGPIPE.
  qsizetype limiteSaida = 1 << 20;
  int tempoLimiteMs = 10000;  // then it is killed
};

struct ResultadoExecucao {
  bool iniciou = false;     // the program was found and started
  QString erroInicio;       // the system's text of why it was not started
  bool terminou = false;    // it ended by itself within the time limit; else it was killed at it
  int codigo = -1;          // its exit code; -1 when a signal ended it
  int sinal = 0;            // the signal that ended it (SIGKILL when killed at the limit), 0 if none
  QByteArray saida;         // its standard output (with its errors when joined), cut at the bound
  QByteArray erros;         // its standard error, when kept apart
};

// Runs the program and waits for its end (or the time limit). Its standard output is read until
// the program ends; what a process it left behind writes later is not waited for. None of this
// program's descriptors reaches it, and it starts with no signal blocked.
ResultadoExecucao ExecutarAteOFim(const PedidoExecucao& pedido);
