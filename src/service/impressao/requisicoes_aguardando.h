#pragma once
// The production requests waiting for another try: a department of theirs met a fault that can pass
// (its printer did not answer, its items' rows were held by another transaction), so the request
// stays in the folder under its own name and is passed over until its next try, while the requests
// behind it go on. The pause between tries starts at 5 s and doubles up to 60 s; a request still
// waiting 6 hours after its first failure is given up. Each try asks for the items their own
// department has not printed yet. A request is known by its name and the modification time it had
// when it was read: written anew, it is a new request. Nothing here touches a file.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "printing/resultado_producao.h"

class RequisicoesAguardando {
 public:
  using Relogio = std::chrono::steady_clock;

  static constexpr std::chrono::seconds kPrimeiraPausa{5};
  static constexpr std::chrono::seconds kPausaMaxima{60};
  static constexpr std::chrono::hours kDesistencia{6};

  // One request waiting for its next try.
  struct Aguardando {
    QDateTime Modificacao;                              // as it was read
    QDateTime PrimeiraFalha;                            // the wall clock's time of its first failed try
    Relogio::time_point Desde;                          // the same on the steady clock
    Relogio::time_point Proxima;                        // its next try, not before
    Relogio::duration Pausa{};                          // the pause that led to the next try
    int Tentativas = 0;                                 // failed tries so far
    QList<int> Itens;                                   // what the next try asks for
    std::vector<DepartamentoAguardando> Departamentos;  // what it waits for
  };

  // What a failed try came to.
  enum class Falha {
    Primeira,   // the request's first failure: it waits now
    Outra,      // it went on waiting
    Desistida,  // it has waited too long: given up, no longer remembered
  };

  // `caminhos` (Linux paths) without the waiting requests whose next try has not come. A request no
  // longer among them, or written anew since (another modification time), is forgotten.
  QStringList ATratar(const QStringList& caminhos);
  // The waiting request at `caminho`, or null.
  const Aguardando* Da(const QString& caminho) const;
  // A try of the request at `caminho`, read with the modification time `modificacao`, left it
  // waiting for `resultado` (its departments and items).
  Falha Falhou(const QString& caminho, const QDateTime& modificacao, const ResultadoProducao& resultado);
  // The request at `caminho` no longer waits (printed, refused, gone); what it waited for when it
  // was the one read with `modificacao`.
  std::optional<Aguardando> Terminou(const QString& caminho, const QDateTime& modificacao);
  bool Alguma() const { return !aguardando_.empty(); }

  // The service's status line: the printers the waiting requests wait for, each with the time
  // since which it is waited for, or "Nenhuma impressão aguardando".
  QString Estado() const;

  // The clocks (the tests move them).
  std::function<Relogio::time_point()> Agora = [] { return Relogio::now(); };
  std::function<QDateTime()> AgoraRelogio = [] { return QDateTime::currentDateTime(); };

 private:
  std::map<QString, Aguardando> aguardando_;
};

// "COZINHA (C:\QuorinWin\Impressoras\cozinha.txt)", or, for a department whose rows another
// transaction holds, "COZINHA (itens em uso por outra transação)": a department as the lines of a
// waiting request name it.
QString DescricaoAguardando(const DepartamentoAguardando& departamento);
// "05/03/2024 20:14:05": a time as the lines of a waiting request and the status line show it.
QString HorarioAguardando(const QDateTime& quando);
// The departments of a waiting request, each once, joined by ", ".
QString DescricaoAguardando(const std::vector<DepartamentoAguardando>& departamentos);
