#include "platform/pasta_vigiada.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QFile>

#include <cerrno>
#include <utility>

#include "platform/caminhos.h"

namespace {

constexpr uint32_t kEventos =
    IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// File systems whose every change, whoever makes it, gives a notice: the local ones.
bool SistemaLocal(const QString& pasta) {
  struct statfs fs {};
  if (::statfs(QFile::encodeName(pasta).constData(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0x794C7630UL:  // overlayfs
    case 0xF2F52010UL:  // f2fs
    case 0x2FC12FC1UL:  // zfs
    case 0x52654973UL:  // reiserfs
    case 0x3153464AUL:  // jfs
      return true;
    default:
      return false;
  }
}

}  // namespace

PastaVigiada::PastaVigiada(const QString& pasta, bool vigiar) : pasta_(pasta), vigiar_(vigiar) {
  if (vigiar_) avisos_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

PastaVigiada::~PastaVigiada() {
  if (avisos_ >= 0) ::close(avisos_);
}

void PastaVigiada::Esquecer() {
  if (vigia_ >= 0 && avisos_ >= 0) ::inotify_rm_watch(avisos_, vigia_);
  vigia_ = -1;
  semVigia_ = false;
  mudou_ = true;
}

void PastaVigiada::Vigiar() {
  if (!vigiar_ || avisos_ < 0) return;
  const QByteArray caminho = QFile::encodeName(local_);
  struct stat estado {};
  if (::stat(caminho.constData(), &estado) != 0) return;  // not there: the reading finds it out
  if (vigia_ >= 0 || semVigia_) {
    if (estado.st_dev == dispositivo_ && estado.st_ino == inode_) return;
    // The path leads to another folder now (a link re-pointed, a file system mounted over the
    // folder or over a parent of it), of which the watch hears nothing: that one is watched.
    Esquecer();
  }
  // Taken before the watch is set: should the path change in between, the next look sees it.
  dispositivo_ = estado.st_dev;
  inode_ = estado.st_ino;
  semVigia_ = !SistemaLocal(local_);
  if (!semVigia_) vigia_ = ::inotify_add_watch(avisos_, caminho.constData(), kEventos);
}

bool PastaVigiada::DosArquivos(const char* nome) const {
  if (nome[0] == '\0') return false;
  if (nome[0] == '.') return false;  // hidden: never among the thread's files
  if (filtros_.empty()) return true;
  const QString texto = QFile::decodeName(nome);
  for (const QRegularExpression& filtro : filtros_)
    if (filtro.match(texto).hasMatch()) return true;
  return false;
}

bool PastaVigiada::TomarAvisos() {
  if (avisos_ < 0) return false;
  bool dosArquivos = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(avisos_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n;) {
      const auto* evento = reinterpret_cast<const inotify_event*>(buffer + i);
      if (evento->mask & IN_Q_OVERFLOW) {
        dosArquivos = true;  // notices were lost: the folder is read again
      } else if (evento->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
        // The folder itself went (deleted, renamed, its file system unmounted): its path is found anew.
        if (evento->wd == vigia_ || evento->wd == -1) {
          if (vigia_ >= 0 && !(evento->mask & IN_IGNORED)) ::inotify_rm_watch(avisos_, vigia_);
          vigia_ = -1;
          semVigia_ = false;
          local_.clear();
          dosArquivos = true;
        }
      } else if (evento->len > 0 && DosArquivos(evento->name)) {
        dosArquivos = true;
      }
      i += static_cast<ssize_t>(sizeof(inotify_event) + evento->len);
    }
  }
  if (dosArquivos) mudou_ = true;
  return dosArquivos;
}

std::vector<QStringList> PastaVigiada::Arquivos(const QStringList& mascaras) {
  std::vector<QStringList> arquivos(static_cast<size_t>(mascaras.size()));
  // The pause took the notices up to its end; otherwise they are taken here.
  const bool vigiadaNaPausa = std::exchange(vigiadaNaPausa_, false);
  if (vigia_ >= 0 && !vigiadaNaPausa) TomarAvisos();
  if (vigia_ >= 0 && !mudou_ && !achou_) return arquivos;
  const bool resolvida = local_.isEmpty();
  if (resolvida) local_ = CaminhoLocal(pasta_);
  // Before the reading, so that no entry made after it goes without a notice; every reading (the
  // slow pass's among them) also finds out whether the path still leads to the watched folder.
  Vigiar();
  mudou_ = vigia_ < 0;
  std::optional<QStringList> nomes = NomesDeArquivos(local_, false);
  if (!nomes && !resolvida) {
    // Not there any more under that path: resolved again, for this pass and the next ones.
    Esquecer();
    local_ = CaminhoLocal(pasta_);
    Vigiar();
    mudou_ = vigia_ < 0;
    nomes = NomesDeArquivos(local_, false);
  }
  achou_ = false;
  if (!nomes) {
    Esquecer();
    local_.clear();
    return arquivos;
  }
  if (mascaras != mascaras_) {
    mascaras_ = mascaras;
    filtros_.clear();
    for (const QString& mascara : mascaras) filtros_.push_back(FiltroDaMascara(mascara));
  }
  for (size_t m = 0; m < arquivos.size(); ++m) {
    arquivos[m] = CaminhosQueCasam(local_, *nomes, filtros_[m]);
    achou_ = achou_ || !arquivos[m].isEmpty();
  }
  return arquivos;
}
