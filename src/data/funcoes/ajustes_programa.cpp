/*
 * Reads the program's settings from the environment first and from a name=value file beside the
 * program second. Each name is looked up separately, so the environment can override one value and
 * leave the file to supply the rest.
 */
#include "data/funcoes/ajustes_programa.h"

#include <QFile>
#include <QHash>
#include <sys/stat.h>

#include "data/funcoes/funcoes_log.h"

namespace {

const char kArquivo[] = "GerenciadorQuorinMobile.conf";

QHash<QString, QString> LerArquivo(const QString& caminho) {
  QHash<QString, QString> valores;
  struct stat estado {};
  if (stat(QFile::encodeName(caminho).constData(), &estado) != 0) return valores;
  // Any read, write or execute bit for group or others rejects the file: mode 0640 has the group
  // read bit set and is ignored, while 0600 passes.
  if ((estado.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    GravarLogEErroPadrao(QString("Arquivo de configuração ignorado (acessível a outros usuários): %1").arg(caminho));
    return valores;
  }
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return valores;
  for (const QByteArray& linha : f.readAll().split('\n')) {
    const QString texto = QString::fromUtf8(linha).trimmed();
    const qsizetype igual = texto.indexOf('=');
    // Lines starting with # are skipped, and so are lines with no '=' or with '=' first (an empty
    // name); a repeated name keeps its last value.
    if (texto.startsWith('#') || igual <= 0) continue;
    valores.insert(texto.left(igual).trimmed(), texto.mid(igual + 1).trimmed());
  }
  return valores;
}

}  // namespace

AjustesPrograma LerAjustesPrograma(const QString& pastaPrograma) {
  const QHash<QString, QString> arquivo = LerArquivo(pastaPrograma + "/" + kArquivo);
  auto valor = [&](const char* nome, const QString& padrao) {
    if (qEnvironmentVariableIsSet(nome)) return qEnvironmentVariable(nome);
    return arquivo.value(nome, padrao);
  };
  AjustesPrograma ajustes;
  ajustes.UsuarioBanco = valor("QUORIN_DB_USER", ajustes.UsuarioBanco);
  ajustes.SenhaBanco = valor("QUORIN_DB_PASSWORD", {});
  ajustes.ChaveSQL = valor("QUORIN_SQL_KEY", {});
  return ajustes;
}
