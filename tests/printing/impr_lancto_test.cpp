// The item loading of a print request: each kind read from rows written here into the request item
// tables, field by field, with its log lines and the later steps called in order.
#include <map>
#include <set>

#include "data/excecao.h"
#include "data/funcoes/funcoes_log.h"
#include "printing/impr_lancto.h"
#include "printing/lista_itens_impressao.h"
#include "printing/carga/regra_departamento_impressao.h"
#include "support/janela_gravada.h"
#include "support/md_global_teste.h"

namespace {

// Store 1: products 10 (department 2), 11 (department 4), 12 (no RCADPRODUTO row) and 13
// (department 5); a pre-sale of three items, one of them printed, of two composite rows; a counter
// sale of eight items (plain, composite, combined; item 8 not listed in the requests); a table sale;
// a card sale; a counter sale without its VENDABALCAO row. Store 2 holds other rows under the same
// keys, which no request of the print road reads.
const char kSales[] = R"(
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE, PRO_IMPRDEPTODESMEMBRARVO) values (1, 10, 'PICANHA', 'KG', 'S');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 11, 'ARROZ', 'POR');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 12, 'FAROFA', 'POR');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 13, 'CERVEJA', 'UN');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (2, 13, 'OUTRA LOJA', 'UN');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 10, 1, 'P');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 10, 2, 'G');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 11, 1, 'UNICO');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 12, 1, 'U');
insert into RCADPRODUTO (LOJ_CODIGO, PRO_CODIGO, DPI_CODIGO) values (1, 10, 2);
insert into RCADPRODUTO (LOJ_CODIGO, PRO_CODIGO, DPI_CODIGO) values (1, 11, 4);
insert into RCADPRODUTO (LOJ_CODIGO, PRO_CODIGO, DPI_CODIGO) values (1, 13, 5);
insert into CADOBSERVACAO (LOJ_CODIGO, OBS_CODIGO, OBS_DESCRICAO) values (1, 1, 'SEM CEBOLA');
insert into CADOBSERVACAO (LOJ_CODIGO, OBS_CODIGO, OBS_DESCRICAO) values (1, 2, 'BEM PASSADO');

insert into PREVENDA (LOJ_CODIGO, PRV_CONTROLE, CAI_DATA, PRV_CTRLALEAT, PRV_INFADICIONAL, PRV_NOMECLI, PRV_NOMETIPOVENDA, OIM_CONTROLE)
  values (1, 500, '2024-03-05', 7788, 'PARA VIAGEM', 'MARIA APARECIDA DOS SANTOS', 'BALCAO', 33);
insert into PREVENDAITEM (LOJ_CODIGO, PRV_CONTROLE, PVI_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, PVI_QTDE, PVI_VALOR, DPI_CODIGO, PVI_TRP,
                          PVI_OBSERVACAO, PVI_IMPR, PVI_TIPOVENDASITE)
  values (1, 500, 1, 10, 2, 1.5, 59.9, 2, 3, 'BEM ASSADA', 'S', 7);
insert into PREVENDAITEM (LOJ_CODIGO, PRV_CONTROLE, PVI_NUMLANCTO, PRO_CODIGO, PVI_QTDE, PVI_VALOR, DPI_CODIGO, PVI_COMPOSTO,
                          PVI_COMPOSTOPRINCIPAL, PVI_COMPOSTOTIPO, PVI_IMPR, COP_CODIGO, PVI_TIPOVENDASITE)
  values (1, 500, 2, 11, 1, 5, 4, 1, 'S', 'C', null, 6, 7);
insert into PREVENDAITEM (LOJ_CODIGO, PRV_CONTROLE, PVI_NUMLANCTO, PVI_NUMLANCTOPRINCIPAL, PRO_CODIGO, PVI_QTDE, PVI_VALOR, DPI_CODIGO,
                          PVI_COMPOSTO, PVI_COMPOSTOPRINCIPAL, PVI_COMPOSTOTIPO, PVI_CANCELADO, PVI_TIPOVENDASITE)
  values (1, 500, 3, 2, 12, 1, 0, 0, 1, 'N', 'S', 'S', 7);
insert into PREVENDAITEMOBS (LOJ_CODIGO, PRV_CONTROLE, PVI_NUMLANCTO, OBS_CODIGO) values (1, 500, 3, 1);
insert into PREVENDAITEMOBS (LOJ_CODIGO, PRV_CONTROLE, PVI_NUMLANCTO, OBS_CODIGO) values (1, 500, 1, 2);
insert into PREVENDA (LOJ_CODIGO, PRV_CONTROLE, CAI_DATA) values (1, 501, '2024-03-05');

insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_INFADICIONAL, VEN_NOMECLI, VEN_NOMETIPOVENDA)
  values (1, '2024-03-05', 20, 1, 'SEM GELO', 'JOSE', 'BALCAO');
insert into VENDABALCAO (LOJ_CODIGO, CAI_DATA, VBA_CONTROLE, VEN_CONTROLE, VBA_CTRLALEAT, OIM_CONTROLE, VBA_VIAGEM)
  values (1, '2024-03-05', 9, 20, 4321, 55, 'S');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_QTDE, VIT_VLRUNIT, VIT_IMPR, VIT_HORA,
                       GAR_CODIGO, VIT_NOMEINTEGRACAO, VIT_TIPOVENDASITE, VIT_TRP, VIT_ESPERAPROD, VIT_OBSERVACAO)
  values (1, '2024-03-05', 20, 1, 13, 2, 8.5, 'S', '12:30:15', 8, 'IFOOD', 9, 4, 'N', 'GELADA');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_COMPOSTO, VIT_COMPOSTOPRINCIPAL, VIT_COMPOSTOTIPO, COP_CODIGO, VIT_IMPR)
  values (1, '2024-03-05', 20, 2, 10, 1, 'S', 'C', 3, null);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, VIT_NUMLANCTOPRINCIPAL, PRO_CODIGO, VIT_COMPOSTO, VIT_COMPOSTOTIPO)
  values (1, '2024-03-05', 20, 3, 2, 11, 1, 'C');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, VIT_NUMLANCTOPRINCIPAL, PRO_CODIGO, VIT_COMPOSTO, VIT_COMPOSTOTIPO)
  values (1, '2024-03-05', 20, 4, 2, 12, 1, 'S');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2024-03-05', 20, 5, 12);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_COMBINADO, VIT_QTDCOMBINACAO, VIT_QTDE)
  values (1, '2024-03-05', 20, 6, 11, 1, 2, 0.5);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_COMBINADO, VIT_QTDCOMBINACAO, VIT_QTDE)
  values (1, '2024-03-05', 20, 7, 10, 1, 2, 0.5);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2024-03-05', 20, 8, 13);
insert into VENDAITEMOBS (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, OBS_CODIGO) values (1, '2024-03-05', 20, 2, 1);
insert into VENDAITEMOBS (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, OBS_CODIGO) values (1, '2024-03-05', 20, 8, 2);

insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA) values (1, '2024-03-05', 21, 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2024-03-05', 21, 1, 13);

insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_INFADICIONAL) values (1, '2024-03-05', 30, 3, 'NAO USADO');
insert into VENDAMESA (LOJ_CODIGO, CAI_DATA, VME_CONTROLE, VEN_CONTROLE, MES_CODIGO, VME_AREA) values (1, '2024-03-05', 61, 30, 12, 'VARANDA');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, VIT_IMPR, VIT_POSICAOCLI, VIT_VLRUNIT)
  values (1, '2024-03-05', 30, 1, 10, 1, 'S', 2, 70);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_IMPR, VIT_ESPERAPROD)
  values (1, '2024-03-05', 30, 2, 11, null, 'S');
insert into VENDAITEMOBS (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, OBS_CODIGO) values (1, '2024-03-05', 30, 1, 2);

insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_INFADICIONAL, VEN_NOMECLI) values (1, '2024-03-05', 40, 4, 'ANIVERSARIO', 'NAO USADO');
insert into VENDACARTAO (LOJ_CODIGO, CAI_DATA, VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE) values (1, '2024-03-05', 71, 123, 40);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_IMPR, VIT_POSICAOCLI, VIT_TIPOVENDASITE)
  values (1, '2024-03-05', 40, 1, 13, 'S', 3, 4);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_IMPR) values (1, '2024-03-05', 40, 2, 11, 'N');

insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA) values (2, '2024-03-05', 20, 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (2, '2024-03-05', 20, 1, 13);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (2, '2024-03-05', 20, 9, 13);
)";

using Linha = std::map<QString, Valor>;

Valor I(qint64 n) { return Decimal{n, 0}; }
Valor T(const char* s) { return QString::fromUtf8(s); }
Valor M(qint64 decimosMilesimos) { return Decimal{decimosMilesimos, 4}; }
const Valor N = std::monostate{};
const QDate kCaixa(2024, 3, 5);

// The row with some fields changed.
Linha Com(Linha base, const Linha& mudancas) {
  for (const auto& [campo, valor] : mudancas) base[campo] = valor;
  return base;
}

// A pre-sale row of pre-sale 500 with every field as the loading leaves it when nothing else says.
Linha PreVenda(const Linha& mudancas) {
  return Com({{"Tipo", I(1)}, {"VIT_NumLancto", N}, {"PRO_CODIGO", N}, {"PNI_NIVEL", I(1)}, {"PRO_DESCRICAO", N},
              {"PNI_DESCRICAO", N}, {"VIT_QTDE", N}, {"DPI_CODIGO", I(0)}, {"TRP_CODIGO", I(0)}, {"VlrUnit", N},
              {"VIT_COMBINADO", I(0)}, {"PRO_UNIDADE", N}, {"PRV_CONTROLE", I(500)}, {"VIT_Observacao", T("")},
              {"VIT_QTDCOMBINACAO", I(0)}, {"VIT_COMPOSTO", I(0)}, {"VIT_COMPOSTOPRINCIPAL", T("")},
              {"VIT_COMPOSTOTIPO", T("")}, {"GAR_CODIGO", I(0)}, {"MES_CODIGO", N}, {"VME_CONTROLE", N},
              {"VEN_CONTROLE", I(0)}, {"MES_AREA", N}, {"PRV_CTRLALEAT", I(7788)}, {"VIT_POSICAOCLI", I(0)},
              {"CAI_DATA", kCaixa}, {"VIT_TIPOVENDASITE", N}, {"VIT_CANCELADO", T("N")}, {"LOJ_CODIGO", I(1)},
              {"VIT_NUMLANCTOPRINCIPAL", I(0)}, {"COP_CODIGO", I(0)}, {"VIT_ESPERAPROD", N}, {"VIT_HORA", N},
              {"VCA_CONTROLE", N}, {"CAR_CODIGO", N}, {"VEN_INFADICIONAL", T("PARA VIAGEM")}, {"VIT_IMPR", T("N")},
              {"PRO_IMPRDEPTODESMEMBRARVO", T("N")}, {"VBA_CONTROLE", N}, {"VBA_CTRLALEAT", N}, {"VBA_VIAGEM", N},
              {"OIM_CONTROLE", I(33)}, {"VEN_NOMECLI", T("MARIA APARECIDA DOS ")}, {"VIT_NOMEINTEGRACAO", N}},
             mudancas);
}

// A row of a sale item with the defaults of VENDAITEM, for the kind's header values in `cabecalho`.
Linha ItemVenda(const Linha& cabecalho, const Linha& mudancas) {
  return Com(Com({{"VIT_NumLancto", N}, {"PRO_CODIGO", N}, {"PNI_NIVEL", I(1)}, {"PRO_DESCRICAO", N},
                  {"PNI_DESCRICAO", T(" ")}, {"VIT_QTDE", 1.0}, {"DPI_CODIGO", N}, {"TRP_CODIGO", I(0)},
                  {"VlrUnit", M(0)}, {"VIT_COMBINADO", I(0)}, {"PRO_UNIDADE", N}, {"PRV_CONTROLE", N},
                  {"VIT_Observacao", T("")}, {"VIT_QTDCOMBINACAO", I(0)}, {"VIT_COMPOSTO", I(0)},
                  {"VIT_COMPOSTOPRINCIPAL", T("")}, {"VIT_COMPOSTOTIPO", T("")}, {"GAR_CODIGO", I(0)},
                  {"MES_CODIGO", N}, {"VME_CONTROLE", N}, {"MES_AREA", N}, {"PRV_CTRLALEAT", N},
                  {"VIT_POSICAOCLI", N}, {"CAI_DATA", kCaixa}, {"VIT_TIPOVENDASITE", I(0)}, {"VIT_CANCELADO", T("N")},
                  {"LOJ_CODIGO", I(1)}, {"VIT_NUMLANCTOPRINCIPAL", I(0)}, {"COP_CODIGO", I(0)},
                  {"VIT_ESPERAPROD", T("")}, {"VIT_HORA", QTime(0, 0)}, {"VCA_CONTROLE", N}, {"CAR_CODIGO", N},
                  {"VEN_INFADICIONAL", N}, {"VIT_IMPR", T("N")}, {"PRO_IMPRDEPTODESMEMBRARVO", N},
                  {"VBA_CONTROLE", N}, {"VBA_CTRLALEAT", N}, {"VBA_VIAGEM", N}, {"OIM_CONTROLE", N},
                  {"VEN_NOMECLI", N}, {"VIT_NOMEINTEGRACAO", N}},
                 cabecalho),
             mudancas);
}

const Linha kBalcao{{"Tipo", I(1)},
                    {"MES_CODIGO", I(0)},
                    {"MES_AREA", T("")},
                    {"VEN_CONTROLE", I(20)},
                    {"VIT_POSICAOCLI", I(0)},
                    {"VEN_INFADICIONAL", T("SEM GELO")},
                    {"VBA_CONTROLE", I(9)},
                    {"VBA_CTRLALEAT", I(4321)},
                    {"VBA_VIAGEM", T("S")},
                    {"OIM_CONTROLE", I(55)},
                    {"VEN_NOMECLI", T("JOSE")},
                    {"VIT_NOMEINTEGRACAO", T("")}};
const Linha kLinhaMesa{{"Tipo", I(3)},          {"MES_CODIGO", I(12)},     {"VME_CONTROLE", I(61)},
                       {"VEN_CONTROLE", I(30)}, {"MES_AREA", T("VARANDA")}, {"VIT_POSICAOCLI", I(0)}};
const Linha kCartao{{"Tipo", I(4)},
                    {"VEN_CONTROLE", I(40)},
                    {"VCA_CONTROLE", I(71)},
                    {"CAR_CODIGO", I(123)},
                    {"VEN_INFADICIONAL", T("ANIVERSARIO")}};

const Linha kPicanha{{"PRO_CODIGO", I(10)}, {"PRO_DESCRICAO", T("PICANHA")}, {"PRO_UNIDADE", T("KG")}};
const Linha kArroz{{"PRO_CODIGO", I(11)}, {"PRO_DESCRICAO", T("ARROZ")}, {"PRO_UNIDADE", T("POR")}};
const Linha kFarofa{{"PRO_CODIGO", I(12)}, {"PRO_DESCRICAO", T("FAROFA")}, {"PRO_UNIDADE", T("POR")}};
const Linha kCerveja{{"PRO_CODIGO", I(13)}, {"PRO_DESCRICAO", T("CERVEJA")}, {"PRO_UNIDADE", T("UN")}};

std::string Texto(const Valor& v) {
  if (std::holds_alternative<std::monostate>(v)) return "null";
  return Campo({}, v).AsString().toStdString() + " (kind " + std::to_string(v.index()) + ")";
}

class ImprLanctoTeste : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kSales}; }

  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    md->CriarTabelasMemoria();
  }

  TEtapasImprLancto Etapas() {
    return {[this] {
              chamadas << QString("EnviarTRP %1 %2").arg(md->cdsImpressao.RecordCount()).arg(md->cdsImpressaoObs.RecordCount());
              if (falhaTrp) throw Excecao("fila recusada");
            },
            [this](const QString& nome, bool venda) {
              chamadas << QString("ImprimirDepto %1 %2").arg(nome, venda ? "S" : "N");
              if (falhaDepto) throw Excecao("depto recusado");
            }};
  }

  bool Imprimir(const QString& tipo, const QString& controle, const QString& itens, bool reimpressao = false,
                bool venda = false, const QString& data = "2024/03/05") {
    return TImprLancto(Etapas()).Executar(tipo, data, controle, itens, reimpressao, venda);
  }

  // Each stored row of the table, in the order stored, compared field by field with the expected
  // rows (which must name every field).
  void Conferir(TTabelaMemoria& tabela, const std::vector<Linha>& esperadas) {
    ASSERT_FALSE(tabela.Filtered());
    ASSERT_EQ(tabela.IndexFieldNames(), "");
    ASSERT_EQ(tabela.RecordCount(), static_cast<int>(esperadas.size()));
    tabela.First();
    for (size_t i = 0; i < esperadas.size(); ++i, tabela.Next()) {
      ASSERT_EQ(esperadas[i].size(), tabela.Campos().size()) << "row " << i + 1;
      for (const DefinicaoCampo& c : tabela.Campos()) {
        const auto esperado = esperadas[i].find(c.nome);
        ASSERT_NE(esperado, esperadas[i].end()) << c.nome.toStdString();
        EXPECT_EQ(Texto(tabela.FieldByName(c.nome).Dado()), Texto(esperado->second))
            << "row " << i + 1 << ", field " << c.nome.toStdString();
      }
    }
  }

  // One field of every row, in the order stored.
  std::vector<std::string> Coluna(TTabelaMemoria& tabela, const QString& campo) {
    std::vector<std::string> valores;
    for (tabela.First(); !tabela.Eof(); tabela.Next()) valores.push_back(Texto(tabela.FieldByName(campo).Dado()));
    return valores;
  }

  JanelaGravada janela;
  QStringList chamadas;
  bool falhaTrp = false;
  bool falhaDepto = false;
};

Linha Obs(int numero, int codigo, const char* texto) {
  return {{"VIT_NumLancto", I(numero)}, {"OBS_CODIGO", I(codigo)}, {"OBS_DESCRICAO", T(texto)}};
}

TEST_F(ImprLanctoTeste, PreSaleIsLoadedWholeWithItsHeaderAndObservations) {
  ASSERT_TRUE(Imprimir("1", "500", "3"));
  Conferir(md->cdsImpressao,
           {PreVenda(Com(kPicanha, {{"VIT_NumLancto", I(1)}, {"PNI_NIVEL", I(2)}, {"PNI_DESCRICAO", T("G")},
                                    {"VIT_QTDE", 1.5}, {"DPI_CODIGO", I(2)}, {"TRP_CODIGO", I(3)}, {"VlrUnit", M(599000)},
                                    {"VIT_Observacao", T("BEM ASSADA")}, {"VIT_IMPR", T("S")},
                                    {"PRO_IMPRDEPTODESMEMBRARVO", T("S")}})),
            PreVenda(Com(kArroz, {{"VIT_NumLancto", I(2)}, {"PNI_DESCRICAO", T("UNICO")}, {"VIT_QTDE", 1.0},
                                  {"DPI_CODIGO", I(4)}, {"VlrUnit", M(50000)}, {"VIT_COMPOSTO", I(1)},
                                  {"VIT_COMPOSTOPRINCIPAL", T("S")}, {"VIT_COMPOSTOTIPO", T("C")}, {"COP_CODIGO", I(6)},
                                  {"PRO_IMPRDEPTODESMEMBRARVO", T("N")}})),
            // A pre-sale row keeps its own department, also inside a composite group.
            PreVenda(Com(kFarofa, {{"VIT_NumLancto", I(3)}, {"PNI_DESCRICAO", T("U")}, {"VIT_QTDE", 1.0},
                                   {"VlrUnit", M(0)}, {"VIT_COMPOSTO", I(1)}, {"VIT_COMPOSTOPRINCIPAL", T("N")},
                                   {"VIT_COMPOSTOTIPO", T("S")}, {"VIT_CANCELADO", T("S")},
                                   {"VIT_NUMLANCTOPRINCIPAL", I(2)}}))});
  Conferir(md->cdsImpressaoObs, {Obs(1, 2, "BEM PASSADO"), Obs(3, 1, "SEM CEBOLA")});
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 3 2", "ImprimirDepto BALCAO N"}));
  EXPECT_EQ(janela.Aux(), (QStringList{"ImprLancto", "sTipo = 1", "dtsCons.RecordCount = 3", "Gerou cdsImpressao",
                                       "Gerou cdsImpressaoObs"}));
  EXPECT_TRUE(janela.Memo().isEmpty());
}

TEST_F(ImprLanctoTeste, CounterSaleLoadsTheListedItemsWithTheDepartmentOfTheirGroup) {
  ASSERT_TRUE(Imprimir("1", "20", "1, 2,3,4,5,6,7", false, true));
  const auto item = [](const Linha& produto, const Linha& mudancas) { return ItemVenda(kBalcao, Com(produto, mudancas)); };
  Conferir(md->cdsImpressao,
           {item(kCerveja, {{"VIT_NumLancto", I(1)}, {"VIT_QTDE", 2.0}, {"DPI_CODIGO", I(5)}, {"TRP_CODIGO", I(4)},
                            {"VlrUnit", M(85000)}, {"VIT_Observacao", T("GELADA")}, {"GAR_CODIGO", I(8)},
                            {"VIT_TIPOVENDASITE", I(9)}, {"VIT_ESPERAPROD", T("N")}, {"VIT_HORA", QTime(12, 30, 15)},
                            {"VIT_IMPR", T("S")}, {"VIT_NOMEINTEGRACAO", T("IFOOD")}}),
            item(kPicanha, {{"VIT_NumLancto", I(2)}, {"DPI_CODIGO", I(2)}, {"VIT_COMPOSTO", I(1)},
                            {"VIT_COMPOSTOPRINCIPAL", T("S")}, {"VIT_COMPOSTOTIPO", T("C")}, {"COP_CODIGO", I(3)}}),
            // The composite group's later rows take the department of its first row (their own: 4, none).
            item(kArroz, {{"VIT_NumLancto", I(3)}, {"DPI_CODIGO", I(2)}, {"VIT_COMPOSTO", I(1)},
                          {"VIT_COMPOSTOTIPO", T("C")}, {"VIT_NUMLANCTOPRINCIPAL", I(2)}}),
            item(kFarofa, {{"VIT_NumLancto", I(4)}, {"DPI_CODIGO", I(2)}, {"VIT_COMPOSTO", I(1)},
                           {"VIT_COMPOSTOTIPO", T("S")}, {"VIT_NUMLANCTOPRINCIPAL", I(2)}}),
            // A plain product without an RCADPRODUTO row has department 0.
            item(kFarofa, {{"VIT_NumLancto", I(5)}, {"DPI_CODIGO", I(0)}}),
            item(kArroz, {{"VIT_NumLancto", I(6)}, {"VIT_QTDE", 0.5}, {"DPI_CODIGO", I(4)}, {"VIT_COMBINADO", I(1)},
                          {"VIT_QTDCOMBINACAO", I(2)}}),
            item(kPicanha, {{"VIT_NumLancto", I(7)}, {"VIT_QTDE", 0.5}, {"DPI_CODIGO", I(4)}, {"VIT_COMBINADO", I(1)},
                            {"VIT_QTDCOMBINACAO", I(2)}})});
  // Observations of every item of the sale, listed or not.
  Conferir(md->cdsImpressaoObs, {Obs(2, 1, "SEM CEBOLA"), Obs(8, 2, "BEM PASSADO")});
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 7 2", "ImprimirDepto BALCAO S"}));
  EXPECT_EQ(janela.Aux(), (QStringList{"ImprLancto", "sTipo = 1", "Gerou cdsImpressaoObs"}));
  EXPECT_TRUE(MainLog().contains("1.2.1 ImprLancto | DtCx = 2024/03/05 | Ctrl = 20 | Prod = 1, 2,3,4,5,6,7\r\n"));
  EXPECT_FALSE(MainLog().contains("1.2.2"));
}

TEST_F(ImprLanctoTeste, TableLoadsItsTableSaleValues) {
  ASSERT_TRUE(Imprimir("2", "30", "1,2"));
  Conferir(md->cdsImpressao,
           {ItemVenda(kLinhaMesa, Com(kPicanha, {{"VIT_NumLancto", I(1)}, {"PNI_NIVEL", I(1)}, {"DPI_CODIGO", I(2)},
                                                 {"VlrUnit", M(700000)}, {"VIT_POSICAOCLI", I(2)}, {"VIT_IMPR", T("S")}})),
            ItemVenda(kLinhaMesa,
                      Com(kArroz, {{"VIT_NumLancto", I(2)}, {"DPI_CODIGO", I(4)}, {"VIT_ESPERAPROD", T("S")}}))});
  Conferir(md->cdsImpressaoObs, {Obs(1, 2, "BEM PASSADO")});
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 2 1", "ImprimirDepto  N"}));
  EXPECT_EQ(janela.Aux(), (QStringList{"ImprLancto", "sTipo = 2"}));
  EXPECT_TRUE(MainLog().contains("1.2.1 ImprLancto | DtCx = 2024/03/05 | Ctrl = 30 | Mesa = 12 | Prod = 1,2\r\n"));
}

TEST_F(ImprLanctoTeste, CardLoadsItsCardSaleValues) {
  ASSERT_TRUE(Imprimir("6", "40", "1,2", false, true));
  Conferir(md->cdsImpressao,
           {ItemVenda(kCartao, Com(kCerveja, {{"VIT_NumLancto", I(1)}, {"DPI_CODIGO", I(5)},
                                              {"VIT_TIPOVENDASITE", I(4)}, {"VIT_IMPR", T("S")}})),
            ItemVenda(kCartao, Com(kArroz, {{"VIT_NumLancto", I(2)}, {"DPI_CODIGO", I(4)}}))});
  Conferir(md->cdsImpressaoObs, {});
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 2 0", "ImprimirDepto  S"}));
  EXPECT_TRUE(MainLog().contains("1.2.1 ImprLancto | Prod = 1,2\r\n"));
}

TEST_F(ImprLanctoTeste, ReprintMarksAllUnprintedOnlyForCounterSalesAndTables) {
  struct Caso {
    const char* tipo;
    const char* controle;
    bool venda;
    std::vector<std::string> marcas;
  };
  const Caso casos[] = {{"1", "20", true, {"N (kind 3)", "N (kind 3)"}},
                        {"2", "30", false, {"N (kind 3)", "N (kind 3)"}},
                        {"6", "40", false, {"S (kind 3)", "N (kind 3)"}},
                        {"1", "500", false, {"S (kind 3)", "N (kind 3)", "N (kind 3)"}}};
  for (const Caso& caso : casos) {
    ASSERT_TRUE(Imprimir(caso.tipo, caso.controle, "1,2", true, caso.venda)) << caso.tipo;
    EXPECT_EQ(Coluna(md->cdsImpressao, "VIT_IMPR"), caso.marcas) << caso.tipo << " " << caso.controle;
  }
}

TEST_F(ImprLanctoTeste, CounterSaleWithoutItsCounterRowReadsZerosAndEmptyText) {
  ASSERT_TRUE(Imprimir("1", "21", "1", false, true));
  EXPECT_EQ(Coluna(md->cdsImpressao, "VBA_CONTROLE"), std::vector<std::string>{"0 (kind 1)"});
  // The random control stays null, which the ticket header reads as blank.
  EXPECT_EQ(Coluna(md->cdsImpressao, "VBA_CTRLALEAT"), std::vector<std::string>{"null"});
  EXPECT_EQ(Coluna(md->cdsImpressao, "OIM_CONTROLE"), std::vector<std::string>{"0 (kind 1)"});
  EXPECT_EQ(Coluna(md->cdsImpressao, "VBA_VIAGEM"), std::vector<std::string>{" (kind 3)"});
  EXPECT_EQ(Coluna(md->cdsImpressao, "VEN_INFADICIONAL"), std::vector<std::string>{" (kind 3)"});
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 1 0", "ImprimirDepto  S"}));
}

TEST_F(ImprLanctoTeste, ItemStatementWithoutRowsIsLoggedAndTheRoadGoesOn) {
  struct Caso {
    const char* tipo;
    const char* controle;
    bool venda;
    const char* linha;
  };
  const Caso casos[] = {
      {"2", "30", false, "1.2.2 ImprLancto [Count: 0] [Mesa: 12] [VME_CONTROLE: 61] [VEN_CONTROLE: 30] [NumLancto: 9,10]"},
      {"1", "20", true, "1.2.2 ImprLancto [Count: 0] [Mesa: 0] [VME_CONTROLE: 0] [VEN_CONTROLE: 20] [NumLancto: 9,10]"},
      {"6", "40", true, "1.2.2 ImprLancto [Count: 0] [Mesa: 0] [VME_CONTROLE: 0] [VEN_CONTROLE: 40] [NumLancto: 9,10]"}};
  for (const Caso& caso : casos) {
    chamadas.clear();
    ASSERT_TRUE(Imprimir(caso.tipo, caso.controle, "9,10", false, caso.venda)) << caso.tipo;
    EXPECT_TRUE(MainLog().contains(QString(caso.linha) + "\r\n")) << caso.linha;
    EXPECT_EQ(md->cdsImpressao.RecordCount(), 0);
    EXPECT_EQ(chamadas.size(), 2);
  }
  EXPECT_TRUE(janela.Memo().isEmpty());
}

TEST_F(ImprLanctoTeste, PreSaleWithoutItemsWritesEP006AndStillSucceeds) {
  ASSERT_TRUE(Imprimir("1", "501", "1"));
  EXPECT_EQ(janela.Aux(), (QStringList{"ImprLancto", "sTipo = 1", "dtsCons.RecordCount = 0",
                                       "EP006 ImprLancto - Erro: Consulta de Itens está zerada.", "Gerou cdsImpressao",
                                       "Gerou cdsImpressaoObs"}));
  EXPECT_EQ(janela.Memo(), QStringList{"Problema na impressão da produção. [EP006]  Erro: Consulta de Itens está zerada.."});
  EXPECT_TRUE(MainLog().contains("EP006 ImprLancto - Erro: Consulta de Itens está zerada.\r\n"));
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 0 0", "ImprimirDepto  N"}));
}

TEST_F(ImprLanctoTeste, PreSaleRowsCarryTheirSaleTypeOnlyWithSeveralConfigurationRows) {
  ASSERT_TRUE(Imprimir("1", "500", "1"));
  EXPECT_EQ(Coluna(md->cdsImpressao, "VIT_TIPOVENDASITE"), (std::vector<std::string>{"null", "null", "null"}));
  ExecutarNoOutro("insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_VALOR) values (1, 'CFG_A', 'S')");
  ASSERT_TRUE(Imprimir("1", "500", "1"));
  EXPECT_EQ(Coluna(md->cdsImpressao, "VIT_TIPOVENDASITE"), (std::vector<std::string>{"null", "null", "null"}));
  ExecutarNoOutro("insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_VALOR) values (1, 'CFG_B', 'S')");
  ASSERT_TRUE(Imprimir("1", "500", "1"));
  EXPECT_EQ(Coluna(md->cdsImpressao, "VIT_TIPOVENDASITE"),
            (std::vector<std::string>{"7 (kind 1)", "7 (kind 1)", "7 (kind 1)"}));
}

TEST_F(ImprLanctoTeste, EveryStatementReadsStoreOneWhateverTheConfiguredStore) {
  md->iLOJ_CODIGO = 2;
  ASSERT_TRUE(Imprimir("1", "20", "1,9", false, true));
  EXPECT_EQ(Coluna(md->cdsImpressao, "VIT_NumLancto"), std::vector<std::string>{"1 (kind 1)"});
  EXPECT_EQ(Coluna(md->cdsImpressao, "PRO_DESCRICAO"), std::vector<std::string>{"CERVEJA (kind 3)"});
}

// ---- Refusals and failures ----------------------------------------------------------------------

TEST_F(ImprLanctoTeste, RefusedRequestsKeepTheTablesOfTheRequestBefore) {
  ASSERT_TRUE(Imprimir("2", "30", "1,2"));
  struct Caso {
    const char* tipo;
    const char* controle;
    const char* itens;
    const char* codigo;
    const char* log;
    const char* tela;
  };
  const Caso casos[] = {
      {"3", "30", "1", "EP005", "EP005 ImprLancto - Erro: Tipo = 3", " Erro: Verifique o tipo do arquivo [3]."},
      {" 1", "30", "1", "EP005", "EP005 ImprLancto - Erro: Tipo =  1", " Erro: Verifique o tipo do arquivo [ 1]."},
      {"2", "0", "1", "EP012", "EP012 ImprLancto - Erro: Controle = 0", " Erro: Verifique o código de Controle[0]."},
      {"2", "abc", "1", "EP012", "EP012 ImprLancto - Erro: Controle = abc", " Erro: Verifique o código de Controle[abc]."},
      {"2", "30", "  ", "EP013", "EP013 ImprLancto - Erro: Arquivo Vazio", " Erro: Arquivo Vazio."},
      {"2", "30", "12,x", "EP013", "EP013 ImprLancto - Erro: Arquivo Vazio", " Erro: Arquivo Vazio."},
      {"2", "30", "1) OR (1=1", "EP013", "EP013 ImprLancto - Erro: Arquivo Vazio", " Erro: Arquivo Vazio."},
      {"2", "30", "1,,2", "EP013", "EP013 ImprLancto - Erro: Arquivo Vazio", " Erro: Arquivo Vazio."},
  };
  for (const Caso& caso : casos) {
    JanelaGravada propria;
    chamadas.clear();
    EXPECT_FALSE(Imprimir(caso.tipo, caso.controle, caso.itens)) << caso.log;
    EXPECT_EQ(propria.Aux(), (QStringList{"ImprLancto", QString("sTipo = ") + caso.tipo, caso.log}));
    EXPECT_EQ(propria.Memo(),
              QStringList{QString("Problema na impressão da produção. [%1] %2.").arg(caso.codigo, caso.tela)});
    EXPECT_TRUE(MainLog().contains(QString(caso.log) + "\r\n")) << caso.log;
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(md->cdsImpressao.RecordCount(), 2) << caso.log;
    EXPECT_EQ(md->cdsImpressaoObs.RecordCount(), 1) << caso.log;
  }
}

TEST(ListaItensImpressao, OnlyDecimalNumbersSeparatedByCommasUpToTheInListLimit) {
  EXPECT_EQ(ListaItensValidada("12"), "12");
  EXPECT_EQ(ListaItensValidada("12, 13 ,14"), "12,13,14");
  for (const char* ruim : {"", "12,", ",12", "12,x", "-1", "+1", "1.5", "1 2", "1;2"}) {
    EXPECT_FALSE(ListaItensValidada(ruim).has_value()) << ruim;
  }
  QStringList numeros;
  for (int i = 1; i <= kMaximoValoresIn; ++i) numeros << QString::number(i);
  EXPECT_TRUE(ListaItensValidada(numeros.join(',')).has_value());
  numeros << "1501";
  EXPECT_FALSE(ListaItensValidada(numeros.join(',')).has_value());
}

TEST_F(ImprLanctoTeste, ExceptionsOfTheLaterStepsAreEP007AndEP008) {
  falhaTrp = true;
  EXPECT_FALSE(Imprimir("2", "30", "1,2"));
  EXPECT_EQ(chamadas, QStringList{"EnviarTRP 2 1"});  // no distribution after a failed queue
  EXPECT_EQ(janela.Memo(), QStringList{"Problema na impressão da produção. [EP007]  Erro: fila recusada."});
  EXPECT_EQ(janela.Aux().last(), "EP007 EnviarTRP - Erro: fila recusada");
  EXPECT_TRUE(MainLog().contains("EP007 EnviarTRP - Erro: fila recusada\r\n"));
  EXPECT_EQ(md->cdsImpressao.RecordCount(), 2);  // the loaded rows stay

  falhaTrp = false;
  falhaDepto = true;
  chamadas.clear();
  JanelaGravada propria;
  EXPECT_FALSE(Imprimir("2", "30", "1,2"));
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 2 1", "ImprimirDepto  N"}));
  EXPECT_EQ(propria.Memo(), QStringList{"Problema na impressão da produção. [EP008]  Erro: depto recusado."});
  EXPECT_EQ(propria.Aux(), (QStringList{"ImprLancto", "sTipo = 2"}));  // EP008 has no trace line
  EXPECT_TRUE(MainLog().contains("EP008 ImprimirDepto - Erro: depto recusado\r\n"));
}

TEST_F(ImprLanctoTeste, FullPoolEndsTheLoadingAsEP009) {
  std::vector<int> tomados;
  for (int i = 0; i < kTamanhoPool; ++i) tomados.push_back(md->CriarTransacao());
  EXPECT_FALSE(Imprimir("2", "30", "1,2"));
  for (int slot : tomados) md->LiberarTransacao(slot);
  EXPECT_EQ(janela.Memo(), QStringList{"Problema na impressão da produção. [EP009]  Erro: Nenhuma transação livre no "
                                       "pool de transações.."});
  EXPECT_TRUE(chamadas.isEmpty());
}

// A statement of the loading that the database refuses ends it as EP009: the request is not taken
// for an empty sale, nothing goes on to the queue or the tickets, and the pool slot is free again.
struct CasoFalha {
  const char* nome;
  const char* tipo;
  const char* controle;
  bool venda;
  const char* data;
  const char* sql;  // what makes one statement of the kind fail
  const char* erro;
};

class FalhaDaCarga : public ImprLanctoTeste, public ::testing::WithParamInterface<CasoFalha> {
 protected:
  QStringList ScriptsExtras() const override {
    QStringList scripts{kSales};
    if (*GetParam().sql) scripts << QString(GetParam().sql);
    return scripts;
  }
};

TEST_P(FalhaDaCarga, EndsAsEP009WithThePoolSlotFree) {
  const CasoFalha& caso = GetParam();
  EXPECT_FALSE(Imprimir(caso.tipo, caso.controle, "1,2", false, caso.venda, caso.data));
  const QString erro = QString::fromUtf8(caso.erro);
  EXPECT_EQ(janela.Memo(), QStringList{"Problema na impressão da produção. [EP009]  Erro: " + erro + "."});
  EXPECT_EQ(janela.Aux().last(), "erro = " + erro);
  EXPECT_TRUE(MainLog().contains("EP009 ImprLancto - Erro: " + erro + "\r\n")) << MainLog().toStdString();
  EXPECT_TRUE(chamadas.isEmpty());
  EXPECT_EQ(SlotsLivres(), kTamanhoPool);
}

const char kConsultaFalhou[] = "Cannot perform this operation on a closed dataset";

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaDaCarga,
    ::testing::Values(
        CasoFalha{"SaleItems", "2", "30", false, "2024/03/05", "alter table VENDAITEM drop VIT_ESPERAPROD;", kConsultaFalhou},
        CasoFalha{"SaleObservations", "6", "40", false, "2024/03/05", "alter table CADOBSERVACAO drop OBS_DESCRICAO;",
                  kConsultaFalhou},
        CasoFalha{"TableHeader", "2", "30", false, "2024/03/05", "alter table VENDAMESA drop VME_AREA;", kConsultaFalhou},
        CasoFalha{"CounterHeader", "1", "20", true, "2024/03/05", "alter table VENDABALCAO drop OIM_CONTROLE;", kConsultaFalhou},
        CasoFalha{"SaleCashDate", "1", "20", true, "2024/13/45", "", kConsultaFalhou},
        CasoFalha{"PreSaleItems", "1", "500", false, "2024/03/05", "alter table PREVENDAITEM drop PVI_COMPOSTOTIPO;",
                  kConsultaFalhou},
        CasoFalha{"PreSaleObservations", "1", "500", false, "2024/03/05",
                  "alter table CADOBSERVACAO drop OBS_DESCRICAO;", kConsultaFalhou},
        CasoFalha{"PreSaleCashDate", "1", "500", false, "2024/02/30", "", "Data do caixa inválida: 2024/02/30"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

namespace {

// The demo installation's sales go through the loading whole: each kind, with its composite and
// combined items in the department of their group's first item.
class ImprLanctoDemo : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {banco_teste::DadosDemo()}; }
  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    md->CriarTabelasMemoria();
  }
  JanelaGravada janela;
};

TEST_F(ImprLanctoDemo, EverySaleOfTheDemoLoads) {
  struct Caso {
    const char* tipo;
    const char* controle;
    const char* itens;
    bool venda;
    int linhas;
    int observacoes;
    QString nomeTipoVenda;
  };
  const Caso casos[] = {{"2", "1001", "1,2,3,4,5,6,7,8,9,10", false, 10, 4, ""},
                        {"6", "1002", "1,2,3,4,5,6,7", true, 7, 1, ""},
                        {"1", "1003", "1,2,3,4,5,6", true, 6, 0, QString::fromUtf8("BALCÃO")},
                        {"1", "2001", "1", false, 6, 1, QString::fromUtf8("PRÉ-VENDA")}};
  for (const Caso& caso : casos) {
    QStringList chamadas;
    TImprLancto imprimir({[&] { chamadas << "EnviarTRP"; },
                          [&](const QString& nome, bool) { chamadas << "ImprimirDepto " + nome; }});
    ASSERT_TRUE(imprimir.Executar(caso.tipo, "2024/03/05", caso.controle, caso.itens, false, caso.venda)) << caso.controle;
    EXPECT_EQ(md->cdsImpressao.RecordCount(), caso.linhas) << caso.controle;
    EXPECT_EQ(md->cdsImpressaoObs.RecordCount(), caso.observacoes) << caso.controle;
    EXPECT_EQ(chamadas, (QStringList{"EnviarTRP", "ImprimirDepto " + caso.nomeTipoVenda})) << caso.controle;
    // Rows of a group share one department; combined and composite rows are there.
    std::map<std::pair<int, int>, std::set<int>> departamentos;
    int combinadas = 0;
    int compostas = 0;
    for (md->cdsImpressao.First(); !md->cdsImpressao.Eof(); md->cdsImpressao.Next()) {
      const int combinado = md->cdsImpressao.FieldByName("VIT_COMBINADO").AsInteger();
      const int composto = md->cdsImpressao.FieldByName("VIT_COMPOSTO").AsInteger();
      combinadas += combinado > 0;
      compostas += composto > 0;
      if (combinado > 0 || composto > 0) {
        departamentos[{combinado, composto}].insert(md->cdsImpressao.FieldByName("DPI_CODIGO").AsInteger());
      }
    }
    EXPECT_GE(combinadas, 2) << caso.controle;
    EXPECT_GE(compostas, 2) << caso.controle;
    for (const auto& [grupo, deptos] : departamentos) EXPECT_EQ(deptos.size(), 1u) << caso.controle;
  }
}

}  // namespace
