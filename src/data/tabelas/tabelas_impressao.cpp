#include "data/tabelas/tabelas_impressao.h"

namespace {

DefinicaoCampo Inteiro(const char* nome, bool obrigatorio = false) { return {nome, TipoCampo::Inteiro, 0, obrigatorio}; }
DefinicaoCampo Pequeno(const char* nome) { return {nome, TipoCampo::InteiroPequeno, 0, false}; }
DefinicaoCampo Real(const char* nome) { return {nome, TipoCampo::Real, 0, false}; }
DefinicaoCampo Dinheiro(const char* nome) { return {nome, TipoCampo::Moeda, 0, false}; }
DefinicaoCampo Data(const char* nome, bool obrigatorio = false) { return {nome, TipoCampo::Data, 0, obrigatorio}; }
DefinicaoCampo Hora(const char* nome) { return {nome, TipoCampo::Hora, 0, false}; }
DefinicaoCampo Texto(const char* nome, int tamanho) { return {nome, TipoCampo::Texto, tamanho, false}; }
DefinicaoCampo Logico(const char* nome) { return {nome, TipoCampo::Logico, 0, false}; }

}  // namespace

const std::vector<DefinicaoCampo>& CamposImpressao() {
  static const std::vector<DefinicaoCampo> campos{
      Pequeno("Tipo"),                       // 1 counter sale or pre-sale, 3 table, 4 card
      Inteiro("VIT_NumLancto"),
      Inteiro("PRO_CODIGO"),
      Inteiro("PNI_NIVEL"),
      Texto("PRO_DESCRICAO", 40),
      Texto("PNI_DESCRICAO", 5),
      Real("VIT_QTDE"),
      Inteiro("DPI_CODIGO"),                 // production department, 0 none
      Inteiro("TRP_CODIGO"),                 // production-screen station
      Dinheiro("VlrUnit"),
      Inteiro("VIT_COMBINADO"),              // combination group, 0 none
      Texto("PRO_UNIDADE", 3),
      Inteiro("PRV_CONTROLE"),
      Texto("VIT_Observacao", 120),
      Pequeno("VIT_QTDCOMBINACAO"),
      Pequeno("VIT_COMPOSTO"),               // composite group, 0 none
      Texto("VIT_COMPOSTOPRINCIPAL", 1),
      Texto("VIT_COMPOSTOTIPO", 1),
      Inteiro("GAR_CODIGO"),
      Pequeno("MES_CODIGO"),
      Inteiro("VME_CONTROLE"),
      Inteiro("VEN_CONTROLE"),
      Texto("MES_AREA", 20),
      Inteiro("PRV_CTRLALEAT"),
      Inteiro("VIT_POSICAOCLI"),
      Data("CAI_DATA"),
      Inteiro("VIT_TIPOVENDASITE"),
      Texto("VIT_CANCELADO", 1),
      Inteiro("LOJ_CODIGO", true),
      Pequeno("VIT_NUMLANCTOPRINCIPAL"),
      Inteiro("COP_CODIGO"),
      Texto("VIT_ESPERAPROD", 1),
      Hora("VIT_HORA"),
      Inteiro("VCA_CONTROLE"),
      Inteiro("CAR_CODIGO"),
      Texto("VEN_INFADICIONAL", 55),
      Texto("VIT_IMPR", 1),                  // "N" not printed yet, "S" printed
      Texto("PRO_IMPRDEPTODESMEMBRARVO", 1),
      Inteiro("VBA_CONTROLE"),
      Inteiro("VBA_CTRLALEAT"),
      Texto("VBA_VIAGEM", 1),
      Inteiro("OIM_CONTROLE"),
      Texto("VEN_NOMECLI", 20),
      Texto("VIT_NOMEINTEGRACAO", 25),
  };
  return campos;
}

const std::vector<DefinicaoCampo>& CamposImpressaoObs() {
  static const std::vector<DefinicaoCampo> campos{
      Inteiro("VIT_NumLancto"),
      Inteiro("OBS_CODIGO"),
      Texto("OBS_DESCRICAO", 120),
  };
  return campos;
}

// The group numbers VIT_COMBINADO and VIT_COMPOSTO are kept as decimal text wide enough for any
// 32-bit number, so that a group number of several digits reads back whole.
const std::vector<DefinicaoCampo>& CamposVendaItemAgrupado() {
  static const std::vector<DefinicaoCampo> campos{
      Pequeno("Tipo"),
      Pequeno("VIT_NUMLANCTO"),              // item number of the group's first item
      Inteiro("PRO_CODIGO"),
      Texto("ProdutoNivel", 50),
      Real("VIT_QTDE"),                      // a merged group: the sum of its items' quantities
      Texto("VIT_OBSERVACAO", 120),
      Logico("ObsPersonalizada"),            // the item has catalogue observations
      Inteiro("DPI_CODIGO"),
      Inteiro("GAR_CODIGO"),
      Inteiro("VIT_NUMLANCTOPRINCIPAL"),
      Texto("PRO_DESCRICAO", 40),
      Texto("PNI_DESCRICAO", 5),
      Texto("VIT_COMPOSTOTIPO", 1),
      Inteiro("VIT_QTDCOMBINACAO"),
      Inteiro("VIT_POSICAOCLI"),
      Texto("VIT_CANCELADO", 1),
      Texto("VIT_COMBINADO", 11),
      Texto("VIT_COMPOSTO", 11),
      Inteiro("PNI_NIVEL"),
      Texto("VIT_COMPOSTOPRINCIPAL", 1),
      Hora("VIT_HORA"),
      Inteiro("VEN_CONTROLE", true),
      Data("CAI_DATA", true),
      Inteiro("LOJ_CODIGO", true),
      Inteiro("VIT_TIPOVENDASITE"),
      Inteiro("COP_CODIGO"),
      Texto("VIT_ESPERAPROD", 1),
      Texto("PRO_IMPRDEPTODESMEMBRARVO", 1),
      Texto("VIT_IMPR", 1),                  // "N" not printed
      Inteiro("PVI_NUMLANCTOPRINCIPAL"),
      Texto("VIT_NUMLANCTOIMPRESSAO", 20),   // the numbers of the group's items joined by ","
      Inteiro("PRV_CONTROLE"),
      Texto("VIT_NOMEINTEGRACAO", 25),
  };
  return campos;
}
