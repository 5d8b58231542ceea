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
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLocalServer;
class QLocalSocket;

// "GerenciadorQuorinImpressao" with the user's id and a digest of the Windows root (QUORIN_ROOT),
// under which the copies of one user on one installation meet.
QString NomeInstanciaUnica();

class ControleInstancia final : public QObject {
  Q_OBJECT

 public:
  // The load step: takes the name or, when another copy holds it, announces this copy to it. Needs
  // the application object. When the socket can be neither taken nor reached, the program goes on
  // without this guard.
  explicit ControleInstancia(const QString& nome = NomeInstanciaUnica(), QObject* pai = nullptr);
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

 private:
  void VerificarInstanciaUnica();
  bool CriarMutexInstancia();
  bool AvisarInstanciaAnterior();
  void AceitarNovaCopia();
  void ProcessarMensagemInstancia(QLocalSocket* socket);
  void RestaurarJanela();

  QString nome_;
  QLocalServer* servidor_ = nullptr;
  QLocalSocket* anterior_ = nullptr;  // this copy's link to the running copy
  QPointer<QWidget> janela_;
  qint64 respondeu_ = 0;  // the process id of the running copy that answered
};
