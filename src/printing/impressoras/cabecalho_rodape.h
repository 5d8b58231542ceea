#pragma once
// The store header and the footer of the receipts, written through ImprimirLinha.
#include "platform/arquivo_porta.h"
#include "printing/impressoras/impressora.h"

// CFG_CABIMPRIMIRDADOSLOJA in upper case is "S": the store header and the footer print the store's
// data and messages. Raises the cache's error when the setting is missing; a document reads it
// before its port is opened, so that a missing setting tears no document.
bool DadosDaLojaLigados();

// Expanded print off, the paper feed of a non-thermal printer and, with DadosLoja (the setting
// above), the store's name and address, the header message and a line of hyphens.
void ImprimirCabecalhoLoja(ArquivoPorta& F, int& Linha, const tImpressora& Imp, bool DadosLoja);

// Expanded print off, a line of hyphens and, with DadosLoja, the two footer messages, the company
// line and the closing hyphens.
void ImprimirRodape(ArquivoPorta& F, int& Linha, const tImpressora& Imp, bool DadosLoja);
