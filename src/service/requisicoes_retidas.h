#pragma once
// Requests the lock thread read but could not delete (a folder it may not delete from, a file made
// immutable). Such a file stays among the requests of its mask, and taken again at every pass it
// would lock again what its handheld has let go since, or write its replies and log lines for
// ever. It is taken once and then left alone, known by its name and modification time, until it is
// gone or written anew; one main-log line says so.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>

class RequisicoesRetidas {
 public:
  // Deletes the request at `caminho` that was read with the modification time `modificacao`. When
  // it cannot be deleted it is remembered, and the main-log line "<operacao> - Arquivo: <name>
  // Erro: ..." is written the first time. False when it could not be deleted.
  bool Apagar(const QString& caminho, const QDateTime& modificacao, const QString& operacao);
  // Remembers a request read with the modification time `modificacao` that could not leave the
  // folder; the first time, the main-log line "<operacao> - Arquivo: <name> Erro: <erro>".
  void Reter(const QString& caminho, const QDateTime& modificacao, const QString& operacao, const QString& erro);
  // `caminhos` without the requests left alone. A remembered request that is no longer among them,
  // or that was written anew since, is forgotten.
  QStringList ATratar(const QStringList& caminhos);

 private:
  std::map<QString, QDateTime> retidas_;
};
