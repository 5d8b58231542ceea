#include "service/programa.h"

#include <QApplication>

#include "data/md.h"
#include "data/md_log_cloud.h"
#include "service/dialogos_qt.h"
#include "service/principal.h"

ProgramaPrincipal::ProgramaPrincipal(const QString& nomeInstancia)
    : mutexControl_(std::make_unique<ControleInstancia>(nomeInstancia)) {
  QObject::connect(mutexControl_.get(), &ControleInstancia::EncerramentoPedido, [this] { PedirTermino(); });
  encerramento_.DefinirGuarda([this] { mutexControl_.reset(); });
}

ProgramaPrincipal::~ProgramaPrincipal() { Encerrar(); }

void ProgramaPrincipal::Criar() {
  try {
    // The update-close window comes first, without an owner and never freed.

    MDLogCloud.DataModuleCreate();
    MD = new TMD();
    encerramento_.AdicionarModuloDados([] {
      delete MD;
      MD = nullptr;
    });
    encerramento_.DefinirPoolTransacoes([] {
      if (MD) MD->FinalizarTransacoesDoPool();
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
    PedirTermino();
  }
}

int ProgramaPrincipal::Executar() {
  if (terminoPedido_ || !janela_) return 0;
  try {
    janela_->show();
    QApplication::exec();
  } catch (...) {
    // A failure out of the loop still stops the program in order.
  }
  return 0;
}

void ProgramaPrincipal::Encerrar() { encerramento_.Executar(); }

void ProgramaPrincipal::PedirTermino() {
  terminoPedido_ = true;
  FecharCaixasAbertas();
  QCoreApplication::exit(0);
}
