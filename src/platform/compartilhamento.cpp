#include "platform/compartilhamento.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <optional>
#include <set>

ArquivoExclusivo::~ArquivoExclusivo() { Fechar(); }

bool ArquivoExclusivo::Abrir(const QString& caminho, Modo modo) {
  Fechar();
  const QByteArray nome = QFile::encodeName(caminho);
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (modo == Modo::Acrescentar ? O_APPEND : 0);
  int fd = ::open(nome.constData(), flags, 0666);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (modo == Modo::Substituir && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool ArquivoExclusivo::Escrever(const QByteArray& bytes) {
  if (fd_ < 0) return false;
  qsizetype feito = 0;
  while (feito < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.constData() + feito, static_cast<size_t>(bytes.size() - feito));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    feito += n;
  }
  return true;
}

bool ArquivoExclusivo::Fechar() {
  if (fd_ < 0) return false;
  ::close(fd_);  // closing the last descriptor releases the lock
  fd_ = -1;
  return true;
}

namespace {

struct Identidade {
  dev_t dispositivo;
  ino_t inode;
  bool operator<(const Identidade& o) const {
    return dispositivo != o.dispositivo ? dispositivo < o.dispositivo : inode < o.inode;
  }
};

// The files among `procurados` (device, inode) that some open descriptor of any process refers to
// with write access; one look through /proc for them all.
std::set<Identidade> AbertosParaEscrita(const std::set<Identidade>& procurados) {
  std::set<Identidade> achados;
  if (procurados.empty()) return achados;
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (pid.isEmpty() || !pid[0].isDigit()) continue;
    if (achados.size() == procurados.size()) break;
    const QString pastaFd = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
    for (const QString& fd : QDir(pastaFd).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
      struct stat st {};
      if (::stat(QFile::encodeName(pastaFd + u'/' + fd).constData(), &st) != 0) continue;
      const Identidade id{st.st_dev, st.st_ino};
      if (!procurados.count(id) || achados.count(id)) continue;
      QFile info(QStringLiteral("/proc/") + pid + QStringLiteral("/fdinfo/") + fd);
      if (!info.open(QIODevice::ReadOnly)) continue;
      for (const QByteArray& linha : info.readAll().split('\n')) {
        if (!linha.startsWith("flags:")) continue;
        bool ok = false;
        const int modo = linha.mid(6).trimmed().toInt(&ok, 8) & O_ACCMODE;
        if (ok && (modo == O_WRONLY || modo == O_RDWR)) achados.insert(id);
      }
    }
  }
  return achados;
}

}  // namespace

bool ArquivoTravadoPorOutro(const QString& caminho) { return ArquivosTravadosPorOutro({caminho}).front(); }

std::vector<bool> ArquivosTravadosPorOutro(const QStringList& caminhos) {
  std::vector<bool> emUso(static_cast<size_t>(caminhos.size()), false);
  std::vector<std::optional<Identidade>> identidades(emUso.size());
  std::set<Identidade> procurados;
  for (qsizetype i = 0; i < caminhos.size(); ++i) {
    const QByteArray nome = QFile::encodeName(caminhos[i]);
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      emUso[i] = errno != ENOENT && errno != ENOTDIR;  // exists but cannot be opened: in use
      continue;
    }
    struct stat st {};
    bool travado = ::fstat(fd, &st) != 0;
    if (!travado) {
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) travado = true;  // someone holds a lock
      else ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    if (travado) {
      emUso[i] = true;
    } else {
      identidades[i] = Identidade{st.st_dev, st.st_ino};
      procurados.insert(*identidades[i]);
    }
  }
  const std::set<Identidade> abertos = AbertosParaEscrita(procurados);
  for (size_t i = 0; i < emUso.size(); ++i) {
    if (identidades[i] && abertos.count(*identidades[i])) emUso[i] = true;
  }
  return emUso;
}
