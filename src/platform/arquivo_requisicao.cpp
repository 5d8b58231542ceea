/*
 * Opens a request file read-only without following a final link and without blocking, then checks
 * through that same descriptor that it is an ordinary file and records its size and modification
 * time. Ler then reads from offset zero with pread in 4 KiB blocks up to a bound, optionally
 * stopping after the first line end. Abrir clears the error, size and time before every attempt,
 * so a failed opening never shows an earlier file's values.
 */
#include "platform/arquivo_requisicao.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace {

QString TextoDoErro(int erro) { return qt_error_string(erro); }

}  // namespace

ArquivoRequisicao::~ArquivoRequisicao() { Fechar(); }

void ArquivoRequisicao::Fechar() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

ArquivoRequisicao::Abertura ArquivoRequisicao::Abrir(const QString& caminho) {
  Fechar();
  erro_.clear();
  tamanho_ = 0;
  modificacao_ = QDateTime();
  const QByteArray nome = QFile::encodeName(caminho);
  const int fd = ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int erro = errno;
    erro_ = TextoDoErro(erro);
    // A path component that is not a folder counts as a missing entry, like a missing name.
    if (erro == ENOENT || erro == ENOTDIR) return Abertura::Ausente;
    if (erro == ELOOP) return Abertura::NaoOrdinario;  // the last component is a link
    return Abertura::Falhou;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    erro_ = TextoDoErro(errno);
    ::close(fd);
    return Abertura::Falhou;
  }
  // A named pipe or device opened without waiting is refused here, before any read could hold the
  // reader.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Abertura::NaoOrdinario;
  }
  fd_ = fd;
  tamanho_ = static_cast<qint64>(st.st_size);
  // Milliseconds since the epoch, nanoseconds truncated: 1 s and 999999999 ns give 1999 ms.
  modificacao_ = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(st.st_mtim.tv_sec) * 1000 +
                                                static_cast<qint64>(st.st_mtim.tv_nsec) / 1000000);
  return Abertura::Aberto;
}

std::optional<QByteArray> ArquivoRequisicao::Ler(qint64 limite, bool primeiraLinha) {
  if (fd_ < 0) return std::nullopt;
  QByteArray bytes;
  constexpr qint64 kBloco = 4096;
  while (bytes.size() < limite) {
    const qsizetype antes = bytes.size();
    bytes.resize(antes + static_cast<qsizetype>(std::min(kBloco, limite - antes)));
    // The offset is the count already held, so the descriptor's position is never used and each
    // Ler starts again at byte 0.
    const ssize_t n = ::pread(fd_, bytes.data() + antes, static_cast<size_t>(bytes.size() - antes), antes);
    // An interrupted read shrinks back and retries the same block.
    if (n < 0 && errno == EINTR) {
      bytes.resize(antes);
      continue;
    }
    if (n < 0) {
      erro_ = TextoDoErro(errno);
      return std::nullopt;
    }
    bytes.resize(antes + n);
    if (n == 0) break;
    if (primeiraLinha) {
      const char* inicio = bytes.constData() + antes;
      const void* cr = std::memchr(inicio, '\r', static_cast<size_t>(n));
      const void* lf = std::memchr(inicio, '\n', static_cast<size_t>(n));
      // The earlier of CR and LF in the new block ends the line: in "AB\r\nC" the cut is after the
      // CR, then moved past the LF, giving "AB\r\n".
      const char* fim = static_cast<const char*>(cr && lf ? std::min(cr, lf) : (cr ? cr : lf));
      if (fim) {
        qsizetype corte = fim - bytes.constData() + 1;
        // A CR LF ends the line as one line end.
        if (*fim == '\r' && corte < bytes.size() && bytes[corte] == '\n') ++corte;
        bytes.truncate(corte);
        break;
      }
    }
  }
  return bytes;
}
