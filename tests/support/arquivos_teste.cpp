/*
 * Points QUORIN_ROOT and the current folder into a temporary folder for as long as a PastaDeTeste
 * lives, restoring both afterwards, and reads and writes test files, including the day's category
 * log under that root.
 */
#include "support/arquivos_teste.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "platform/caminhos.h"
#include "platform/win1252.h"

PastaDeTeste::PastaDeTeste() {
  // Whether the variable was set is kept apart from its value, so the destructor can unset a
  // variable that was absent instead of leaving it empty.
  tinhaRaiz_ = qEnvironmentVariableIsSet("QUORIN_ROOT");
  raizAnterior_ = qgetenv("QUORIN_ROOT");
  atualAnterior_ = QDir::currentPath();
  QDir().mkpath(Raiz());
  QDir().mkpath(Atual());
  qputenv("QUORIN_ROOT", QFile::encodeName(Raiz()));
  QDir::setCurrent(Atual());
}

PastaDeTeste::~PastaDeTeste() {
  // Restored in the body, which runs before the QTemporaryDir member deletes the folder it pointed
  // into.
  QDir::setCurrent(atualAnterior_);
  if (tinhaRaiz_) qputenv("QUORIN_ROOT", raizAnterior_);
  else qunsetenv("QUORIN_ROOT");
}

QString PastaDeTeste::Caminho(const QString& relativo) const {
  return relativo.isEmpty() ? pasta_.path() : pasta_.filePath(relativo);
}

QByteArray LerArquivo(const QString& caminho) {
  QFile arquivo(caminho);
  return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

void GravarArquivo(const QString& caminho, const QByteArray& conteudo) {
  QDir().mkpath(QFileInfo(caminho).absolutePath());
  QFile arquivo(caminho);
  if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) arquivo.write(conteudo);
}

void GravarArquivoAntigo(const QString& caminho, const QByteArray& conteudo, int idadeSegundos) {
  GravarArquivo(caminho, conteudo);
  QFile arquivo(caminho);
  // Opened for append, not write, so the content just written is not truncated before its time is
  // set.
  if (arquivo.open(QIODevice::Append))
    arquivo.setFileTime(QDateTime::currentDateTime().addSecs(-idadeSegundos), QFileDevice::FileModificationTime);
}

QStringList LinhasCategoria(const QString& categoria) {
  const QString nome = "C:\\QuorinWin\\Log\\GerencMobile_" + QDate::currentDate().toString("yyyy-MM-dd") + "_" +
                       categoria + ".LOG";
  QStringList linhas;
  // The log is read as ANSI text and split on CR LF, with empty lines skipped.
  for (const QString& linha : DeAnsi(LerArquivo(CaminhoLocal(nome))).split("\r\n", Qt::SkipEmptyParts))
    linhas << linha.mid(13);  // "hh:nn:ss.zzz "
  return linhas;
}
