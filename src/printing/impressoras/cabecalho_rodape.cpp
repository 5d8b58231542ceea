#include "printing/impressoras/cabecalho_rodape.h"

#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "printing/ajuste_configuracao.h"
#include "printing/impressoras/saida_impressora.h"

bool DadosDaLojaLigados() { return ValorConfiguracao("CFG_CABIMPRIMIRDADOSLOJA").toUpper() == u"S"; }

void ImprimirCabecalhoLoja(ArquivoPorta& F, int& Linha, const tImpressora& Imp, bool DadosLoja) {
  const int w = LarguraImpressora(Imp);
  ImprimirLinha(Linha, 0, Linha, F, Imp.DExpandido);
  if (Imp.Termica != u"S") ImprimirLinha(Linha + Imp.AjusteBobina, 0, Linha, F, QString());
  if (!DadosLoja) return;
  ImprimirLinha(Linha + 1, 0, Linha, F, Centralizar(MD->sLOJ_RAZAOSOCIAL, w));
  ImprimirLinha(Linha + 1, 0, Linha, F, Centralizar(MD->sLOJ_ENDERECO, w));
  if (!EstaVazio(MD->sCFG_M1CABECCUP)) {
    ImprimirLinha(Linha + 1, 0, Linha, F, Replicar(QStringLiteral("-"), w));
    ImprimirLinha(Linha + 1, 0, Linha, F, Centralizar(MD->sCFG_M1CABECCUP, w));
  }
  ImprimirLinha(Linha + 1, 0, Linha, F, Replicar(QStringLiteral("-"), w));
}

void ImprimirRodape(ArquivoPorta& F, int& Linha, const tImpressora& Imp, bool DadosLoja) {
  const int w = LarguraImpressora(Imp);
  const QString tracos = Replicar(QStringLiteral("-"), w);
  ImprimirLinha(Linha, 0, Linha, F, Imp.DExpandido);
  ImprimirLinha(Linha + 1, 0, Linha, F, tracos);
  if (!DadosLoja) return;
  for (const QString& mensagem : {MD->sCFG_M1RODCUP, MD->sCFG_M2RODCUP}) {
    if (!EstaVazio(mensagem)) ImprimirLinha(Linha + 1, 0, Linha, F, AlinharTexto(mensagem, u'E', w, true));
  }
  if (!EstaVazio(MD->sCFG_M1RODCUP) || !EstaVazio(MD->sCFG_M2RODCUP)) ImprimirLinha(Linha + 1, 0, Linha, F, tracos);
  ImprimirLinha(Linha + 1, 0, Linha, F, Centralizar(MD->sCFG_EMPRESARODCUP, w));
  ImprimirLinha(Linha + 1, 0, Linha, F, tracos);
}
