#pragma once
// The first of the three guards that keep a single running copy: a local socket named after
// "GerenciadorQuorinImpressao" and this user. The first copy listens on it; a copy that finds it
// taken announces itself over it, the running copy (once its main window exists) restores its
// window, brings it to the front and answers, and the new copy then ends.
//
// Messages, one line each: "1 <pid>" from the new copy (a copy is starting and asks for an answer),
// "2 <pid>" from the running copy (it is there; the new copy ends). The name lives in the abstract
// socket namespace, so a copy that was killed leaves nothing behind, and a second listener is
// refused while the first lives.
//
// Any local user can reach a name of that namespace, so each side asks the system who the other is
// (the peer's credentials of the socket): the running copy talks only to processes of its own user,
// and a new copy counts only the answer of a process of its own user that is the one listening on
// the name. Each side reads one line of at most kLinhaInstanciaMaxima bytes from the other; a line
// that is longer or not of its form ends the link. The running copy keeps at most
// kConexoesInstanciaMaximas links at once. A new copy that gets no such answer within its time
// (from a process of another user, a malformed one, or none) goes on as the only one, and an answer
// that comes later is ignored. A copy that can neither take the name nor reach its holder goes on
// without this guard. A start that finds the name held by a process of another user writes one line
// of the main log that says so.
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

constexpr int kLinhaInstanciaMaxima = 32;      // bytes of a message line, its end included
constexpr int kConexoesInstanciaMaximas = 16;  // links the running copy keeps at once
constexpr std::chrono::milliseconds kPrazoRespostaInstancia{5000};
// A start tries twice to take the name or reach its holder, each connection waiting this long: a
// holder that takes no link costs a start no more than the two waits.
constexpr int kTentativasInstancia = 2;
constexpr std::chrono::milliseconds kPrazoConexaoInstancia{1000};

// "GerenciadorQuorinImpressao" with the user's id and a digest of the Windows root (QUORIN_ROOT),
// under which the copies of one user on one installation meet.
QString NomeInstanciaUnica();

class ControleInstancia final : public QObject {
  Q_OBJECT

 public:
  // The load step: takes the name or, when another copy holds it, announces this copy to it. Needs
  // the application object. When the socket can be neither taken nor reached, the program goes on
  // without this guard. `prazo` is how long a new copy waits for the answer.
  explicit ControleInstancia(const QString& nome = NomeInstanciaUnica(), QObject* pai = nullptr,
                             std::chrono::milliseconds prazo = kPrazoRespostaInstancia);
  // Releases the name.
  ~ControleInstancia() override;

  // True while this copy holds the name.
  bool Primeira() const;
  // The window the running copy restores and brings to the front; it answers only once this is set.
  void DefinirJanelaPrincipal(QWidget* janela);
  // True when the running copy answered and still runs (this copy did not end it meanwhile).
  bool RespostaValida() const;

 signals:
  // This copy is the new one and the running copy answered: the program is to end.
  void EncerramentoPedido();
  // This copy is the running one and has answered a new copy.
  void NovaCopiaAtendida();
  // This copy is the new one and no answer that counts came in time: it goes on as the only one.
  void SemResposta();

 private:
  void VerificarInstanciaUnica();
  bool CriarMutexInstancia();
  bool AvisarInstanciaAnterior();
  void AceitarNovaCopia();
  void ReceberAnuncio(QLocalSocket* socket);
  void ReceberResposta(QLocalSocket* socket);
  void DesistirDaResposta();
  void RestaurarJanela();

  QString nome_;
  std::chrono::milliseconds prazo_;
  QLocalServer* servidor_ = nullptr;
  QSet<QLocalSocket*> novasCopias_;   // the running copy's links to new copies
  QLocalSocket* anterior_ = nullptr;  // this copy's link to the running copy
  pid_t pidAnterior_ = 0;             // the process that listens at the other end of it
  bool aguardandoResposta_ = false;
  QTimer prazoResposta_;
  QPointer<QWidget> janela_;
  qint64 respondeu_ = 0;  // the process id of the running copy that answered
};
