/*
 * Implements the file helpers: an INI reader that scans the file line by line for the first
 * matching key in the matching section, mask-based deletes, a one-level folder maker and a lock
 * check. Every path goes through CaminhoLocal before it is used.
 */
#include "data/funcoes/funcoes_arquivo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "data/excecao.h"
#include "platform/caminhos.h"
#include "platform/compartilhamento.h"
#include "platform/dialogos.h"
#include "platform/win1252.h"

namespace {

// INI files are written in the ANSI code page; one saved as UTF-8 (with or without its byte-order
// mark) is read as such.
QString TextoIni(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  QStringDecoder utf8(QStringDecoder::Utf8);
  // A single invalid UTF-8 sequence makes the whole file decode as ANSI; plain ASCII text decodes
  // the same either way.
  const QString texto = utf8.decode(bytes);
  return utf8.hasError() ? DeAnsi(bytes) : texto;
}

QString SemAspas(const QString& valor) {
  // Only a matching pair of quotes is stripped: "abc" gives abc, while "abc' stays as written.
  if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front())
    return valor.mid(1, valor.size() - 2);
  return valor;
}

}  // namespace

QString LerIni(const QString& Arquivo, const QString& Secao, const QString& Chave, const QString& Padrao) {
  try {
    const QString caminho = CaminhoLocal(Arquivo);
    if (!QFileInfo(caminho).isFile()) {
      DialogosAtuais().Avisar(TipoDialogo::Aviso, QStringLiteral("Arquivo Inexistente: ") + u'\n' + Arquivo,
                              QStringLiteral("Aviso"));
      return Padrao;
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return Padrao;
    bool naSecao = false;
    for (QString linha : TextoIni(arquivo.readAll()).split(u'\n')) {
      linha = linha.trimmed();
      if (linha.startsWith(u'[')) {
        const qsizetype fim = linha.indexOf(u']');
        // A header without ']' takes the rest of the line as its name. Another header ends the
        // section, and a repeated section name opens it again. Lines before the first header never
        // match, because naSecao starts false.
        naSecao = linha.mid(1, fim < 0 ? -1 : fim - 1).trimmed().compare(Secao.trimmed(), Qt::CaseInsensitive) == 0;
        continue;
      }
      // Lines with no '=' are skipped; keys are compared trimmed and without regard to case, and
      // the first match wins.
      const qsizetype igual = linha.indexOf(u'=');
      if (!naSecao || igual < 0) continue;
      if (linha.left(igual).trimmed().compare(Chave.trimmed(), Qt::CaseInsensitive) == 0)
        return SemAspas(linha.mid(igual + 1).trimmed());
    }
    return Padrao;
  } catch (...) {
    return Padrao;
  }
}

void ApagarArquivos(const QString& Mascara) {
  for (const QString& arquivo : ArquivosDaMascara(Mascara)) QFile::remove(arquivo);
}

void ApagarArquivosAntigos(const QString& Mascara, int iSegundos) {
  // The cutoff is taken in UTC and compared with each file's local modification time; QDateTime
  // compares instants, so the time zones do not shift the result.
  const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-iSegundos);
  for (const QString& arquivo : ArquivosDaMascara(Mascara)) {
    if (QFileInfo(arquivo).lastModified() < limite) QFile::remove(arquivo);
  }
}

bool CriarDiretorio(const QString& Caminho) {
  QString caminho = Caminho;
  // Only one trailing backslash is removed, and the error message shows the path without it.
  if (caminho.endsWith(u'\\')) caminho.chop(1);
  const QString local = CaminhoLocal(caminho);
  if (QFileInfo(local).isDir()) return true;
  // A folder that another thread made meanwhile counts as made.
  if (local.isEmpty() || (!QDir().mkdir(local) && !QFileInfo(local).isDir()))
    throw Excecao(QStringLiteral("Não foi possível criar o seguinte diretório: ") + u'\r' + caminho);
  return true;
}

bool ArquivoEmUso(const QString& Arquivo) {
  const QString caminho = CaminhoLocal(Arquivo);
  return QFileInfo(caminho).isFile() && ArquivoTravadoPorOutro(caminho);
}
