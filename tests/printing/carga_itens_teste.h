/*
 * Test base for the item loading of print requests. Each test runs TImprLancto on the sales in
 * kSales, with store 1 set and the memory tables created. The two steps passed to it do not print:
 * each appends a line to chamadas in call order and throws an Excecao while its fail flag is set.
 * Conferir and Coluna then read the memory tables it filled, so a test checks both the call
 * sequence and the table contents.
 */
#pragma once
// The item loading of a print request driven through the road entry: the sales of every kind in
// rows written here, the later steps recorded in order (and made to fail on request), and the
// request item tables compared field by field.
#include <map>

#include "data/excecao.h"
#include "printing/impr_lancto.h"
#include "support/janela_gravada.h"
#include "support/md_global_teste.h"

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

// The variant index is appended so that equal text of different kinds still differs: an integer 2
// and a double 2 give the same text but different kind numbers. A monostate value gives "null", so
// an expected null only matches a stored null.
inline std::string Texto(const Valor& v) {
  if (std::holds_alternative<std::monostate>(v)) return "null";
  return Campo({}, v).AsString().toStdString() + " (kind " + std::to_string(v.index()) + ")";
}

// Base fixture for the print road tests; chamadas and the two fail flags start empty and false for
// each test, since gtest builds a new fixture per test.
class ImprLanctoTeste : public MDGlobalTeste {
 protected:
  // kSales is handed to the base fixture as its extra script, so every test of this fixture starts
  // with those rows.
  QStringList ScriptsExtras() const override { return {kSales}; }

  // The base SetUp runs first because md is only used after it; store 1 is set before the memory
  // tables are created, and only store 1's rows are meant to be read by the requests.
  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    md->CriarTabelasMemoria();
  }

  // The transmission step records the row counts of cdsImpressao and cdsImpressaoObs as they stand
  // when it is called, e.g. "EnviarTRP 3 2" for three item rows and two observation rows. The
  // department step records the department name and S or N for the venda flag. Each entry is
  // appended before its flag is checked, so a failing step still leaves its line in chamadas.
  TEtapasImprLancto Etapas() {
    return {[this] {
              chamadas << QString("EnviarTRP %1 %2").arg(md->cdsImpressao.RecordCount()).arg(md->cdsImpressaoObs.RecordCount());
              if (falhaTrp) throw Excecao("fila recusada");
            },
            [this](const QString& nome, bool venda) {
              chamadas << QString("ImprimirDepto %1 %2").arg(nome, venda ? "S" : "N");
              if (falhaDepto) throw Excecao("depto recusado");
              // A default ResultadoProducao is all the department step returns on success.
              return ResultadoProducao{};
            }};
  }

  // A new TImprLancto is built on each call with fresh steps, so nothing carries over between
  // calls except the tables and chamadas. The default date is written in year/month/day form; the
  // result is only whether the request ended up printed.
  bool Imprimir(const QString& tipo, const QString& controle, const QString& itens, bool reimpressao = false,
                bool venda = false, const QString& data = "2024/03/05") {
    return TImprLancto(Etapas()).Executar(tipo, data, controle, itens, reimpressao, venda).Impressa();
  }

  // Each stored row of the table, in the order stored, compared field by field with the expected
  // rows (which must name every field).
  void Conferir(TTabelaMemoria& tabela, const std::vector<Linha>& esperadas) {
    // A filter or an index would change which rows are visited or their order, so the stored order
    // is only seen without either.
    ASSERT_FALSE(tabela.Filtered());
    ASSERT_EQ(tabela.IndexFieldNames(), "");
    // Counting first keeps the loop from reading past the last row and fails early on a missing or
    // extra row.
    ASSERT_EQ(tabela.RecordCount(), static_cast<int>(esperadas.size()));
    tabela.First();
    for (size_t i = 0; i < esperadas.size(); ++i, tabela.Next()) {
      // Equal sizes plus a successful find for each field mean the expected row names exactly the
      // table's fields, no more and no fewer.
      ASSERT_EQ(esperadas[i].size(), tabela.Campos().size()) << "row " << i + 1;
      for (const DefinicaoCampo& c : tabela.Campos()) {
        const auto esperado = esperadas[i].find(c.nome);
        ASSERT_NE(esperado, esperadas[i].end()) << c.nome.toStdString();
        // EXPECT rather than ASSERT here, so all mismatching fields of a row are reported, not
        // just the first.
        EXPECT_EQ(Texto(tabela.FieldByName(c.nome).Dado()), Texto(esperado->second))
            << "row " << i + 1 << ", field " << c.nome.toStdString();
      }
    }
  }

  // One field of every row, in the order stored.
  std::vector<std::string> Coluna(TTabelaMemoria& tabela, const QString& campo) {
    std::vector<std::string> valores;
    // An empty table gives an empty vector; the cursor is left at Eof.
    for (tabela.First(); !tabela.Eof(); tabela.Next()) valores.push_back(Texto(tabela.FieldByName(campo).Dado()));
    return valores;
  }

  JanelaGravada janela;
  // Holds the lines the two steps append, in the order the steps were called.
  QStringList chamadas;
  // While set, the transmission step throws after recording its call.
  bool falhaTrp = false;
  // While set, the department step throws after recording its call.
  bool falhaDepto = false;
};
