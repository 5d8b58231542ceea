/*
 * Runs a private smbd on loopback that shares the installation's folder with the share section
 * taken from the README, and drives a Python client of that share over two pipes.
 * SambaProprio::Iniciar builds the configuration from LinhasDoGuia, adds the login with smbpasswd,
 * spawns smbd and waits until its port answers; Parar ends it and every process found below it in
 * /proc. ClienteSmb must be built after Iniciar has succeeded, since it takes the share's URL,
 * login and password; each of its calls writes one command line and reads one answer line.
 */
#include "support/samba_teste.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <vector>

#include "platform/execucao.h"
#include "support/ambiente_teste.h"
#include "support/arquivos_teste.h"
#include "support/limite_teste.h"

namespace {

// Where the guide's package keeps the installation (QUORIN_ROOT under the unit).
const QString kRaizDoPacote = QStringLiteral("/var/lib/quorin");

// PATH is searched first; the sbin folders are a fallback for programs such as smbd that a PATH
// may lack.
QString Programa(const QString& nome) {
  QString caminho = QStandardPaths::findExecutable(nome);
  if (caminho.isEmpty()) caminho = QStandardPaths::findExecutable(nome, {"/usr/sbin", "/usr/bin", "/sbin"});
  return caminho;
}

// The script is located through the source folder fixed at build time, not through the test's
// current folder.
QString ClienteSmbPy() { return QStringLiteral(QUORIN_SOURCE_DIR "/tests/support/cliente_smb.py"); }

// The share's lines of the README's "Sharing the request folder": the indented block that begins
// with a section header such as "[QuorinWin]", without its indent.
QStringList LinhasDoGuia() {
  // An unreadable README gives an empty text, so no section is found and the list is empty.
  const QString readme = QString::fromUtf8(LerArquivo(QStringLiteral(QUORIN_SOURCE_DIR "/README.md")));
  const qsizetype secao = readme.indexOf(QStringLiteral("### Sharing the request folder"));
  if (secao < 0) return {};
  QStringList linhas;
  bool dentro = false;
  // mid(1) skips the section's own heading line.
  for (const QString& linha : readme.mid(secao).split(u'\n').mid(1)) {
    if (linha.startsWith(u'#')) break;  // the next section
    // A line counts as part of a block only when it has a four-space indent and is not blank.
    const bool recuada = linha.startsWith(QStringLiteral("    ")) && !linha.trimmed().isEmpty();
    // The block starts at the first indented line beginning with '[', so indented blocks before it
    // are skipped.
    if (!dentro && recuada && linha.trimmed().startsWith(u'[')) dentro = true;
    if (!dentro) continue;
    // Once inside, the first blank or unindented line ends the block.
    if (!recuada) break;
    linhas << linha.trimmed();
  }
  return linhas;
}

// Binding port 0 on loopback lets the kernel choose a port, read back with getsockname; 0 is
// returned when bind or getsockname fails.
int PortaLivre() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  int porta = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0)
    porta = ntohs(endereco.sin_port);
  ::close(s);
  return porta;
}

// A successful connect means some process is listening on that loopback port.
bool Atende(int porta) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  endereco.sin_port = htons(static_cast<uint16_t>(porta));
  const bool ligou = ::connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0;
  ::close(s);
  return ligou;
}

// The state letter of /proc/<pid>/stat and its parent; false when the process is gone.
bool Estado(pid_t pid, char& estado, pid_t& pai) {
  const QByteArray stat = LerArquivo("/proc/" + QString::number(pid) + "/stat");
  // The name sits in parentheses and may hold blanks or ')', so fields are taken after the last
  // ')'.
  const qsizetype fim = stat.lastIndexOf(')');  // the name may hold blanks and parentheses
  if (fim < 0) return false;
  // fim + 2 skips ") ", leaving the state letter then the parent pid as the first two fields.
  const QList<QByteArray> campos = stat.mid(fim + 2).split(' ');
  if (campos.size() < 2) return false;
  estado = campos[0].isEmpty() ? '?' : campos[0][0];
  pai = static_cast<pid_t>(campos[1].toLong());
  return true;
}

// Every process below `raiz` (children, their children...).
std::vector<pid_t> Descendentes(pid_t raiz) {
  // A snapshot of every numeric /proc entry with its parent, taken once so that the walk below
  // sees a fixed tree.
  std::vector<std::pair<pid_t, pid_t>> processos;  // pid, parent
  for (const QString& nome : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numero = false;
    const pid_t pid = static_cast<pid_t>(nome.toLong(&numero));
    char estado = 0;
    pid_t pai = 0;
    if (numero && Estado(pid, estado, pai)) processos.emplace_back(pid, pai);
  }
  std::vector<pid_t> abaixo{raiz};
  // Index-based because abaixo grows during the walk: each pid appended is later scanned for its
  // own children, breadth first.
  for (size_t i = 0; i < abaixo.size(); ++i)
    for (const auto& [pid, pai] : processos)
      if (pai == abaixo[i]) abaixo.push_back(pid);
  // The root itself is dropped, leaving only its descendants.
  abaixo.erase(abaixo.begin());
  return abaixo;
}

// A process no longer in /proc, a zombie ('Z') or a dead one ('X') counts as ended.
bool Acabou(pid_t pid) {
  char estado = 0;
  pid_t pai = 0;
  return !Estado(pid, estado, pai) || estado == 'Z' || estado == 'X';
}

}  // namespace

QString SambaProprio::Indisponivel() {
  // Root is checked first, then each program in turn, then the client library; the first missing
  // piece is the one reported.
  if (::geteuid() != 0) return QStringLiteral("smbd needs root to serve the share as its user");
  for (const char* programa : {"smbd", "smbpasswd"})
    if (Programa(programa).isEmpty()) return QStringLiteral("%1 is not installed (Debian's samba)").arg(programa);
  // The client library counts as present only when python3 imports the smbc module and exits with
  // 0.
  PedidoExecucao python("/usr/bin/python3", {"-c", "import smbc"});
  const ResultadoExecucao importou = ExecutarAteOFim(python);
  if (!importou.terminou || importou.codigo != 0) return QStringLiteral("the client library is missing (python3-smbc)");
  return QString();
}

QString SambaProprio::Usuario() {
  const passwd* usuario = ::getpwuid(::geteuid());
  return usuario ? QString::fromLocal8Bit(usuario->pw_name) : QString();
}

SambaProprio::SambaProprio(const QString& raiz, const QString& pasta) : raiz_(raiz), pasta_(pasta) {
  // The password is 64 random bits written in hexadecimal, new for each server object.
  senha_ = QString::number(QRandomGenerator::system()->generate64(), 16);
}

bool SambaProprio::Iniciar(QString& erro) {
  const QString usuario = Usuario();
  const group* grupo = ::getgrgid(::getegid());
  // The nobody login must exist, since Login() always returns it as the share's user.
  if (usuario.isEmpty() || !grupo || !::getpwnam("nobody")) {
    erro = QStringLiteral("this user, its group or the login nobody is unknown");
    return false;
  }
  // The guide's share, the package's folder and user swapped for this run's, the share's login
  // for the test's own.
  QString nome;
  QString caminho;
  QStringList secao;
  for (const QString& linha : LinhasDoGuia()) {
    if (linha.startsWith(u'[')) {
      // The share's name is the text between '[' and ']', such as "QuorinWin" from "[QuorinWin]".
      nome = linha.mid(1, linha.indexOf(u']') - 1);
      secao << linha;
      continue;
    }
    const qsizetype igual = linha.indexOf(u'=');
    const QString chave = linha.left(igual).trimmed().toLower();
    QString valor = linha.mid(igual + 1).trimmed();
    // force user, force group and valid users take this run's values; any other value has the
    // package's root replaced by raiz_.
    if (chave == u"force user") valor = usuario;
    else if (chave == u"force group") valor = QString::fromLocal8Bit(grupo->gr_name);
    else if (chave == u"valid users") valor = Login();
    else valor.replace(kRaizDoPacote, raiz_);
    // The share's folder is taken after the replacement, so it already points below raiz_.
    if (chave == u"path") caminho = valor;
    // Each line is rewritten as "key = value" with the three-space indent used in the global
    // section.
    secao << "   " + linha.left(igual).trimmed() + " = " + valor;
  }
  // The request folder relative to the share's folder: "." when the share is that folder,
  // "QuorinWin/Arquivos" when the share is raiz_ + "/c", and a path beginning with ".." when the
  // share lies outside it.
  const QString requisicoes = QDir(caminho).relativeFilePath(raiz_ + "/c/QuorinWin/Arquivos");
  if (nome.isEmpty() || caminho.isEmpty() || requisicoes.startsWith(QStringLiteral(".."))) {
    erro = QStringLiteral("the README's \"Sharing the request folder\" has no share of the request folder: ") +
           secao.join(u'\n');
    return false;
  }
  // Kept with a trailing newline for Secao() and for the configuration file.
  secao_ = secao.join(u'\n') + u'\n';

  const QString& base = pasta_;
  const int porta = PortaLivre();
  QString global = QStringLiteral(
                       "[global]\n"
                       "   server role = standalone server\n"
                       "   disable netbios = yes\n"
                       "   smb ports = %1\n"
                       "   interfaces = 127.0.0.1\n"
                       "   bind interfaces only = yes\n"
                       "   passdb backend = tdbsam:%2/private/passdb.tdb\n"
                       "   private dir = %2/private\n"
                       "   lock directory = %2/lock\n"
                       "   state directory = %2/state\n"
                       "   cache directory = %2/cache\n"
                       "   pid directory = %2/pid\n"
                       "   ncalrpc dir = %2/ncalrpc\n"
                       "   binddns dir = %2/binddns\n"
                       "   log file = %2/log/smbd.log\n"
                       "   load printers = no\n"
                       "   printcap name = /dev/null\n"
                       "   disable spoolss = yes\n"
                       "   rpc start on demand helpers = no\n")
                       .arg(porta)
                       .arg(base);
  // smbd is given these folders already made.
  for (const char* pasta : {"private", "lock", "state", "cache", "pid", "ncalrpc", "binddns", "log"})
    QDir().mkpath(base + "/" + pasta);
  const QString configuracao = base + "/smb.conf";
  GravarArquivo(configuracao, (global + "\n" + secao_).toUtf8());

  // -s makes smbpasswd read the new password twice from standard input, -a adds the login to this
  // configuration's database.
  PedidoExecucao smbpasswd(Programa("smbpasswd"), {"-c", configuracao, "-s", "-a", Login()});
  smbpasswd.entrada = (senha_ + "\n" + senha_ + "\n").toUtf8();
  smbpasswd.erros = SaidaDeErros::JuntarASaida;
  const ResultadoExecucao adicionou = ExecutarAteOFim(smbpasswd);
  if (!adicionou.terminou || adicionou.codigo != 0) {
    erro = QStringLiteral("smbpasswd: ") + QString::fromLocal8Bit(adicionou.saida);
    return false;
  }

  // One file takes both smbd's output and its errors; the test's descriptor is closed once the
  // child has its own copy.
  const int saida = ::open(QFile::encodeName(base + "/log/smbd.saida").constData(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  LigacoesProcessoTeste ligacoes;
  ligacoes.saida = saida;
  ligacoes.erros = saida;
  // In a session of its own, as smbd makes by default: at its end it signals its whole process
  // group, which must not be the test's.
  const bool iniciou = smbd_.Iniciar(
      Programa("smbd"), {"--foreground", "--debug-stdout", "-s", configuracao}, ligacoes);
  ::close(saida);
  QElapsedTimer relogio;
  relogio.start();
  while (iniciou && smbd_.Rodando() && !Atende(porta) && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(20);
  // Checked again after the loop, since it can end by smbd exiting or by the limit as well as by a
  // connection.
  if (!iniciou || !smbd_.Rodando() || !Atende(porta)) {
    erro = QStringLiteral("smbd did not start: ") + QString::fromLocal8Bit(LerArquivo(base + "/log/smbd.saida"));
    Parar();
    return false;
  }
  url_ = QStringLiteral("smb://127.0.0.1:%1/%2/").arg(porta).arg(nome);
  if (requisicoes != u".") url_ += requisicoes + u'/';
  return true;
}

void SambaProprio::Parar() {
  const pid_t pid = smbd_.Pid();
  // Nothing is done when smbd was never started or has already been collected.
  if (pid <= 0 || smbd_.Terminou(0)) return;
  // The children are listed before smbd is signalled, while /proc still shows smbd as their
  // parent.
  const std::vector<pid_t> filhos = Descendentes(pid);
  for (const pid_t filho : filhos) ::kill(filho, SIGTERM);
  ::kill(pid, SIGTERM);
  // smbd gets the whole limit to end after SIGTERM, then SIGKILL with a wait for its collection.
  if (!smbd_.Terminou(kLimiteTravamentoMs)) smbd_.Matar();
  QElapsedTimer relogio;
  relogio.start();
  // One clock for all children, so together they wait at most one limit more before the survivors
  // get SIGKILL.
  for (const pid_t filho : filhos) {
    while (!Acabou(filho) && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(10);
    if (!Acabou(filho)) ::kill(filho, SIGKILL);
  }
}

// The client's input and output are two close-on-exec pipes; the child receives one end of each as
// its standard streams, and erro_ stays set when it did not start.
ClienteSmb::ClienteSmb(const SambaProprio& samba) {
  int entrada[2] = {-1, -1};
  int saida[2] = {-1, -1};
  if (::pipe2(entrada, O_CLOEXEC) != 0 || ::pipe2(saida, O_CLOEXEC) != 0) {
    erro_ = QStringLiteral("no pipe");
    return;
  }
  // The share's login and password reach the script through its environment, added to the test's
  // own.
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("QUORIN_SMB_LOGIN", samba.Login());
  ambiente.insert("QUORIN_SMB_SENHA", samba.Senha());
  LigacoesProcessoTeste ligacoes;
  ligacoes.ambiente = EntradasAmbiente(ambiente);
  ligacoes.entrada = entrada[0];
  ligacoes.saida = saida[1];
  ligacoes.erros = saida[1];
  if (!processo_.Iniciar("/usr/bin/python3", {ClienteSmbPy(), samba.UrlRequisicoes()}, ligacoes))
    erro_ = QStringLiteral("the client did not start");
  ::close(entrada[0]);
  ::close(saida[1]);
  // The child's ends were closed above, so when the client exits, reading leitura_ meets end of
  // file.
  escrita_ = entrada[1];
  leitura_ = saida[0];
}

ClienteSmb::~ClienteSmb() {
  // Closing its input is the script's signal to end; it then gets the limit before SIGKILL.
  if (escrita_ >= 0) ::close(escrita_);  // its input ends: it ends
  if (!processo_.Terminou(kLimiteTravamentoMs)) processo_.Matar();
  // The output end is closed only after the client has ended.
  if (leitura_ >= 0) ::close(leitura_);
}

// One command is one line; the answer is one line, "ok" or "ok <data>" on success and anything
// else is taken as the error text.
std::optional<QByteArray> ClienteSmb::Comando(const QByteArray& linha, int esperaMs) {
  const QByteArray pedido = linha + "\n";
  if (::write(escrita_, pedido.constData(), static_cast<size_t>(pedido.size())) != pedido.size()) {
    erro_ = QStringLiteral("the client is gone");
    return std::nullopt;
  }
  QElapsedTimer relogio;
  relogio.start();
  qsizetype fim = -1;
  // Bytes past an answer's newline stay in lido_ for the next call, so an answer already read is
  // used before reading more.
  while ((fim = lido_.indexOf('\n')) < 0) {
    // The wait is esperaMs plus the hang limit in total, not per read; GravarDevagar with a pause
    // of 2000 ms gets 2000 ms more than Gravar.
    const int resta = esperaMs + kLimiteTravamentoMs - static_cast<int>(relogio.elapsed());
    pollfd p{leitura_, POLLIN, 0};
    if (resta <= 0 || ::poll(&p, 1, resta) <= 0) {
      erro_ = QStringLiteral("no answer to ") + QString::fromUtf8(linha.left(80));
      return std::nullopt;
    }
    char bloco[4096];
    const ssize_t n = ::read(leitura_, bloco, sizeof bloco);
    // 0 is end of file, the client having closed its output.
    if (n <= 0) {
      erro_ = QStringLiteral("the client ended: ") + QString::fromUtf8(lido_);
      return std::nullopt;
    }
    lido_.append(bloco, n);
  }
  const QByteArray resposta = lido_.left(fim);
  // The answer and its newline are removed, leaving any later bytes.
  lido_.remove(0, fim + 1);
  if (resposta == "ok") return QByteArray();
  if (resposta.startsWith("ok ")) return resposta.mid(3);
  erro_ = QString::fromUtf8(linha.left(80)) + ": " + QString::fromUtf8(resposta);
  return std::nullopt;
}

namespace {
// Bytes travel in hexadecimal, "AB" as "4142"; empty bytes become "-" so that no field of the
// space-separated line is empty.
QByteArray Hexa(const QByteArray& bytes) { return bytes.isEmpty() ? QByteArray("-") : bytes.toHex(); }
QByteArray DeHexa(const QByteArray& texto) { return texto == "-" ? QByteArray() : QByteArray::fromHex(texto); }
QByteArray Nome(const QString& nome) { return nome.toUtf8(); }
}  // namespace

bool ClienteSmb::Gravar(const QString& nome, const QByteArray& bytes) {
  return Comando("gravar " + Nome(nome) + " " + Hexa(bytes), 0).has_value();
}

bool ClienteSmb::GravarDevagar(const QString& nome, const QByteArray& primeiro, const QByteArray& segundo,
                               int pausaMs) {
  return Comando("devagar " + Nome(nome) + " " + Hexa(primeiro) + " " + Hexa(segundo) + " " +
                     QByteArray::number(pausaMs),
                 pausaMs)
      .has_value();
}

std::optional<QByteArray> ClienteSmb::Esperar(const QString& nome) {
  const std::optional<QByteArray> resposta =
      Comando("esperar " + Nome(nome) + " " + QByteArray::number(kLimiteTravamentoMs), kLimiteTravamentoMs);
  if (!resposta) return std::nullopt;
  return DeHexa(*resposta);
}

bool ClienteSmb::Sumiu(const QString& nome) {
  return Comando("sumir " + Nome(nome) + " " + QByteArray::number(kLimiteTravamentoMs), kLimiteTravamentoMs)
      .has_value();
}

std::optional<ClienteSmb::Resposta> ClienteSmb::Pedir(const QString& nome, const QByteArray& bytes,
                                                      const QString& retorno) {
  const std::optional<QByteArray> resposta =
      Comando("pedir " + Nome(nome) + " " + Hexa(bytes) + " " + Nome(retorno) + " " +
                  QByteArray::number(kLimiteTravamentoMs),
              kLimiteTravamentoMs);
  if (!resposta) return std::nullopt;
  const QList<QByteArray> partes = resposta->split(' ');
  // A success answer must hold exactly the reply's hexadecimal bytes and a number, separated by
  // one space.
  if (partes.size() != 2) {
    erro_ = QStringLiteral("answer not understood: ") + QString::fromUtf8(*resposta);
    return std::nullopt;
  }
  // The number is divided by 1000 for milliseconds, so "12500" gives 12.5.
  return Resposta{DeHexa(partes[0]), partes[1].toDouble() / 1000.0};
}
