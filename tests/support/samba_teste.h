#pragma once
// A private Samba server (Debian's smbd) for one test or bench, on 127.0.0.1 and a free high port,
// with its configuration, state, lock, cache and private folders in a folder of its own; it shares
// the installation's folder as the README's install guide writes the share ("Sharing the request
// folder": the share's lines are read from the README itself, the package's paths, user and login
// put in for this run's). And a client of that share through the Samba client library
// (tests/support/cliente_smb.py on Debian's python3-smbc), as the points of sale and the handhelds'
// service reach the request folder. Everything started is ended by its pid; the server forks one
// process per client and helpers of its own, which are ended with it.
#include <QByteArray>
#include <QString>
#include <optional>

#include "support/processo_teste.h"

class SambaProprio {
 public:
  // Why such a server cannot run on this machine (empty when it can): smbd, smbpasswd or the client
  // library missing, or not running as root (smbd serves every file as the share's user, which
  // needs root).
  static QString Indisponivel();

  // `raiz`: the installation's Windows root (QUORIN_ROOT), whose "C:\QuorinWin\Arquivos\" is the
  // request folder; `pasta`: the folder made for the server's own files (configuration, state, lock,
  // cache, private, log), in the test's folder.
  SambaProprio(const QString& raiz, const QString& pasta);
  ~SambaProprio() { Parar(); }
  SambaProprio(const SambaProprio&) = delete;
  SambaProprio& operator=(const SambaProprio&) = delete;

  // Writes its configuration, adds the share's login and starts the server; true once it accepts
  // connections, else false with the reason in `erro`.
  bool Iniciar(QString& erro);
  // Ends the server and every process it forked (SIGTERM, SIGKILL for those still there at the
  // limit only a hang reaches).
  void Parar();

  // The share's section as written into the configuration.
  const QString& Secao() const { return secao_; }
  // The request folder through the share: "smb://127.0.0.1:<port>/<share>/<folder>/".
  QString UrlRequisicoes() const { return url_; }
  QString Login() const { return QStringLiteral("nobody"); }
  QString Senha() const { return senha_; }
  // The user the share's files are written as (its `force user`): the user this runs as, who runs
  // the program too.
  static QString Usuario();

 private:
  const QString raiz_;
  const QString pasta_;
  QString secao_;
  QString url_;
  QString senha_;
  ProcessoTeste smbd_;
};

// One client of the share; every call waits for its answer up to the limit only a hang reaches.
class ClienteSmb {
 public:
  explicit ClienteSmb(const SambaProprio& samba);
  ~ClienteSmb();
  ClienteSmb(const ClienteSmb&) = delete;
  ClienteSmb& operator=(const ClienteSmb&) = delete;

  // The last failure's text (a command the client refused, or no answer).
  const QString& Erro() const { return erro_; }

  // Makes the file `nome` of the request folder: create, write, close.
  bool Gravar(const QString& nome, const QByteArray& bytes);
  // Through one open: writes `primeiro`, waits `pausaMs`, writes `segundo`, closes.
  bool GravarDevagar(const QString& nome, const QByteArray& primeiro, const QByteArray& segundo, int pausaMs);
  // Waits for the file, reads it and deletes it; none when it did not come.
  std::optional<QByteArray> Esperar(const QString& nome);
  // Waits for the file to leave the folder; false when it stayed.
  bool Sumiu(const QString& nome);
  // Gravar `nome`, then Esperar `retorno`: its bytes and the milliseconds from the request's create
  // to the reply read back.
  struct Resposta {
    QByteArray bytes;
    double ms = 0;
  };
  std::optional<Resposta> Pedir(const QString& nome, const QByteArray& bytes, const QString& retorno);

 private:
  // The answer line to a command, without "ok" (nothing when the answer was not "ok").
  std::optional<QByteArray> Comando(const QByteArray& linha, int esperaMs);

  ProcessoTeste processo_;
  int escrita_ = -1;  // its standard input
  int leitura_ = -1;  // its standard output
  QByteArray lido_;
  QString erro_;
};
