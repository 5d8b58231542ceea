/*
 * Writes pre-bill documents to a printer port through a FolhaConferencia, which holds the port,
 * the printer, a copy of the store data, the paper width and the current line number.
 * ImprimirFolha opens the port, builds the sheet and hands it to a composing callback. The free
 * helpers each write one block of lines through that sheet. Every line goes out through
 * ImprimirLinha with the sheet's own linha_ counter, so Linha, MesmaLinha and the store header and
 * paper-end writers all share one position.
 */
#include "printing/conferencias/folha_conferencia.h"

#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "platform/regional.h"
#include "printing/hora_impressao.h"
#include "printing/impressoras/cabecalho_rodape.h"
#include "printing/impressoras/funcoes_compartilhadas.h"
#include "printing/impressoras/saida_impressora.h"

namespace {

// The mask of the receipt groups' prices, subtotals and item discounts: "###,##0.00".
QString F2(Moeda valor) { return FormatarNumero(QStringLiteral("###,##0.00"), valor); }

}  // namespace

FolhaConferencia::FolhaConferencia(ArquivoPorta& F, const tImpressora& Imp, const TDadosLoja& Loja)
    : F_(F), imp_(Imp), largura_(LarguraImpressora(Imp)), loja_(Loja) {}

// Asks ImprimirLinha for the line after linha_. This target line is the only difference from
// MesmaLinha.
void FolhaConferencia::Linha(const QString& Texto) { ImprimirLinha(linha_ + 1, 0, linha_, F_, Texto); }

// Targets linha_ itself, so the text is added to the line already started instead of opening a new
// one.
void FolhaConferencia::MesmaLinha(const QString& Texto) { ImprimirLinha(linha_, 0, linha_, F_, Texto); }

// The width comes from LarguraImpressora once, at construction, so a sheet keeps one width for its
// whole document.
void FolhaConferencia::Tracos() { Linha(Replicar(QStringLiteral("-"), largura_)); }

// Only a width of exactly 48 gets the wide header. Every other width gets the narrow one, not only
// 40.
void FolhaConferencia::CabecalhoColunas() {
  Linha(largura_ == 48 ? QStringLiteral("Descricao     Qtde       Vlr. Unit.     Subtotal")
                       : QStringLiteral("Descricao Qtde   Vlr. Unit.     Subtotal"));
}

bool ImprimirFolha(const tImpressora& Imp, const TDadosLoja& Loja,
                   const std::function<void(FolhaConferencia&)>& Compor) {
  ArquivoPorta F;
  if (!AbrirImpressao(F, Imp.Porta, true, Imp.Verificacao)) return false;
  FolhaConferencia folha(F, Imp, Loja);
  Compor(folha);
  F.Fechar();
  return true;
}

void ImprimirLinhasPkt(FolhaConferencia& folha, int Numero, const QString& Meio, const QString& Nome,
                       const QDateTime& Data, const QString& FormatoHora, bool ComHR) {
  // With Numero 7 the number prints as "07". At 40 columns Nome "Joao" fills a column of 8 before
  // the blank and the date.
  folha.Linha("PKT: " + ZerosEsquerda(QString::number(Numero), 2) + Meio + TextoEsquerda(Nome, folha.Larga() ? 15 : 8) +
              " " + FormatarDataHora(ConfiguracaoRegional().FormatoDataCurta, Data));
  // AgoraImpressao is read instead of Data, so this line shows when the sheet is printed. With a
  // format such as hh:mm:ss, left(5) keeps only hours and minutes.
  const QString hora = FormatarDataHora(FormatoHora, AgoraImpressao()).left(5) + " ";
  folha.Linha(ComHR ? "HR: " + hora : hora);
}

QString TextoEsquerda(const QString& Texto, int Largura) { return AlinharTexto(Texto, u'E', Largura, true); }
QString TextoDireita(const QString& Texto, int Largura) { return AlinharTexto(Texto, u'D', Largura, true); }

QString F14(Moeda valor) { return FormatarNumero(QStringLiteral("###,###,##0.00"), valor); }
QString F7(double valor) { return FormatarNumero(QStringLiteral("###0.00"), valor); }
QString F6(double valor) { return FormatarNumero(QStringLiteral("##0.00"), valor); }

QString ValorPorPessoa(const FolhaConferencia& folha, double Valor) {
  return folha.Larga() ? AlinharTexto(F7(Valor), u'D', 7, false) : AlinharTexto(F6(Valor), u'D', 6, false);
}

QString RotuloPorUnidade(const QString& Prefixo, int Qtde, int LarguraQtde, Moeda Total) {
  // The unit value is computed in double from Total. For example, Prefixo "Couvert ", Qtde 4,
  // LarguraQtde 3 and Total 25.00 give "Couvert   4 x   6.25".
  const double unitario = Total.ComoReal() / (Qtde == 0 ? 1 : Qtde);
  return Prefixo + AlinharTexto(QString::number(Qtde), u'D', LarguraQtde, true) + " x " +
         AlinharTexto(F6(unitario), u'D', 6, false);
}

void ImprimirItensAgrupados(FolhaConferencia& folha, const QString& Simbolo, const QString& SimboloDesconto,
                            bool SemAcentos, const QString& MascaraQtde) {
  const int w = folha.Largura();
  // The indent is 3 blanks at 40 columns and 11 at any other width. With amounts that fit, the
  // quantity line is 3+7+1+3+3+10+3+10 = 40 characters, or 48 with the wider indent.
  const QString recuo(w == 40 ? 3 : 11, u' ');
  // Each symbol and its amount together take 10 characters, so with "R$" each amount gets a column
  // of 8.
  const int larguraValor = 10 - static_cast<int>(Simbolo.size());
  TTabelaItemAgrupado& grupos = MD->cdsItemAgrupado;
  // Moves the shared cursor of cdsItemAgrupado, which is left at its end afterwards.
  for (grupos.First(); !grupos.Eof(); grupos.Next()) {
    const TItemAgrupado& g = grupos.Atual();
    folha.Linha((SemAcentos ? RemoverAcentos(g.Descricao) : g.Descricao).left(w));
    // A combined group with QtdeCombinacao 3 prints "1/3" instead of its quantity. A combined
    // group with QtdeCombinacao 0 falls back to the mask.
    const QString qtde = g.Combinado && g.QtdeCombinacao > 0 ? "1/" + QString::number(g.QtdeCombinacao)
                                                              : FormatarNumero(MascaraQtde, g.Qtde);
    folha.Linha(recuo + AlinharTexto(qtde, u'D', 7, false) + " " + TextoEsquerda(g.Unidade, 3) + " x " + Simbolo +
                AlinharTexto(F2(g.VlrUnit), u'D', larguraValor, false) + " = " + Simbolo +
                AlinharTexto(F2(g.Subtotal), u'D', larguraValor, false));
    // Only a discount above zero prints; a zero or negative one is left out.
    if (g.VlrDesctoAuto > Moeda()) folha.Linha("Desconto no item: " + SimboloDesconto + " " + F2(g.VlrDesctoAuto));
  }
}

void ImprimirMensagensRodape(FolhaConferencia& folha, const QStringList& Mensagens) {
  bool impressa = false;
  for (const QString& mensagem : Mensagens) {
    if (EstaVazio(mensagem)) continue;
    folha.Linha(mensagem);
    impressa = true;
  }
  if (impressa) folha.Tracos();
}

void ImprimirFimBobina(FolhaConferencia& folha) {
  const tImpressora& imp = folha.Impressora();
  // Termica must equal "S" exactly; any other value, lowercase included, takes the store-header
  // branch.
  if (imp.Termica == u"S") {
    AvancarBobinaTermica(folha.Arquivo(), folha.LinhaAtual(), imp.AjusteBobina);
  } else {
    ImprimirCabecalhoLoja(folha.Arquivo(), folha.LinhaAtual(), imp, folha.Loja());
  }
  if (!EstaVazio(imp.CMDGuilhotina)) {
    // Written through Linha like any text, so the command starts on a line of its own after the
    // paper end.
    folha.Linha(imp.CMDGuilhotina);
    folha.Linha(QStringLiteral("."));
  }
}
