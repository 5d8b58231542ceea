#pragma once
// The system's message window of the updater check: a title, a picture (warning or error), the
// message, and either an OK button or the Sim/Não pair. Two timers repeat the updater probe while
// it is shown: Timer1 (on from the start) switches Timer2 on when bLigarTimer is set, and each tick of
// Timer2 runs AoRepetirVerificacao.
#include <QDialog>
#include <functional>

#include "data/mensagem_sistema.h"

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

class TfrmSYSMensagem : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kResultadoSim = MensagemSistema::kResultadoSim;  // OK and Sim
  static constexpr int kResultadoNao = MensagemSistema::kResultadoNao;

  explicit TfrmSYSMensagem(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* lblMensagem;
  QLabel* imgWarning;
  QLabel* imgError;
  QWidget* pnOK;
  QPushButton* btnOK;
  QWidget* pnSimNao;
  QPushButton* btnSim;
  QPushButton* btnNao;
  QTimer* Timer1;
  QTimer* Timer2;
  bool bLigarTimer = false;
  std::function<void()> AoRepetirVerificacao;

  void btnOKClick();
  void btnSimClick();
  void btnNaoClick();
  // The window's own key handler: Enter clicks OK while its panel shows, else Sim; Escape clicks Não.
  void FormKeyDown(int key);
  void Timer1Timer();
  void Timer2Timer();

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
};

// The window while it is shown, else null.
extern TfrmSYSMensagem* frmSYSMensagem;

// The program's face of the message window: installs itself while it lives. Each message gets a
// window of its own, in frmSYSMensagem while it is shown. Where no one sees the screen (`semTela`,
// dialogos_qt.h) no window is shown: the message goes to the main log and standard error under the
// window's heading, and is answered OK at once.
class MensagemSistemaQt final : public MensagemSistema {
 public:
  explicit MensagemSistemaQt(bool semTela = false);
  ~MensagemSistemaQt() override;
  MensagemSistemaQt(const MensagemSistemaQt&) = delete;
  MensagemSistemaQt& operator=(const MensagemSistemaQt&) = delete;

  int Exibir(const PedidoMensagemSistema& pedido) override;

 private:
  const bool semTela_;
};
