// The real program with its department printers as pipes the test reads, meeting the faults that
// pass on a restaurant's evening: a handheld holding the sale's item rows, a printer that does not
// answer and comes back, a printer that goes between the tickets of one department, a handheld's
// long statement while a ticket ends. Nobody acts on the requests: each prints by itself, each
// item once on its own department and once as its control department's copy, nothing left as .err.
#include <gtest/gtest.h>

#include <memory>

#include "service/programa/portas_escutadas_teste.h"
#include "service/programa/programa_real_teste.h"
#include "support/avisos_servico_teste.h"

namespace {

// The table 12 request of the demo: two kitchen items (copied to the dispatch), the bar's
// caipirinha and a soft drink of no department.
const QByteArray kMesa12 = "2|2024/03/05|1001|1,2,3,4,|N|S|";
const QString kCabecalhoMesa = "MESA: 12-VARANDA CTRL: 501";
const QString kCabecalhoCartao = "CARTAO: 101 CTRL: 701";
const QString kNaoImpressosMesa =
    "select count(*) from VENDAITEM where VEN_CONTROLE = 1001 and VIT_NUMLANCTO between 1 and 4 and VIT_IMPR <> 'S'";

// A request that waits is tried again after pauses of up to 60 s: a limit only a hang reaches.
constexpr int kLimiteCuraMs = 60000 + 2 * kLimiteTravamentoMs;

class ProducaoAguardando : public ProgramaReal {
 protected:
  void InstalarDemo(const QStringList& scripts = {}) {
    InstalarNoServidorDeTeste("producao_aguardando", scripts, 1);
    portas = std::make_unique<PortasEscutadas>(impressoras, QStringList{"cozinha", "bar", "expedicao"});
    ASSERT_TRUE(portas->Abertas());
  }

  // Waits until `condicao` holds, at most `limite` ms; whether it held.
  static bool EsperarQue(const std::function<bool()>& condicao, int limite = kLimiteTravamentoMs) {
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
      if (relogio.elapsed() > limite) return false;
      QThread::msleep(50);
    }
    return true;
  }
  bool Presente(const QString& nome) const { return QFile::exists(requisicoes + nome); }
  // The main-log line of a request's first failed try that leaves it waiting.
  bool Aguarda(const QString& nome) const {
    return Log().contains("TThreadImpressao - Arquivo: " + nome + " aguarda ");
  }
  // Waits (within what only a hang reaches) until the request printed and left the folder.
  void EsperarImpresso(const QString& nome) {
    EXPECT_TRUE(EsperarQue([&] { return !Presente(nome); }, kLimiteCuraMs))
        << nome.toStdString() << " still waits; the log ends with:\n"
        << Log().right(4000).toStdString();
    EXPECT_FALSE(Presente(nome.section(u'.', 0, 0) + ".err"));
  }
  int Vezes(const QString& porta, const QString& texto) { return portas->Recebido(porta).count(texto); }
  // A statement of the installation's other programs, committed.
  void Executar(const QString& sql) {
    FbConexao outro;
    outro.Abrir(banco, "SYSDBA", banco_teste::Senha());
    FbTransacao transacao(outro);
    FbExecutar(outro, transacao, sql, nullptr);
    transacao.Confirmar();
  }
  // Another handheld locks a table of its own and lets it go: both answered.
  void OutroGarcom(int pocket, int mesa) {
    const QString p = QString::number(pocket).rightJustified(2, u'0');
    const QString m = QString::number(mesa).rightJustified(10, u'0');
    EXPECT_EQ(Pedir("o.LCK", ("1 " + p + " " + m + " 1 003\r\n").toUtf8(), "O.RET"),
              Bytes("1|" + p + "|" + m + "|1|003|"))
        << "a lock reply of another handheld did not come";
    EXPECT_EQ(Pedir("o.LCK", ("2 " + p + " " + m + " 1 003\r\n").toUtf8(), "O.RET"),
              Bytes("2|" + p + "|" + m + "|1|003|"))
        << "an unlock reply of another handheld did not come";
  }
  // Each department of the table 12 request printed (the kitchen in `ticketsCozinha` tickets), its
  // items each once, and marked.
  void MesaImpressaUmaVez(int ticketsCozinha = 1) {
    EXPECT_EQ(Vezes("cozinha", kCabecalhoMesa), ticketsCozinha);
    EXPECT_EQ(Vezes("cozinha", "PICANHA NA CHAPA"), 1);
    EXPECT_EQ(Vezes("cozinha", "FILE A PARMEGIANA"), 1);
    EXPECT_EQ(Vezes("expedicao", "PICANHA NA CHAPA"), 1) << "the dispatch's copy";
    EXPECT_EQ(Vezes("expedicao", "FILE A PARMEGIANA"), 1) << "the dispatch's copy";
    EXPECT_EQ(Vezes("bar", kCabecalhoMesa), 1);
    EXPECT_EQ(Vezes("bar", "CAIPIRINHA DE LIMAO"), 1);
    EXPECT_EQ(Contar(kNaoImpressosMesa), 0);
  }

  std::unique_ptr<PortasEscutadas> portas;
};

// A handheld holds table 12 and has changed the sale's item rows without committing: the request
// waits for them without holding the other handhelds, and prints once the handheld unlocks.
TEST_F(ProducaoAguardando, ItemRowsHeldByAHandheldDelayTheTicketsUntilItsUnlock) {
  InstalarDemo();
  Iniciar();
  EsperarPronto();
  ASSERT_EQ(Pedir("p05.LCK", "1 05 0000000012 1 003\r\n", "P05.RET"), Bytes("1|05|0000000012|1|003|"));
  ASSERT_EQ(Pedir("s05.SQL",
                  LinhaSQL("05 0000000012 0 003",
                           "update VENDAITEM set VIT_OBSERVACAO = VIT_OBSERVACAO where "
                           "LOJ_CODIGO = 1 and CAI_DATA = '2024-03-05' and VEN_CONTROLE = 1001"),
                  "S05.RET"),
            Bytes("05|0000000012|1|003|"));

  GravarArquivo(requisicoes + "MESA12.PRN", kMesa12);
  OutroGarcom(6, 10);
  ASSERT_TRUE(EsperarQue([&] { return Aguarda("MESA12.PRN"); })) << Log().right(4000).toStdString();
  for (int i = 0; i < 5; ++i) OutroGarcom(7 + i % 2, 11);
  EXPECT_TRUE(Presente("MESA12.PRN"));
  EXPECT_FALSE(Presente("MESA12.err"));

  ASSERT_EQ(Pedir("p05.LCK", "2 05 0000000012 1 003\r\n", "P05.RET"), Bytes("2|05|0000000012|1|003|"));
  OutroGarcom(6, 10);
  EsperarImpresso("MESA12.PRN");
  MesaImpressaUmaVez();
  OutroGarcom(6, 15);
}

// The kitchen's printer does not answer, then comes back, nobody acting: the bar's ticket prints at
// once, and so does a request for the bar alone dropped after the kitchen's requests while they
// still wait; then the kitchen's tickets and their copies print by themselves, each once. The
// service manager's status line says what waits.
TEST_F(ProducaoAguardando, APrinterThatComesBackGetsItsTicketsOnceAndDelaysNoOtherPrinter) {
  InstalarDemo();
  ReceptorAvisos gerente(pasta.Caminho("gerente.sock"));
  AjustarAmbiente = [&](QProcessEnvironment& ambiente) { ambiente.insert("NOTIFY_SOCKET", gerente.Caminho()); };
  portas->Desligar("cozinha");
  Iniciar();
  EsperarPronto();
  GravarArquivo(requisicoes + "MESA12.PRN", kMesa12);
  GravarArquivo(requisicoes + "CARTAO.PRN", "6|2024/03/05|1002|1,3,|N|S|");  // the card's pizza and fries
  ASSERT_TRUE(EsperarQue([&] { return Aguarda("MESA12.PRN") && Aguarda("CARTAO.PRN"); }, kLimiteCuraMs))
      << Log().right(4000).toStdString();
  EXPECT_TRUE(EsperarQue([&] { return Vezes("bar", "CAIPIRINHA DE LIMAO") == 1; })) << "the bar waited for the kitchen";
  // The status line that names the kitchen's printer: its position among the notices, or -1.
  qsizetype aguardando = -1;
  EXPECT_TRUE(EsperarQue([&] {
    const QStringList avisos = gerente.Recebidos();
    for (qsizetype i = 0; i < avisos.size() && aguardando < 0; ++i)
      if (avisos[i].startsWith(QString::fromUtf8("STATUS=Impressão aguardando: COZINHA (")) &&
          avisos[i].contains("cozinha.txt") && avisos[i].contains(" desde "))
        aguardando = i;
    return aguardando >= 0;
  })) << gerente.Recebidos().join("\n").toStdString();

  GravarArquivo(requisicoes + "BAR.PRN", "6|2024/03/05|1002|2,|N|S|");  // the card's chopps
  ASSERT_TRUE(EsperarQue([&] { return !Presente("BAR.PRN"); }, kLimiteCuraMs)) << Log().right(4000).toStdString();
  EXPECT_FALSE(Presente("BAR.err"));
  EXPECT_EQ(Vezes("bar", "CHOPP 300ML"), 1);
  EXPECT_EQ(Vezes("bar", kCabecalhoCartao), 1);
  EXPECT_TRUE(Presente("MESA12.PRN")) << "the kitchen's requests no longer wait";
  EXPECT_TRUE(Presente("CARTAO.PRN")) << "the kitchen's requests no longer wait";
  EXPECT_EQ(portas->Recebido("cozinha"), QString());
  EXPECT_EQ(portas->Recebido("expedicao"), QString()) << "a copy printed while its original could not";

  portas->Ligar("cozinha");
  EsperarImpresso("MESA12.PRN");
  EsperarImpresso("CARTAO.PRN");
  MesaImpressaUmaVez();
  EXPECT_EQ(Vezes("cozinha", kCabecalhoCartao), 1);
  EXPECT_EQ(Vezes("expedicao", kCabecalhoCartao), 1);
  EXPECT_EQ(Vezes("bar", kCabecalhoCartao), 1);
  EXPECT_EQ(Contar("select count(*) from VENDAITEM where VEN_CONTROLE = 1002 and VIT_NUMLANCTO between 1 and 3 and "
                   "VIT_IMPR <> 'S'"),
            0);
  EXPECT_GT(gerente.Esperar(QString::fromUtf8("STATUS=Nenhuma impressão aguardando"), aguardando + 1), aguardando)
      << gerente.Recebidos().join("\n").toStdString();
  EXPECT_TRUE(Log().contains("TThreadImpressao - Arquivo: MESA12.PRN impresso na tentativa "))
      << Log().right(4000).toStdString();
}

// The kitchen prints one ticket per item; its printer goes once the first ticket is on paper and
// comes back: the other item prints on the next try, and nothing twice.
TEST_F(ProducaoAguardando, APrinterThatGoesBetweenTheTicketsOfOneDepartmentGetsTheRestOnce) {
  InstalarDemo({"update CADDEPTOIMPRESSAO set DPI_IMPPRODINDIVIDUAL = 'S' where LOJ_CODIGO = 1 and DPI_CODIGO = 1;\n"});
  portas->Segurar("cozinha");
  Iniciar();
  EsperarPronto();
  GravarArquivo(requisicoes + "MESA12.PRN", kMesa12);
  // The first ticket waits in its write; meanwhile the printer goes, and the ticket ends on paper.
  ASSERT_TRUE(EsperarQue([&] { return portas->EmUso("cozinha"); })) << "the kitchen's port was not opened";
  portas->Desligar("cozinha");
  portas->Soltar("cozinha");
  ASSERT_TRUE(EsperarQue([&] { return Aguarda("MESA12.PRN"); }, kLimiteCuraMs)) << Log().right(4000).toStdString();
  EXPECT_EQ(Vezes("cozinha", "PICANHA NA CHAPA") + Vezes("cozinha", "FILE A PARMEGIANA"), 1)
      << portas->Recebido("cozinha").toStdString();
  EXPECT_EQ(
      Contar("select count(*) from VENDAITEM where VEN_CONTROLE = 1001 and VIT_NUMLANCTO in (1, 2) and VIT_IMPR = 'S'"),
      1)
      << "the item on paper is not marked, or the other is";

  portas->Ligar("cozinha");
  EsperarImpresso("MESA12.PRN");
  MesaImpressaUmaVez(2);  // one kitchen ticket per item
}

// A handheld's statement runs long under the data-module lock while a ticket ends: the ticket's
// marks are committed at once, seen from another connection while the statement still runs.
TEST_F(ProducaoAguardando, ATicketThatEndsDuringAHandheldsLongStatementHasItsMarksCommittedAtOnce) {
  InstalarDemo();
  portas->Segurar("cozinha");
  Iniciar();
  EsperarPronto();
  GravarArquivo(requisicoes + "MESA12.PRN", kMesa12);
  ASSERT_TRUE(EsperarQue([&] { return portas->EmUso("cozinha"); })) << "the kitchen's port was not opened";

  // The statement runs until the test lets it end (a table's description), two minutes at most.
  ASSERT_EQ(Pedir("p06.LCK", "1 06 0000000015 1 003\r\n", "P06.RET"), Bytes("1|06|0000000015|1|003|"));
  GravarArquivo(requisicoes + "s06.SQL",
                LinhaSQL("06 0000000015 0 003",
                         "execute block as declare fim timestamp; begin fim = dateadd(120 second to cast('NOW' as "
                         "timestamp)); while (cast('NOW' as timestamp) < fim and not exists (select 1 from CADMESA "
                         "where LOJ_CODIGO = 1 and MES_CODIGO = 10 and MES_DESCRICAO = 'FIM')) do fim = fim; end"));
  const QString emCurso =
      "select count(*) from MON$STATEMENTS where MON$STATE <> 0 and MON$ATTACHMENT_ID <> CURRENT_CONNECTION and "
      "MON$SQL_TEXT containing 'dateadd(120 second'";
  ASSERT_TRUE(EsperarQue([&] { return Contar(emCurso) == 1; })) << "the handheld's statement does not run";

  portas->Soltar("cozinha");
  const QString marcados =
      "select count(*) from VENDAITEM where VEN_CONTROLE = 1001 and VIT_NUMLANCTO in (1, 2) and VIT_IMPR = 'S'";
  EsperarQue([&] { return Contar(marcados) == 2 || Contar(emCurso) == 0; });
  EXPECT_EQ(Contar(marcados), 2) << "the printed ticket's marks wait for the handheld's statement";
  EXPECT_EQ(Contar(emCurso), 1) << "the statement ended before the marks were seen";
  EXPECT_EQ(Vezes("cozinha", "PICANHA NA CHAPA"), 1);

  Executar("update CADMESA set MES_DESCRICAO = 'FIM' where LOJ_CODIGO = 1 and MES_CODIGO = 10");
  EXPECT_EQ(Esperar("S06.RET"), Bytes("06|0000000015|1|003|"));
  EsperarImpresso("MESA12.PRN");
  MesaImpressaUmaVez();
}

}  // namespace
