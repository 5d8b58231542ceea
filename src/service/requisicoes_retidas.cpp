/*
 * Remembers requests that could not be taken out, keyed by cleaned path with the modification time
 * read. Retirar adds one when the action fails and the file still exists. ATratar, at each pass,
 * drops the entries that are gone and filters out the rest unless they were rewritten.
 */
#include "service/requisicoes_retidas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "data/funcoes/funcoes_log.h"

bool RequisicoesRetidas::Retirar(const QString& caminho, const QDateTime& modificacao, const QString& operacao,
                                 const std::function<bool()>& Acao, const QString& motivo) {
  if (Acao()) return true;
  // The existence check runs only after the action fails. A file gone by then counts as taken and
  // is not remembered.
  if (!QFileInfo::exists(caminho)) return true;  // someone else took it meanwhile
  // insert_or_assign reports true only for a new key. A request already remembered gets its time
  // updated without a second log line.
  const bool nova = retidas_.insert_or_assign(QDir::cleanPath(caminho), modificacao).second;
  if (nova) {
    GravarLog(operacao + " - Arquivo: " + NomeNoLog(QFileInfo(caminho).fileName()) + " Erro: " + motivo +
              "; ele fica na pasta e será ignorado até ser removido ou regravado.");
  }
  return false;
}

bool RequisicoesRetidas::Apagar(const QString& caminho, const QDateTime& modificacao, const QString& operacao) {
  return Retirar(caminho, modificacao, operacao, [&caminho] { return QFile::remove(caminho); },
                 "não foi possível apagar o arquivo");
}

bool RequisicoesRetidas::Retida(const QString& caminho) const { return retidas_.count(QDir::cleanPath(caminho)) > 0; }

QStringList RequisicoesRetidas::ATratar(const QStringList& caminhos) {
  if (retidas_.empty()) return caminhos;
  QSet<QString> presentes;
  // cleanPath makes "a//b" and "a/b" the same key.
  for (const QString& caminho : caminhos) presentes.insert(QDir::cleanPath(caminho));
  std::erase_if(retidas_, [&](const auto& retida) { return !presentes.contains(retida.first); });
  QStringList aTratar;
  for (const QString& caminho : caminhos) {
    const auto retida = retidas_.find(QDir::cleanPath(caminho));
    if (retida != retidas_.end()) {
      // The same time means the request is still left alone. A different one means it was
      // rewritten, so it is forgotten and handled again.
      if (QFileInfo(caminho).lastModified() == retida->second) continue;
      retidas_.erase(retida);  // written anew: a request of its own
    }
    aTratar << caminho;
  }
  return aTratar;
}
