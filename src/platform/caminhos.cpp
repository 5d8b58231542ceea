/*
 * Maps Windows path texts onto the Linux tree under RaizWindows and lists files by mask.
 * CaminhoLocal picks a base (a drive folder, the unc folder, drive C or the current folder), and
 * Resolver walks the remaining components, taking each spelling from NomeExistente until one
 * component is missing; from then on the given spelling is kept. ArquivosDaMascara splits a mask
 * at its last separator, resolves the folder, lists its ordinary files with NomesDeArquivos and
 * keeps those FiltroDaMascara matches through CaminhosQueCasam.
 */
#include "platform/caminhos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool Separador(QChar c) { return c == u'\\' || c == u'/'; }

}  // namespace

QString NomeExistente(const QString& pasta, const QString& nome) {
  // The listing below leaves out the dot entries, so they are returned as given.
  if (nome == u"." || nome == u"..") return nome;
  const QDir dir(pasta.isEmpty() ? QStringLiteral(".") : pasta);
  // The exact spelling is tried first, which spares listing the folder.
  if (QFileInfo::exists(dir.filePath(nome))) return nome;
  const QStringList entradas =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entrada : entradas) {
    if (entrada.compare(nome, Qt::CaseInsensitive) == 0) return entrada;
  }
  return nome;
}

namespace {

// Appends the components of `resto` to `base`, each matched against what exists.
QString Resolver(QString base, const QString& resto) {
  // Both separators split, and doubled separators leave no empty parts: "\a\\b" gives "a" and "b".
  const QStringList partes = resto.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
  bool existe = true;
  for (const QString& parte : partes) {
    // Once one component is missing none after it can exist, so no folder is listed for them.
    const QString nome = existe ? NomeExistente(base, parte) : parte;
    const QString caminho = base.isEmpty() ? nome : (base.endsWith(u'/') ? base + nome : base + u'/' + nome);
    existe = existe && QFileInfo::exists(caminho);
    base = caminho;
  }
  return base;
}

// The folder of a drive letter. A drive always exists on Windows, so its folder is made when missing.
QString Unidade(QChar letra) {
  // With the default root, the letter 'D' gives /var/lib/quorin/d.
  const QString pasta = RaizWindows() + u'/' + letra.toLower();
  if (!QFileInfo(pasta).isDir()) QDir().mkpath(pasta);
  return pasta;
}

}  // namespace

QString RaizWindows() { return RaizWindows(qEnvironmentVariable("QUORIN_ROOT")); }

QString RaizWindows(const QString& quorinRoot) {
  return quorinRoot.isEmpty() ? QStringLiteral("/var/lib/quorin") : quorinRoot;
}

QString CaminhoLocal(const QString& caminho) {
  if (caminho.isEmpty() || caminho.startsWith(u'/')) return caminho;
  QString resultado;
  // The rest after "X:" keeps its leading separator, which the split drops, so "C:x" also lies at
  // the drive's top.
  if (caminho.size() >= 2 && caminho[1] == u':' && caminho[0].isLetter()) {
    resultado = Resolver(Unidade(caminho[0]), caminho.mid(2));
  } else if (caminho.size() >= 2 && Separador(caminho[0]) && Separador(caminho[1])) {
    resultado = Resolver(RaizWindows() + QStringLiteral("/unc"), caminho.mid(2));
  } else if (Separador(caminho[0])) {
    // The whole text is resolved, its leading separator being dropped by the split.
    resultado = Resolver(Unidade(u'c'), caminho);
  } else {
    resultado = Resolver(QString(), caminho);
  }
  if (Separador(caminho.back()) && !resultado.endsWith(u'/')) resultado += u'/';
  return resultado;
}

std::optional<QStringList> NomesDeArquivos(const QString& pastaLinux, bool seguirLigacoes) {
  DIR* pasta = ::opendir(QFile::encodeName(pastaLinux.isEmpty() ? QStringLiteral(".") : pastaLinux).constData());
  if (!pasta) return std::nullopt;
  QStringList nomes;
  while (const dirent* entrada = ::readdir(pasta)) {
    // Skips ".", ".." and hidden files alike.
    if (entrada->d_name[0] == '.') continue;
    bool arquivo = entrada->d_type == DT_REG;
    // A file system that reports no entry type gives DT_UNKNOWN; stat decides then, following a
    // link only when asked.
    if ((entrada->d_type == DT_LNK && seguirLigacoes) || entrada->d_type == DT_UNKNOWN) {
      struct stat st {};
      arquivo = ::fstatat(::dirfd(pasta), entrada->d_name, &st, seguirLigacoes ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode);
    }
    if (arquivo) nomes << QFile::decodeName(entrada->d_name);
  }
  ::closedir(pasta);
  // Exact comparison breaks ties, so "a.prn" and "A.PRN" always come out in the same order.
  std::sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
    const int r = a.compare(b, Qt::CaseInsensitive);
    return r != 0 ? r < 0 : a < b;
  });
  return nomes;
}

QRegularExpression FiltroDaMascara(const QString& nome) {
  // On Windows "*.*" also names the files without a dot.
  return QRegularExpression(QRegularExpression::wildcardToRegularExpression(nome == u"*.*" ? QStringLiteral("*") : nome),
                            QRegularExpression::CaseInsensitiveOption);
}

QStringList ArquivosDaMascara(const QString& mascara) {
  // "C:\x\*.PRN" is cut into the folder "C:\x\" and the name "*.PRN"; with no separator the folder
  // is the current one.
  qsizetype corte = mascara.size() - 1;
  while (corte >= 0 && !Separador(mascara[corte])) --corte;
  const QString pasta = corte >= 0 ? CaminhoLocal(mascara.left(corte + 1)) : QStringLiteral("./");
  // An unreadable folder yields no paths.
  return CaminhosQueCasam(pasta, NomesDeArquivos(pasta).value_or(QStringList()), FiltroDaMascara(mascara.mid(corte + 1)));
}

QStringList CaminhosQueCasam(const QString& pastaLinux, const QStringList& nomes, const QRegularExpression& filtro) {
  QStringList caminhos;
  const QDir dir(pastaLinux);
  for (const QString& nome : nomes) {
    if (filtro.match(nome).hasMatch()) caminhos << dir.filePath(nome);
  }
  return caminhos;
}
