#include "service/programa/programa.h"

#include <QApplication>

#include <utility>

#include "data/modulo/md.h"
#include "data/modulo/md_cartao.h"
#include "data/modulo/md_cliente.h"
#include "data/modulo/md_delivery.h"
#include "data/modulo/md_mesa.h"
#include "data/funcoes/md_log_cloud.h"
#include "platform/avisos_servico.h"
#include "service/programa/dialogos_qt.h"
#include "service/programa/principal.h"
#include "service/programa/quor_upda_fech.h"
#include "service/programa/sinal_termino.h"

ProgramaPrincipal::ProgramaPrincipal(const QString& nomeInstancia)
    : mutexControl_(std::make_unique<ControleInstancia>(nomeInstancia)) {
  QObject::connect(mutexControl_.get(), &ControleInstancia::EncerramentoPedido, [this] { AoResponderCopiaAnterior(); });
  encerramento_.DefinirGuarda([this] { mutexControl_.reset(); });
}

ProgramaPrincipal::~ProgramaPrincipal() { Encerrar(); }

void ProgramaPrincipal::Criar() {
  const SinalTermino::InicioEmCurso inicio;
  try {
    // The update-close window comes first, without an owner; it is never shown, and its check
    // runs from now on. It is freed only after the whole stop.
    fechamento_ = std::make_unique<TfrmQuorUpdaFech>([this] { PedirTermino(); });
    if (PrepararFechamento) PrepararFechamento(*fechamento_);

    MDLogCloud.DataModuleCreate();
    MD = new TMD();
    encerramento_.AdicionarModuloDados([] {
      delete MD;
      MD = nullptr;
    });
    encerramento_.DefinirPoolTransacoes([] {
      if (MD) MD->FinalizarTransacoesDoPool();
    });
    // When the data module ends the program (at the start: no terminal INI file, no terminal
    // number, the marker held by another copy, an update running; later: an update), or the
    // running copy answered meanwhile, the creation stops and the stop runs as on every other way
    // out, freeing the data module, whose shutdown logs the end.
    MD->EncerrarPrograma = [this] { PedirTermino(); };
    if (PrepararModuloDados) PrepararModuloDados(*MD);
    MD->DataModuleCreate();
    EncerrarSeInicioIncompleto();
    if (respostaPendente_ && mutexControl_->RespostaValida()) PedirTermino();
    if (terminoPedido_) return;
    // The card, customer, delivery and table data modules, in that order (freed in reverse).
    mdCartao = new TmdCartao();
    encerramento_.AdicionarModuloDados([] {
      delete mdCartao;
      mdCartao = nullptr;
    });
    mdCliente = new TmdCliente();
    encerramento_.AdicionarModuloDados([] {
      delete mdCliente;
      mdCliente = nullptr;
    });
    new TmdDelivery();  // registers itself as mdDelivery
    encerramento_.AdicionarModuloDados([] { delete mdDelivery; });
    mdMesa = new TmdMesa();
    encerramento_.AdicionarModuloDados([] {
      delete mdMesa;
      mdMesa = nullptr;
    });

    janela_ = new TfrmPrincipal();
    encerramento_.DefinirJanelaPrincipal([this] {
      delete janela_;
      janela_ = nullptr;
    });
    mutexControl_->DefinirJanelaPrincipal(janela_);
    QObject::connect(janela_, &TfrmPrincipal::Fechada, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  } catch (...) {
    // The stop still runs for what was made.
    if (SemTela) codigoSaida_ = kCodigoInicioIncompleto;
    PedirTermino();
  }
}

bool ProgramaPrincipal::InicioCompleto() const { return MD && MD->Estado() == TMD::EstadoInicio::Iniciado; }

// With a screen, the program goes on after a start that ended early, as its operator can read the
// box and mend the cause; without one, nobody would, and it would only seem to run.
void ProgramaPrincipal::EncerrarSeInicioIncompleto() {
  if (!SemTela || InicioCompleto()) return;
  codigoSaida_ = kCodigoInicioIncompleto;
  PedirTermino();
}

int ProgramaPrincipal::Executar() {
  if (terminoPedido_ || !janela_) return codigoSaida_;
  try {
    janela_->show();  // the worker threads start
    if (InicioCompleto()) {
      AvisarServicoPronto();
      prontoAvisado_ = true;
      vigia_ = std::make_unique<VigiaWatchdog>(IntervaloWatchdogServico(), [this](Pulsacao::Relogio::duration limite) {
        return janela_ && janela_->Threads().Vivas(limite);
      });
      vigia_->Iniciar();
    }
    QApplication::exec();
  } catch (...) {
    // A failure out of the loop still stops the program in order.
  }
  return codigoSaida_;
}

void ProgramaPrincipal::Encerrar() {
  // Only a service that said it was ready stops; a start that ends early just ends.
  if (std::exchange(prontoAvisado_, false)) AvisarServicoParando();
  vigia_.reset();
  encerramento_.Executar();
  fechamento_.reset();
}

// The running copy answered. While this copy is still starting, only the open box closes: the start
// goes on, and the answer counts once it is over, unless the start ended that copy meanwhile (it got
// past the marker); then this copy is the one that keeps running.
void ProgramaPrincipal::AoResponderCopiaAnterior() {
  if (janela_) {
    PedirTermino();
    return;
  }
  respostaPendente_ = true;
  FecharCaixasAbertas();
}

void ProgramaPrincipal::PedirTermino() {
  terminoPedido_ = true;
  FecharCaixasAbertas();
  QCoreApplication::exit(0);
}
