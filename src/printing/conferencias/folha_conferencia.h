#pragma once
// The lines of a pre-bill on an open port, and the blocks both pre-bills print alike: the receipt
// groups, the charge labels with a count and a unit value, the closing messages and the paper end.
#include <QString>
#include <QStringList>

#include "platform/arquivo_porta.h"
#include "platform/moeda.h"
#include "printing/impressoras/cabecalho_rodape.h"
#include "printing/impressoras/impressora.h"

// A document written line by line from line 0: a new line begins with the line end of the one
// before, so the document never ends with a line end.
class FolhaConferencia {
 public:
  // Loja: what the store header and the footer print (read before the port was opened).
  FolhaConferencia(ArquivoPorta& F, const tImpressora& Imp, const TDadosLoja& Loja);
  // The text on a new line.
  void Linha(const QString& Texto);
  // The text right after what the current line already holds.
  void MesmaLinha(const QString& Texto);
  // A new line of the document's width in hyphens.
  void Tracos();
  // A new line with the column header of the item lines.
  void CabecalhoColunas();

  int Largura() const { return largura_; }
  const tImpressora& Impressora() const { return imp_; }
  const TDadosLoja& Loja() const { return loja_; }
  ArquivoPorta& Arquivo() { return F_; }
  int& LinhaAtual() { return linha_; }

 private:
  ArquivoPorta& F_;
  const tImpressora& imp_;
  int largura_;
  TDadosLoja loja_;
  int linha_ = 0;
};

// Texts in a left or right column of Largura characters, cut to it.
QString TextoEsquerda(const QString& Texto, int Largura);
QString TextoDireita(const QString& Texto, int Largura);

// Money and number masks of the pre-bills. Their texts have no blanks at either end, so they go into
// their columns with AlinharTexto(..., u'D', width, false): a wider amount is written whole, never
// cut to its first digits (the line grows instead).
QString F14(Moeda valor);  // "###,###,##0.00"
QString F7(double valor);  // "###0.00"
QString F6(double valor);  // "##0.00"

// A charge label with its count and unit value: Prefixo, the count right-aligned in LarguraQtde
// (cut like any text there), " x " and Total divided by the count with "##0.00" right-aligned in 6.
// A count of 0 divides by 1 and is printed as 0.
QString RotuloPorUnidade(const QString& Prefixo, int Qtde, int LarguraQtde, Moeda Total);

// The receipt groups of the data module's cdsItemAgrupado, from its first row to its end: the
// description (accents made plain when SemAcentos) cut to the width; the indented line of quantity
// (MascaraQtde: the quantity mask read before the port was opened), unit, unit price and subtotal,
// each amount preceded by Simbolo in a column of 10; and, for a group with an automatic discount,
// "Desconto no item: " + SimboloDesconto + " " + the discount.
void ImprimirItensAgrupados(FolhaConferencia& folha, const QString& Simbolo, const QString& SimboloDesconto,
                            bool SemAcentos, const QString& MascaraQtde);

// Each message that is not blank, as stored, on a line of its own; hyphens under them when one was
// printed.
void ImprimirMensagensRodape(FolhaConferencia& folha, const QStringList& Mensagens);

// The end of the paper: on a thermal printer AjusteBobina lines of one blank, the last one "."; on
// any other the store header. Then, when the printer has a cut command, that command and ".".
void ImprimirFimBobina(FolhaConferencia& folha);
