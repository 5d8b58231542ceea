#pragma once
// The requests whose writers still hold them open (a point of sale hung half-way through writing a
// print request). Such a request is passed over without waiting, so that the requests behind it are
// handled in the same pass, and looked at again at each later pass; it is taken once its writer lets
// it go. A request held for longer than 15 seconds without changing gets one main-log line naming
// it, and no other until it changes or is let go.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>

class RequisicoesEmEscrita {
 public:
  using Relogio = std::chrono::steady_clock;

  // `operacao` begins the main-log line: "<operacao> - Arquivo: <name> Erro: em uso por outro
  // programa há mais de 15 segundos; será lido quando o programa o liberar."
  explicit RequisicoesEmEscrita(QString operacao) : operacao_(std::move(operacao)) {}

  // The requests of `caminhos` (Linux paths) that no writer holds, in their order; the held ones
  // are remembered from one call to the next.
  QStringList Livres(const QStringList& caminhos);
  // Some request of the last call was held.
  bool Alguma() const { return !seguradas_.empty(); }

  // The clock the 15 seconds are counted on (the tests move it).
  std::function<Relogio::time_point()> Agora = [] { return Relogio::now(); };

 private:
  struct Segurada {
    Relogio::time_point desde;
    qint64 tamanho;
    QDateTime modificacao;
    bool avisada;
  };
  const QString operacao_;
  std::map<QString, Segurada> seguradas_;
};
