#include "platform/compartilhamento.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/escrita_completa.h"

ArquivoExclusivo::~ArquivoExclusivo() { Fechar(); }

bool ArquivoExclusivo::Abrir(const QString& caminho, Modo modo, int permissoes) {
  Fechar();
  const QByteArray nome = QFile::encodeName(caminho);
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (modo == Modo::Acrescentar ? O_APPEND : 0);
  int fd = ::open(nome.constData(), flags, static_cast<mode_t>(permissoes));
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
  struct stat antes {};
  const bool tamanhoConhecido = ::fstat(fd_, &antes) == 0;
  if (EscreverTudo(fd_, bytes)) return true;
  // A part written before the failure (a full disk) is taken back; the caller reads errno.
  const int erro = errno;
  const bool desfeito = tamanhoConhecido && S_ISREG(antes.st_mode) && ::ftruncate(fd_, antes.st_size) == 0;
  static_cast<void>(desfeito);  // not taken back: nothing more can be done, the part stays
  errno = erro;
  return false;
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

// The access mode of a descriptor, from the "flags:" line of /proc/<pid>/fdinfo/<fd> (octal).
bool AbertoParaEscrita(int proc, const char* pid, const char* fd) {
  const std::string caminho = std::string(pid) + "/fdinfo/" + fd;
  const int info = ::openat(proc, caminho.c_str(), O_RDONLY | O_CLOEXEC);
  if (info < 0) return false;
  char texto[512];
  const ssize_t n = ::read(info, texto, sizeof texto - 1);
  ::close(info);
  if (n <= 0) return false;
  texto[n] = '\0';
  const char* flags = std::strstr(texto, "flags:");
  if (!flags) return false;
  const long modo = std::strtol(flags + 6, nullptr, 8) & O_ACCMODE;
  return modo == O_WRONLY || modo == O_RDWR;
}

// The files among `procurados` (device, inode) that some open descriptor of any process this one
// may inspect refers to with write access; one look through /proc for them all.
std::set<Identidade> AbertosParaEscrita(const std::set<Identidade>& procurados) {
  std::set<Identidade> achados;
  if (procurados.empty()) return achados;
  DIR* proc = ::opendir("/proc");
  if (!proc) return achados;
  while (const dirent* processo = ::readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(processo->d_name[0]))) continue;
    const int pastaFd = ::openat(::dirfd(proc), (std::string(processo->d_name) + "/fd").c_str(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* descritores = pastaFd < 0 ? nullptr : ::fdopendir(pastaFd);
    if (!descritores) {  // gone, or another user's
      if (pastaFd >= 0) ::close(pastaFd);
      continue;
    }
    while (const dirent* fd = ::readdir(descritores)) {
      if (fd->d_name[0] == '.') continue;
      struct stat st {};
      if (::fstatat(pastaFd, fd->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
      const Identidade id{st.st_dev, st.st_ino};
      if (procurados.count(id) && !achados.count(id) && AbertoParaEscrita(::dirfd(proc), processo->d_name, fd->d_name))
        achados.insert(id);
    }
    ::closedir(descritores);
    if (achados.size() == procurados.size()) break;
  }
  ::closedir(proc);
  return achados;
}

enum class Concessao { Livre, EmUso, Indisponivel };

// A read lease is refused while any process, of any user, has the file open for writing. It is
// let go at once; a writer that opens the file meanwhile waits only for that, and the notice the
// system sends then is a signal ignored by default, so it cannot end this process.
Concessao TestarConcessao(int fd) {
  ::fcntl(fd, F_SETSIG, SIGURG);
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return Concessao::Livre;
  }
  return errno == EAGAIN ? Concessao::EmUso : Concessao::Indisponivel;
}

// What one look at a file found before the look through /proc.
struct Exame {
  bool emUso = false;
  bool semConcessao = false;  // no lease could be taken: the writers are looked for in /proc
  struct stat st {};
};

// A request (`requisicao`) is outside input: a link is not followed, and one that cannot be opened
// (permission) or is no ordinary file is not in use: its reader refuses it.
Exame Examinar(const QString& caminho, bool requisicao) {
  Exame exame;
  const QByteArray nome = QFile::encodeName(caminho);
  const int fd = ::open(nome.constData(),
                        O_RDONLY | O_CLOEXEC | O_NONBLOCK | (requisicao ? O_NOFOLLOW | O_NOCTTY : 0));
  if (fd < 0) {
    // Exists but cannot be opened: in use, unless it is a request.
    exame.emUso = !requisicao && errno != ENOENT && errno != ENOTDIR;
    return exame;
  }
  if (::fstat(fd, &exame.st) != 0) {
    exame.emUso = true;
  } else if (requisicao && !S_ISREG(exame.st.st_mode)) {
    // not a request at all
  } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    exame.emUso = true;  // someone holds a lock
  } else {
    ::flock(fd, LOCK_UN);
    switch (S_ISREG(exame.st.st_mode) ? TestarConcessao(fd) : Concessao::Livre) {
      case Concessao::Livre: break;
      case Concessao::EmUso: exame.emUso = true; break;
      case Concessao::Indisponivel: exame.semConcessao = true; break;
    }
  }
  ::close(fd);
  return exame;
}

// Marks the files whose exame asked for the look through /proc and that some process has open for
// writing.
void ProcurarEscritores(const std::vector<Exame>& exames, std::vector<bool>& emUso) {
  std::set<Identidade> procurados;
  for (size_t i = 0; i < exames.size(); ++i) {
    if (!emUso[i] && exames[i].semConcessao) procurados.insert({exames[i].st.st_dev, exames[i].st.st_ino});
  }
  const std::set<Identidade> abertos = AbertosParaEscrita(procurados);
  for (size_t i = 0; i < exames.size(); ++i) {
    if (!emUso[i] && exames[i].semConcessao && abertos.count({exames[i].st.st_dev, exames[i].st.st_ino}))
      emUso[i] = true;
  }
}

// The size and modification time of each file at its previous look.
struct Marca {
  Identidade id;
  off_t tamanho;
  timespec modificacao;
  std::chrono::steady_clock::time_point vista;
};

class Marcas {
 public:
  // True when the file's size and modification time held still since its previous look; the look
  // is remembered either way.
  bool Parado(const QString& caminho, const struct stat& st) {
    const auto agora = std::chrono::steady_clock::now();
    std::lock_guard trava(mutex_);
    Esquecer(agora);
    const Marca nova{{st.st_dev, st.st_ino}, st.st_size, st.st_mtim, agora};
    auto [marca, primeira] = marcas_.try_emplace(caminho, nova);
    if (primeira) return false;
    const Marca& antiga = marca->second;
    const bool parado = !(antiga.id < nova.id) && !(nova.id < antiga.id) && antiga.tamanho == nova.tamanho &&
                        antiga.modificacao.tv_sec == nova.modificacao.tv_sec &&
                        antiga.modificacao.tv_nsec == nova.modificacao.tv_nsec;
    marca->second = nova;
    return parado;
  }

 private:
  void Esquecer(std::chrono::steady_clock::time_point agora) {
    if (agora - ultimaLimpeza_ < std::chrono::seconds(10)) return;
    ultimaLimpeza_ = agora;
    std::erase_if(marcas_, [&](const auto& par) { return agora - par.second.vista > std::chrono::minutes(1); });
  }

  std::mutex mutex_;
  std::map<QString, Marca> marcas_;
  std::chrono::steady_clock::time_point ultimaLimpeza_{};
};

Marcas& MarcasDosPedidos() {
  static Marcas marcas;
  return marcas;
}

// The files in use by another process; for `requisicoes`, also those where no lease can be taken
// that have not held still since their previous look (writers this machine cannot see).
std::vector<bool> ArquivosEmUso(const QStringList& caminhos, bool requisicoes) {
  std::vector<Exame> exames;
  std::vector<bool> emUso;
  for (const QString& caminho : caminhos) {
    exames.push_back(Examinar(caminho, requisicoes));
    const Exame& exame = exames.back();
    emUso.push_back(exame.emUso ||
                    (requisicoes && exame.semConcessao && !MarcasDosPedidos().Parado(caminho, exame.st)));
  }
  ProcurarEscritores(exames, emUso);
  return emUso;
}

}  // namespace

bool ArquivoTravadoPorOutro(const QString& caminho) { return ArquivosTravadosPorOutro({caminho}).front(); }

std::vector<bool> ArquivosTravadosPorOutro(const QStringList& caminhos) { return ArquivosEmUso(caminhos, false); }

std::vector<bool> ArquivosEmEscrita(const QStringList& caminhos) { return ArquivosEmUso(caminhos, true); }
