#pragma once
// The lines of a pre-bill on an open port, and what both pre-bills do alike: the opening of the
// port, the PKT and time lines, the receipt groups, the charge labels with a count and a unit value,
// the closing messages and the paper end.
#include <functional>

#include <QDateTime>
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
  bool Larga() const { return largura_ == 48; }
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

// Opens the port of Imp (AbrirImpressao, repeated, with the printer's Verificacao), has Compor write
// the document on a sheet of it and closes the port. False when the port did not open (AbrirImpressao
// has written its own lines) and nothing was composed; the errors of Compor and of the port pass
// out, the port closed.
bool ImprimirFolha(const tImpressora& Imp, const TDadosLoja& Loja,
                   const std::function<void(FolhaConferencia&)>& Compor);

// The PKT line and the time line: "PKT: " and Numero left-padded with "0" to 2 digits, Meio, Nome in a
// left column of 8 (15 at 48 columns), a blank and Data in the short date format; then the time of
// printing in FormatoHora cut to its first 5 characters and a blank, with "HR: " in front when ComHR.
void ImprimirLinhasPkt(FolhaConferencia& folha, int Numero, const QString& Meio, const QString& Nome,
                       const QDateTime& Data, const QString& FormatoHora, bool ComHR);

// Texts in a left or right column of Largura characters, cut to it.
QString TextoEsquerda(const QString& Texto, int Largura);
QString TextoDireita(const QString& Texto, int Largura);

// Money and number masks of the pre-bills. Their texts have no blanks at either end, so they go into
// their columns with AlinharTexto(..., u'D', width, false): a wider amount is written whole, never
// cut to its first digits (the line grows instead).
QString F14(Moeda valor);  // "###,###,##0.00"
QString F7(double valor);  // "###0.00"
QString F6(double valor);  // "##0.00"
// The amount per person: F7 right-aligned in 7 at 48 columns, F6 in 6 at 40.
QString ValorPorPessoa(const FolhaConferencia& folha, double Valor);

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
