#include "service/requisicoes_retidas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "data/funcoes_log.h"

bool RequisicoesRetidas::Apagar(const QString& caminho, const QDateTime& modificacao, const QString& operacao) {
  if (QFile::remove(caminho)) return true;
  if (!QFileInfo::exists(caminho)) return true;  // someone else took it meanwhile
  Reter(caminho, modificacao, operacao,
        "não foi possível apagar o arquivo; ele fica na pasta e será ignorado até ser removido ou regravado.");
  return false;
}

void RequisicoesRetidas::Reter(const QString& caminho, const QDateTime& modificacao, const QString& operacao,
                               const QString& erro) {
  const bool nova = retidas_.insert_or_assign(QDir::cleanPath(caminho), modificacao).second;
  if (nova) GravarLog(operacao + " - Arquivo: " + QFileInfo(caminho).fileName() + " Erro: " + erro);
}

QStringList RequisicoesRetidas::ATratar(const QStringList& caminhos) {
  if (retidas_.empty()) return caminhos;
  QSet<QString> presentes;
  for (const QString& caminho : caminhos) presentes.insert(QDir::cleanPath(caminho));
  std::erase_if(retidas_, [&](const auto& retida) { return !presentes.contains(retida.first); });
  QStringList aTratar;
  for (const QString& caminho : caminhos) {
    const auto retida = retidas_.find(QDir::cleanPath(caminho));
    if (retida != retidas_.end()) {
      if (QFileInfo(caminho).lastModified() == retida->second) continue;
      retidas_.erase(retida);  // written anew: a request of its own
    }
    aTratar << caminho;
  }
  return aTratar;
}
