#pragma once
// The store header and the footer of the receipts, written through ImprimirLinha.
#include <QString>

#include "platform/arquivo_porta.h"
#include "printing/impressoras/impressora.h"

// What the store header and the footer print, read by a document before its port is opened: a
// configuration refresh while the document waits on its printer changes none of its lines.
struct TDadosLoja {
  bool Ligados = false;        // CFG_CABIMPRIMIRDADOSLOJA in upper case is "S": the store's data is printed
  QString RazaoSocial;         // sLOJ_RAZAOSOCIAL
  QString Endereco;            // sLOJ_ENDERECO
  QString MensagemCabecalho;   // sCFG_M1CABECCUP
  QString MensagemRodape1;     // sCFG_M1RODCUP
  QString MensagemRodape2;     // sCFG_M2RODCUP
  QString EmpresaRodape;       // sCFG_EMPRESARODCUP
};

// Reads the above from the data module. Raises the cache's error when CFG_CABIMPRIMIRDADOSLOJA is
// missing, so that a missing setting fails the document before anything is printed.
TDadosLoja LerDadosLoja();

// Expanded print off, the paper feed of a non-thermal printer and, when the store's data is on, the
// store's name and address, the header message and a line of hyphens.
void ImprimirCabecalhoLoja(ArquivoPorta& F, int& Linha, const tImpressora& Imp, const TDadosLoja& Loja);

// Expanded print off, a line of hyphens and, when the store's data is on, the two footer messages,
// the company line and the closing hyphens.
void ImprimirRodape(ArquivoPorta& F, int& Linha, const tImpressora& Imp, const TDadosLoja& Loja);
