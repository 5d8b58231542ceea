#pragma once
// Requests a request thread read but could not take out of its folder (a folder it may not delete
// or rename in, a file made immutable): the lock thread's lock and SQL requests it could not
// delete, the print thread's print requests it could neither delete nor rename. Such a file stays
// among the requests of its mask, and taken again at every pass it would do again what it did
// (lock again what its handheld has let go since, print its tickets again) and write its replies
// and log lines for ever. It is taken once and then left alone, known by its name and modification
// time, until it is gone or written anew; one main-log line says so.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class RequisicoesRetidas {
 public:
  // Takes the request at `caminho`, read with the modification time `modificacao`, out of the
  // folder with `Acao` (true when it did). When the request stays, it is remembered, and the first
  // time the main-log line "<operacao> - Arquivo: <name> Erro: <motivo>; ele fica na pasta e será
  // ignorado até ser removido ou regravado." is written. False when it stays.
  bool Retirar(const QString& caminho, const QDateTime& modificacao, const QString& operacao,
               const std::function<bool()>& Acao, const QString& motivo);
  // Retirar by deleting the request, with the reason "não foi possível apagar o arquivo".
  bool Apagar(const QString& caminho, const QDateTime& modificacao, const QString& operacao);
  // `caminhos` without the requests left alone. A remembered request that is no longer among them,
  // or that was written anew since, is forgotten.
  QStringList ATratar(const QStringList& caminhos);
  // The request at `caminho` is one left alone.
  bool Retida(const QString& caminho) const;

 private:
  std::map<QString, QDateTime> retidas_;
};
