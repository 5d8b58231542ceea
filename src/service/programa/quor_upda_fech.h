#pragma once
// The update-close window. To close this program for an update, the installation's updater puts a
// close request on the server's share (this program's single-instance marker name + "_CLOSE") and
// holds it while it wants the program closed. The window the entry creates first, never shown,
// looks for that request every 5 seconds and rewrites it; when it cannot, because the updater holds
// it (another process locks it or has it open for writing), it shows a countdown that ends the
// program after 20 seconds unless "Cancelar" is pressed; from then on it looks every 10 seconds.
// The countdown is a second window of the same class.
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <functional>

#include "data/janelas.h"

// The intervals of the check and the countdown, in milliseconds (the tests shorten them).
struct TemposFechamento {
  int Verificacao = 5000;
  int DepoisDoDialogo = 10000;
  int Contagem = 1000;
};

class TfrmQuorUpdaFech final : public QDialog, public JanelaFechamento {
  Q_OBJECT

 public:
  // The checker: its check timer runs from here on; it receives the marker name from the data
  // module. `EncerrarPrograma` ends the program through its ordinary teardown, without the main
  // window's close question.
  explicit TfrmQuorUpdaFech(std::function<void()> EncerrarPrograma, const TemposFechamento& tempos = {});
  ~TfrmQuorUpdaFech() override;

  void DefinirArquivoAtivo(const QString& nome) override;
  // Other intervals (the running check starts over with the new one).
  void DefinirTempos(const TemposFechamento& tempos);

  // The check: the close request looked for and rewritten, the countdown when it is held.
  void tmrVeriAtivTimer();
  // Rewrites the file with its one line "ATIVADO EM " + TextoDiasCientifico(now); false when it
  // cannot (another process holds it, or it cannot be written).
  static bool CriarAtivo(const QString& Arquivo);
  // The countdown dialog: shown modally, returns when it is closed (or the program ended).
  static void ExibirForm(const std::function<void()>& EncerrarPrograma, const TemposFechamento& tempos);
  // One tick of the countdown.
  void tmrContagemTimer();
  void btnCancelarClick();
  // The INI reader of this window (LerIni, data/funcoes/funcoes_arquivo.h).
  static QString LerIniUpdaFech(const QString& Arquivo, const QString& Secao, const QString& Chave,
                                const QString& Padrao);
  // The folder of the close request: "\\server\C\QuorinWin\" when Quorin.exe is there, else
  // "\\server\QuorinWin\".
  static QString PastaPedidoFechamento(const QString& servidor);

  // What the check shows when the request is held: the countdown (ExibirForm) unless replaced.
  std::function<void()> ExibirContagem;
  // The folder of Quorin.Ini; empty means the program's own.
  QString PastaDoPrograma;

  int gi_Tempo = 0;
  QString gs_NomeAtivApli;

  QLabel* lblTitulo = nullptr;
  QLabel* lblPrograma = nullptr;
  QLabel* lblMensagem = nullptr;
  QLabel* lblTempo = nullptr;
  QPushButton* btnCancelar = nullptr;
  QTimer* tmrVeriAtiv = nullptr;
  QTimer* tmrContagem = nullptr;

 private:
  enum class Papel { Verificador, Contagem };
  TfrmQuorUpdaFech(Papel papel, std::function<void()> EncerrarPrograma, const TemposFechamento& tempos);
  void MontarTela();
  void FormCreate();

  Papel papel_;
  std::function<void()> encerrarPrograma_;
  TemposFechamento tempos_;
};

// The program's update-close window while it exists.
extern TfrmQuorUpdaFech* frmQuorUpdaFech;

// A day count (days since 30/12/1899 with the fraction of the day) as the 23 characters of a real
// written to a text file: a blank or "-", one digit, ".", 14 digits, "E", the exponent's sign and 4
// digits, e.g. " 4.62961234567890E+0004".
QString TextoDiasCientifico(double dias);
// The day count of a moment of the local clock.
double DiasDesde1899(const QDateTime& momento);
