#include "platform/caminhos.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool Separador(QChar c) { return c == u'\\' || c == u'/'; }

// The entry of `pasta` named `nome` without regard to case: the exact spelling when it exists,
// else the first such entry by name, else `nome` itself.
QString ComponenteExistente(const QString& pasta, const QString& nome) {
  if (nome == u"." || nome == u"..") return nome;
  const QDir dir(pasta.isEmpty() ? QStringLiteral(".") : pasta);
  if (QFileInfo::exists(dir.filePath(nome))) return nome;
  const QStringList entradas =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entrada : entradas) {
    if (entrada.compare(nome, Qt::CaseInsensitive) == 0) return entrada;
  }
  return nome;
}

// Appends the components of `resto` to `base`, each matched against what exists.
QString Resolver(QString base, const QString& resto) {
  const QStringList partes = resto.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
  bool existe = true;
  for (const QString& parte : partes) {
    const QString nome = existe ? ComponenteExistente(base, parte) : parte;
    const QString caminho = base.isEmpty() ? nome : (base.endsWith(u'/') ? base + nome : base + u'/' + nome);
    existe = existe && QFileInfo::exists(caminho);
    base = caminho;
  }
  return base;
}

// The folder of a drive letter. A drive always exists on Windows, so its folder is made when missing.
QString Unidade(QChar letra) {
  const QString pasta = RaizWindows() + u'/' + letra.toLower();
  if (!QFileInfo(pasta).isDir()) QDir().mkpath(pasta);
  return pasta;
}

}  // namespace

QString RaizPadraoWindows() { return QStringLiteral("/var/lib/quorin"); }

QString RaizWindows() {
  const QString raiz = qEnvironmentVariable("QUORIN_ROOT");
  return raiz.isEmpty() ? RaizPadraoWindows() : raiz;
}

QString CaminhoLocal(const QString& caminho) {
  if (caminho.isEmpty() || caminho.startsWith(u'/')) return caminho;
  QString resultado;
  if (caminho.size() >= 2 && caminho[1] == u':' && caminho[0].isLetter()) {
    resultado = Resolver(Unidade(caminho[0]), caminho.mid(2));
  } else if (caminho.size() >= 2 && Separador(caminho[0]) && Separador(caminho[1])) {
    resultado = Resolver(RaizWindows() + QStringLiteral("/unc"), caminho.mid(2));
  } else if (Separador(caminho[0])) {
    resultado = Resolver(Unidade(u'c'), caminho);
  } else {
    resultado = Resolver(QString(), caminho);
  }
  if (Separador(caminho.back()) && !resultado.endsWith(u'/')) resultado += u'/';
  return resultado;
}

QStringList ArquivosDaMascara(const QString& mascara) {
  qsizetype corte = mascara.size() - 1;
  while (corte >= 0 && !Separador(mascara[corte])) --corte;
  QString nome = mascara.mid(corte + 1);
  if (nome == u"*.*") nome = QStringLiteral("*");  // on Windows also the names without a dot
  const QString pasta = corte >= 0 ? CaminhoLocal(mascara.left(corte + 1)) : QStringLiteral("./");
  const QRegularExpression filtro(
      QRegularExpression::wildcardToRegularExpression(nome),
      QRegularExpression::CaseInsensitiveOption);
  QStringList arquivos;
  const QDir dir(pasta);
  for (const QString& entrada : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    if (filtro.match(entrada).hasMatch()) arquivos << dir.filePath(entrada);
  }
  return arquivos;
}
