#pragma once
// The printer ports known not to answer: a port whose ticket did not open or stopped taking bytes
// is noted here, so that the departments printing on it wait at once instead of spending the
// port's tries again for every request and every try. The port is tried again at its own pace (one
// try, no pause): 5 s after its failure, then after twice the last pause, up to 60 s; a try that
// opens it clears it. Thread-safe: the print thread notes and clears ports, any thread may list
// them (the service's status line).
#include <QDateTime>
#include <QHash>
#include <QString>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

class TPortasSemResposta {
 public:
  using Relogio = std::chrono::steady_clock;

  enum class Estado {
    Livre,      // not known to fail: the port is opened with its full tries
    Aguardando, // known not to answer and not due yet: its tickets wait without trying it
    Devida,     // known not to answer and due for its one try
  };

  // A port that waits, and since when (the wall-clock time of its first failure).
  struct PortaAguardando {
    QString Porta;
    QDateTime Desde;
  };

  Estado EstadoDa(const QString& porta) const;
  // The port failed (its open, or a write): noted with its first pause, or its next
  // pause doubled. True when it was not known to fail before (its first failure).
  bool Falhou(const QString& porta);
  // The port opened: forgotten. True when it was known to fail (its failure has ended).
  bool Respondeu(const QString& porta);
  // The ports that wait, in the order they failed.
  std::vector<PortaAguardando> Aguardando() const;
  // Forgets every port.
  void Limpar();

  // Tests move the clock (null restores the steady clock).
  void DefinirRelogio(std::function<Relogio::time_point()> relogio);

 private:
  struct Falha {
    QDateTime desde;
    Relogio::time_point proxima;
    std::chrono::seconds pausa;
    quint64 ordem;
  };
  Relogio::time_point Agora() const;

  mutable std::mutex trava_;
  QHash<QString, Falha> falhas_;
  quint64 ordem_ = 0;
  std::function<Relogio::time_point()> relogio_;
};

// The program's one registry, kept by the print road.
TPortasSemResposta& PortasSemResposta();
