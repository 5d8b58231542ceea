/*
 * Writes a receipt's store header and footer through ImprimirLinha, which advances the shared line
 * counter Linha. The store's data comes from TDadosLoja, read from the data module by
 * LerDadosLoja. Both header and footer begin by switching expanded print off. Each stops after
 * that first part when the store's data is off.
 */
#include "printing/impressoras/cabecalho_rodape.h"

#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "printing/ajuste_configuracao.h"
#include "printing/impressoras/saida_impressora.h"

TDadosLoja LerDadosLoja() {
  TDadosLoja loja;
  loja.Ligados = ValorConfiguracao("CFG_CABIMPRIMIRDADOSLOJA").toUpper() == u"S";
  loja.RazaoSocial = MD->sLOJ_RAZAOSOCIAL;
  loja.Endereco = MD->sLOJ_ENDERECO;
  loja.MensagemCabecalho = MD->sCFG_M1CABECCUP;
  loja.MensagemRodape1 = MD->sCFG_M1RODCUP;
  loja.MensagemRodape2 = MD->sCFG_M2RODCUP;
  loja.EmpresaRodape = MD->sCFG_EMPRESARODCUP;
  return loja;
}

void ImprimirCabecalhoLoja(ArquivoPorta& F, int& Linha, const tImpressora& Imp, const TDadosLoja& Loja) {
  const int w = LarguraImpressora(Imp);
  ImprimirLinha(Linha, 0, Linha, F, Imp.DExpandido);
  // Only a printer whose Termica is not exactly "S" moves ahead to Linha + AjusteBobina, and it
  // does so even when the store's data is off.
  if (Imp.Termica != u"S") ImprimirLinha(Linha + Imp.AjusteBobina, 0, Linha, F, QString());
  if (!Loja.Ligados) return;
  ImprimirLinha(Linha + 1, 0, Linha, F, Centralizar(Loja.RazaoSocial, w));
  ImprimirLinha(Linha + 1, 0, Linha, F, Centralizar(Loja.Endereco, w));
  // The header message gets its own hyphen line above it only when it is not blank, and the
  // closing hyphens print either way.
  if (!EstaVazio(Loja.MensagemCabecalho)) {
    ImprimirLinha(Linha + 1, 0, Linha, F, Replicar(QStringLiteral("-"), w));
    ImprimirLinha(Linha + 1, 0, Linha, F, Centralizar(Loja.MensagemCabecalho, w));
  }
  ImprimirLinha(Linha + 1, 0, Linha, F, Replicar(QStringLiteral("-"), w));
}

void ImprimirRodape(ArquivoPorta& F, int& Linha, const tImpressora& Imp, const TDadosLoja& Loja) {
  const int w = LarguraImpressora(Imp);
  const QString tracos = Replicar(QStringLiteral("-"), w);
  ImprimirLinha(Linha, 0, Linha, F, Imp.DExpandido);
  ImprimirLinha(Linha + 1, 0, Linha, F, tracos);
  if (!Loja.Ligados) return;
  // Each footer message is left-aligned to the printer's width and skipped when blank. One hyphen
  // line follows when either message was printed.
  for (const QString& mensagem : {Loja.MensagemRodape1, Loja.MensagemRodape2}) {
    if (!EstaVazio(mensagem)) ImprimirLinha(Linha + 1, 0, Linha, F, AlinharTexto(mensagem, u'E', w, true));
  }
  if (!EstaVazio(Loja.MensagemRodape1) || !EstaVazio(Loja.MensagemRodape2))
    ImprimirLinha(Linha + 1, 0, Linha, F, tracos);
  // The company line prints even when it is blank, centred at the printer's width (40 for
  // TipoColuna 1, else 48).
  ImprimirLinha(Linha + 1, 0, Linha, F, Centralizar(Loja.EmpresaRodape, w));
  ImprimirLinha(Linha + 1, 0, Linha, F, tracos);
}
