#pragma once
// The store header and the footer of the receipts, written through ImprimirLinha.
#include "platform/arquivo_porta.h"
#include "printing/impressora.h"

// Expanded print off, the paper feed of a non-thermal printer and, when CFG_CABIMPRIMIRDADOSLOJA is
// on, the store's name and address, the header message and a line of hyphens.
void ImprimirCabecalhoLoja(ArquivoPorta& F, int& Linha, const tImpressora& Imp);

// Expanded print off, a line of hyphens and, when CFG_CABIMPRIMIRDADOSLOJA is on, the two footer
// messages, the company line and the closing hyphens.
void ImprimirRodape(ArquivoPorta& F, int& Linha, const tImpressora& Imp);
