// Print requests dropped into the request folder of the running print thread, through the
// program's own print road to the printers' ports and back to the folder.
#include "service/estrada_impressao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include "platform/caminhos.h"
#include "service/thread_impressao.h"
#include "support/conferencia_teste.h"

namespace {

using conferencia_teste::ConferenciaTeste;

const QString kPasta = QStringLiteral("C:\\quorinwin\\Arquivos\\");


class PedidosDaPasta : public ConferenciaTeste {
 protected:
  QStringList ScriptsDaVenda() const override {
    return {conferencia_teste::kVendaMesa, conferencia_teste::kVendaCartao};
  }

  void SetUp() override {
    ConferenciaTeste::SetUp();
    requisicoes = CaminhoLocal(kPasta);
    QDir().mkpath(requisicoes);
    thread = std::make_unique<TThreadImpressao>(kPasta, *md, estrada);
    thread->Start();
  }
  void TearDown() override {
    thread.reset();
    ConferenciaTeste::TearDown();
  }

  // Drops a request and waits (up to 20 s) until its trace list was saved, the last step of its handling.
  void Soltar(const QString& nome, const QByteArray& conteudo) {
    GravarArquivo(requisicoes + nome, conteudo);
    QElapsedTimer relogio;
    relogio.start();
    while (!Rastreado(nome) && relogio.elapsed() < 20000) QThread::msleep(20);
  }
  bool Rastreado(const QString& nome) const {
    for (const auto& rastro : janela.Rastros())
      if (rastro.first == nome) return true;
    return false;
  }
  QStringList Arquivos() const { return QDir(requisicoes).entryList(QDir::Files, QDir::Name); }

  EstradaImpressao estrada;
  QString requisicoes;
  std::unique_ptr<TThreadImpressao> thread;
};

TEST_F(PedidosDaPasta, ATablePreBillRequestPrintsOnTheTerminalsReportPrinterAndIsDeleted) {
  Soltar("MESA12.PRN", "3|2024/03/05|10|7|3|2|");
  EXPECT_TRUE(Arquivos().isEmpty());
  const QString impresso = DeAnsi(Impresso(1));
  EXPECT_TRUE(impresso.contains("PKT: 07")) << impresso.toStdString();
  EXPECT_TRUE(impresso.contains("TOTAL A PAGAR"));
  EXPECT_TRUE(impresso.contains("PICANHA NA CHAPA"));
  EXPECT_TRUE(Rastreado("MESA12.PRN"));
  EXPECT_TRUE(janela.Memo().isEmpty());
}

TEST_F(PedidosDaPasta, ACardPreBillRequestPrintsAndRecordsItsEmission) {
  Soltar("CARTAO101.PRN", "4|2024/03/05|101|1|0|");
  EXPECT_TRUE(Arquivos().isEmpty());
  const QString impresso = DeAnsi(Impresso(1));
  EXPECT_TRUE(impresso.contains("CONFERENCIA")) << impresso.toStdString();
  EXPECT_TRUE(impresso.contains("SEM VALOR FISCAL"));
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDARELEMISSAO"), 1);
}

TEST_F(PedidosDaPasta, APreBillThatCannotPrintIsKeptAsErr) {
  Soltar("MESA99.PRN", "3|2024/03/05|99|7|3|2|");
  EXPECT_EQ(Arquivos(), QStringList{"MESA99.err"});
  EXPECT_EQ(Impresso(1), QByteArray());
  EXPECT_FALSE(janela.Memo().isEmpty());
}

}  // namespace
