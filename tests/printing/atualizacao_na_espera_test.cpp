// A configuration refresh (the main window's "Atualizar Configurações") that runs while a document
// waits on its printer, between two of its lines: the document goes on as it began, byte for byte,
// and the next document prints the refreshed settings.
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "data/modulo/md.h"
#include "platform/arquivo_porta.h"
#include "platform/espera_sem_trava.h"
#include "printing/conferencias/conferencia_cartao.h"
#include "printing/conferencias/conferencia_mesa.h"
#include "printing/impr_lancto.h"
#include "support/conferencia_teste.h"
#include "support/instalacao_demo_teste.h"
#include "support/porta_cheia_teste.h"

namespace {

// What the refresh brings in: other settings of everything the documents print (the table's area
// and the customers' positions, the decimals of quantities, the store header and footer texts, the
// currency, the closing messages) and another store name.
const char* const kMudancasNaEspera[] = {
    "update CONFIGGERAL set CFG_VALOR = 'S' where CFG_HABILITACAO = 'CFG_MESPOSICAOCLI'",
    "update CONFIGGERAL set CFG_VALOR = 'N' where CFG_HABILITACAO = 'CFG_MESAREA'",
    "update CONFIGGERAL set CFG_VALOR = '1' where CFG_HABILITACAO = 'CFG_QTDECASASDEC'",
    "update CONFIGGERAL set CFG_VALOR = 'OUTRO CABECALHO' where CFG_HABILITACAO = 'CFG_M1CABECCUP'",
    "update CONFIGGERAL set CFG_VALOR = 'OUTRO RODAPE' where CFG_HABILITACAO in ('CFG_M1RODCUP', 'CFG_M2RODCUP', "
    "'CFG_EMPRESARODCUP')",
    "update CONFIGGERAL set CFG_VALOR = '2' where CFG_HABILITACAO = 'CFG_MOEDAPADRAO'",
    "update CONFIGGERAL set CFG_VALOR = 'OUTRA MENSAGEM' where CFG_HABILITACAO in ('CFG_MENSRODAVENDMESA1', "
    "'CFG_MENSRODAVENDCART1')",
    "update CADLOJA set LOJ_RAZAOSOCIAL = 'OUTRA LOJA'",
};

struct DocumentoNaEspera {
  const char* nome;
  int impressora;  // CADIMPRESSORA of the demo that prints it: 1 kitchen, 3 cashier
  bool (*imprimir)();
};
void PrintTo(const DocumentoNaEspera& documento, std::ostream* os) { *os << documento.nome; }

// The printed lines as one text, each control character as its code, for the failure messages.
std::string LinhasVisiveis(const QStringList& linhas) {
  std::string texto;
  for (const QString& linha : linhas) {
    for (QChar c : linha)
      texto += c.unicode() < 32 ? "<" + std::to_string(c.unicode()) + ">" : QString(c).toStdString();
    texto += '\n';
  }
  return texto;
}

// The demo table's kitchen ticket (printed again: reprint on), its pre-bill and card 101's pre-bill.
const DocumentoNaEspera kDocumentosNaEspera[] = {
    {"production ticket", 1,
     [] {
       TEtapasImprLancto etapas;
       etapas.EnviarTRP = [] {};
       return TImprLancto(etapas).Executar("2", "2024/03/05", "1001", "1,2,3,4,5", true, false).Impressa();
     }},
    {"table pre-bill", 3, [] { return ImprimirConferenciaMesa("2024/03/05", 1001, 7, 3, 2); }},
    {"card pre-bill", 3, [] { return ImprimirConferenciaCartao("2024/03/05", "101", 1, 0); }},
};

class AtualizacaoNaEspera : public InstalacaoDemoTeste, public testing::WithParamInterface<DocumentoNaEspera> {
 protected:
  void SetUp() override {
    InstalacaoDemoTeste::SetUp();
    DefinirRelogioImpressao(&conferencia_teste::HoraFixa);
    // Long enough that only a hang reaches it: the document waits for the test, not for the limit.
    DefinirLimiteSemProgressoPorta(std::chrono::minutes(2));
  }
  void TearDown() override {
    DefinirLimiteSemProgressoPorta(std::chrono::milliseconds(0));
    DefinirRelogioImpressao(nullptr);
    InstalacaoDemoTeste::TearDown();
  }

  // The lines of the document printed by a thread that holds the data-module lock as the print
  // thread does, on a port that is a full pipe: the document waits in its first write, outside the
  // lock, while `durante` runs on the test's thread; then the test reads what it printed.
  QStringList Imprimir(const DocumentoNaEspera& documento, const std::function<void()>& durante) {
    const QString caminho = raiz.Caminho("porta" + QString::number(++portas));
    PortaCheia porta(caminho);
    EXPECT_TRUE(porta.Pronta());
    ExecutarNoOutro(QString("update RELIMPRPDV set IMP_PORTA = '%1' where IMP_CODIGO = %2")
                        .arg(caminho)
                        .arg(documento.impressora));
    bool impresso = false;
    ForaDaTrava fora;  // the print's thread takes the lock, and so does a refresh meanwhile
    std::thread impressao([&] {
      TravaLiberadaNasEsperas trava(md->Trava());
      impresso = documento.imprimir();
    });
    const bool aberta = porta.Aberta();
    if (aberta && durante) durante();
    const QByteArray bytes = porta.LerAteFechar();
    impressao.join();
    EXPECT_TRUE(aberta) << "the port was not opened";
    EXPECT_TRUE(impresso) << janela.Memo().join('\n').toStdString();
    return DeAnsi(bytes).split("\r\n");
  }

  int portas = 0;
};

TEST_P(AtualizacaoNaEspera, ARefreshWhileTheDocumentWaitsChangesNothingItPrints) {
  const DocumentoNaEspera& documento = GetParam();
  const QStringList semAtualizacao = Imprimir(documento, nullptr);
  ASSERT_GT(semAtualizacao.size(), 10);

  for (const char* mudanca : kMudancasNaEspera) ExecutarNoOutro(mudanca);
  const QStringList comAtualizacao = Imprimir(documento, [this] { md->AtualizarConfigGeral(); });
  EXPECT_EQ(LinhasVisiveis(comAtualizacao), LinhasVisiveis(semAtualizacao));
  EXPECT_TRUE(dialogos.Mostrados().empty());
  EXPECT_TRUE(md->bCFG_MESPOSICAOCLI) << "the refresh did not run";

  // The refreshed settings are what the next document prints.
  EXPECT_NE(LinhasVisiveis(Imprimir(documento, nullptr)), LinhasVisiveis(semAtualizacao));
}

INSTANTIATE_TEST_SUITE_P(Documentos, AtualizacaoNaEspera, testing::ValuesIn(kDocumentosNaEspera),
                         [](const testing::TestParamInfo<DocumentoNaEspera>& info) {
                           QString nome = QString::fromLatin1(info.param.nome);
                           nome.replace(u' ', u'_').replace(u'-', u'_');
                           return nome.toStdString();
                         });

}  // namespace
