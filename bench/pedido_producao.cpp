// A print request of a table sale with 10 items in 3 departments (the kitchen, the bar and the
// dispatch, which receives copies of the kitchen's items as its control department) through the
// whole print road: item loading, production-screen queue, department distribution, three production
// tickets to three file ports and the marking, against the private server of scripts/fbserver.
// Measured twice: reprints (every item printed again, the queue already holding its rows) and first
// prints (the queue's rows written). Prints for each the median and 99th percentile of the handling
// time, the statements sent per request, the statement texts one request sends more than once, and
// the statement forms (numbers blanked) sent more than once; with BENCH_LISTAR set, every statement
// of one request in order.
//   QUORIN_FB_SERVER, QUORIN_DB_PASSWORD, QUORIN_TEST_DATA as for the tests.
#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "maquina.h"
#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "platform/espera_sem_trava.h"
#include "printing/impr_lancto.h"
#include "printing/tickets/imprime_itens_por_depto.h"
#include "printing/tickets/imprimir_depto.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"

namespace {

constexpr int kPedidos = 300;

// Sale 3001 at table 20: five kitchen items (two with observations), three bar items, two items
// without a department.
const char kVenda[] = R"(
INSERT INTO VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, CAI_ABERTURA, PDV_CODIGO, VEN_TIPOVENDA, VEN_SITUACAO, VEN_TIPOVENDASITE, VEN_NOMETIPOVENDA)
  VALUES (1, '2024-03-05', 3001, 1, 1, 3, 'A', 3, '');
INSERT INTO VENDAMESA (LOJ_CODIGO, CAI_DATA, VME_CONTROLE, VEN_CONTROLE, MES_CODIGO, VME_AREA)
  VALUES (1, '2024-03-05', 901, 3001, 20, 'SALAO');
)";

QString ItensDaVenda() {
  const int produtos[] = {1, 2, 3, 7, 8, 4, 6, 4, 5, 5};
  QString sql;
  for (int i = 0; i < 10; ++i) {
    sql += QString("INSERT INTO VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, VIT_HORA, PRO_CODIGO, PNI_NIVEL, "
                   "VIT_VLRUNIT, VIT_QTDE, VIT_IMPR, GAR_CODIGO, VIT_CANCELADO, VIT_TRP, VIT_TIPOVENDASITE, PDV_CODIGO, "
                   "VIT_ESPERAPROD) VALUES (1, '2024-03-05', 3001, %1, '13:00:00', %2, 1, 10, 1, 'N', 1, 'N', 1, 3, 1, 'N');\n")
               .arg(i + 1)
               .arg(produtos[i]);
  }
  sql += "INSERT INTO VENDAITEMOBS (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, OBS_CODIGO) VALUES (1, '2024-03-05', 3001, 1, 2);\n";
  sql += "INSERT INTO VENDAITEMOBS (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, OBS_CODIGO) VALUES (1, '2024-03-05', 3001, 2, 1);\n";
  return sql;
}

std::vector<QString> comandos;
void Registrar(const QString& sql) { comandos.push_back(sql); }

double Percentil(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ImprimirMaquina();
  PastaDeTeste pasta;
  QTemporaryDir portas;
  DefinirPastaLog(pasta.Caminho(QStringLiteral("log/")));
  const QString conexao = banco_teste::Criar("bench_pedido", {banco_teste::DadosDemo(), kVenda, ItensDaVenda()});
  GravarArquivo(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=1\r\n");

  TMD md;
  MD = &md;
  TravaLiberadaNasEsperas trava(md.Trava());  // held around the road, as the print thread does
  md.ibdConexao.Abrir(conexao, "SYSDBA", banco_teste::Senha());
  md.ibdConexaoImpressao.Abrir(conexao, "SYSDBA", banco_teste::Senha());
  md.VTInicializar();
  md.iLOJ_CODIGO = 1;
  md.CarregarConfiguracoes();
  md.iPDV_CODIGO = 1;
  md.CriarTabelasMemoria();
  for (const char* impressora : {"1", "2", "4"}) {
    md.ExecutarSQL(QString("UPDATE RELIMPRPDV SET IMP_PORTA = '%1/%2.txt' WHERE IMP_CODIGO = %2")
                       .arg(portas.path(), QString::fromLatin1(impressora)),
                   3, kTransacaoPrincipal);
  }

  TEtapasImprimirDepto distribuicao;
  double msTickets = 0;
  distribuicao.ImprimeItensPorDepto = [&msTickets](const QString& d, const QString& l, int c, const QString& n, bool v) {
    QElapsedTimer t;
    t.start();
    ResultadoTicketProducao r = ImprimeItensPorDepto(d, l, c, n, v);
    msTickets += static_cast<double>(t.nsecsElapsed()) / 1e6;
    return r;
  };
  TEtapasImprLancto etapas;
  etapas.ImprimirDepto = [&distribuicao](const QString& nome, bool venda) {
    return ImprimirDepto(nome, venda, distribuicao);
  };
  TImprLancto road(etapas);

  const QString itens = QStringLiteral("1,2,3,4,5,6,7,8,9,10");
  const QRegularExpression numeros(QStringLiteral("\\d+"));
  int falhas = 0;
  // reimpressao: every request prints the items again; else each request is the sale's first print
  // (the queue's rows and the printed marks undone before it, outside the timing).
  const auto medir = [&](const char* titulo, bool reimpressao) {
    std::vector<double> tempos;
    std::vector<std::size_t> contagens;
    QMap<QString, int> repetidos;
    QMap<QString, int> formas;
    msTickets = 0;
    for (int i = 0; i < kPedidos + 10; ++i) {
      if (!reimpressao) {
        md.ExecutarSQL("DELETE FROM TRP", 3, kTransacaoPrincipal);
        md.ExecutarSQL("UPDATE VENDAITEM SET VIT_IMPR = 'N', VIT_HRPRODUCAOINI = NULL WHERE VEN_CONTROLE = 3001", 3,
                       kTransacaoPrincipal);
      }
      comandos.clear();
      DefinirObservadorComandos(&Registrar);
      QElapsedTimer relogio;
      relogio.start();
      const bool ok = road.Executar("2", "2024/03/05", "3001", itens, reimpressao, false).Impressa();
      const double ms = static_cast<double>(relogio.nsecsElapsed()) / 1e6;
      DefinirObservadorComandos(nullptr);
      if (!ok) ++falhas;
      if (i < 10) continue;  // warm-up
      tempos.push_back(ms);
      contagens.push_back(comandos.size());
      if (i != 10) continue;
      if (qEnvironmentVariableIsSet("BENCH_LISTAR"))
        for (const QString& c : comandos) std::printf("SQL %s\n", qUtf8Printable(c.simplified().left(400)));
      QMap<QString, int> textos;
      for (const QString& c : comandos) {
        ++textos[c];
        ++formas[QString(c).replace(numeros, QStringLiteral("#")).simplified()];
      }
      for (auto it = textos.cbegin(); it != textos.cend(); ++it)
        if (it.value() > 1) repetidos.insert(it.key(), it.value());
    }
    std::vector<double> n(contagens.begin(), contagens.end());
    std::printf("%s: %d requests of 10 items, 3 departments, 3 file ports\n", titulo, kPedidos);
    std::printf("  handling time: median %.2f ms, p99 %.2f ms\n", Percentil(tempos, 0.5), Percentil(tempos, 0.99));
    std::printf("  of which in the production tickets: %.2f ms on average\n", msTickets / (kPedidos + 10));
    std::printf("  statements per request: %.0f\n", Percentil(n, 0.5));
    std::printf("  statements sent more than once with the same text: %s\n", repetidos.isEmpty() ? "none" : "");
    for (auto it = repetidos.cbegin(); it != repetidos.cend(); ++it)
      std::printf("    %3d x %s\n", it.value(), qUtf8Printable(it.key().simplified().left(150)));
    std::printf("  statement forms sent more than once (numbers as #):\n");
    for (auto it = formas.cbegin(); it != formas.cend(); ++it)
      if (it.value() > 1) std::printf("    %3d x %s\n", it.value(), qUtf8Printable(it.key().left(150)));
  };
  medir("reprints", true);
  medir("first prints", false);
  md.FinalizarTransacoesDoPool();
  MD = nullptr;
  return falhas == 0 ? 0 : 1;
}
