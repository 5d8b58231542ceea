#pragma once
// The header of a production ticket, 24 columns wide (the tickets print in expanded characters):
// department title, the order's information and customer, its identification in bold, date and
// time, waiter, the item columns' heading and the take-away banner; or, when the waiter changes
// within a ticket, a short waiter section.
#include <QString>

#include "data/tabelas/cache_configuracoes.h"
#include "platform/arquivo_porta.h"
#include "printing/impressoras/impressora.h"

// The settings the header prints by, read before the ticket's port is opened: a configuration
// refresh while the ticket waits on its printer changes none of its headers.
struct TAjustesCabecalhoProducao {
  // A copy of the configuration cache: CFG_MOBITRABFINAPAPAFILA, CFG_MESAREAEXPANDIDA,
  // CFG_CARPEGARINF, CFG_CARINFLEGENDA and CFG_BALVIAGEM are read from it, each only where the
  // header needs it, so that a missing key fails the headers that read it and no other.
  CacheConfiguracoes Configuracoes;
  bool MesArea = false;         // bCFG_MESAREA
  bool PosicaoCliente = false;  // bCFG_MESPOSICAOCLI
};

// Reads the above from the data module.
TAjustesCabecalhoProducao LerAjustesCabecalhoProducao();

// Writes the header to F from the line after iLinhaAtual (the expanded-on command first, on the
// current line), reading the order from the current row of MD->cdsImpressao and the settings from
// Ajustes. sLinhaFinal is
// emptied and then set to the line the ticket's tail prints for an order with a print control
// number above 0; a waiter section (bSecaoGarcom) leaves it as it is and prints only a blank line,
// the waiter, the heading and the banner. bVenda is the request's sale flag, bTotem the mark of an
// order of the self-service kiosk. Write errors and refused look-ups raise to the caller.
void ImprimirCabecalhoProducao(const QString& sTitulo, ArquivoPorta& F, int& iLinhaAtual, const tImpressora& Imp,
                               QString& sLinhaFinal, int GAR_CODIGO, bool bSecaoGarcom, int iControleImpressao,
                               bool bVenda, bool bTotem, const TAjustesCabecalhoProducao& Ajustes);
