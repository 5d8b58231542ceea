#pragma once
// The printer of a report on this terminal and the configured master (contingency) printer.
#include <cstdint>

#include "printing/impressoras/impressora.h"

// Report codes of the receipt printers.
constexpr std::int16_t kRelatorioBalcao = 1;
constexpr std::int16_t kRelatorioDelivery = 4;
constexpr std::int16_t kRelatorioMesa = 8;
constexpr std::int16_t kRelatorioCartao = 14;

// The receipt report of a sale type (VEN_TIPOVENDA): 1 counter, 2 delivery, 3 table, 4 card; 0 for
// any other type.
std::int16_t RelatorioDoTipoVenda(int TipoVenda);

// Fills the record for the printer assigned to report `Relatorio` on this terminal (no assigned
// printer: empty Porta and ImpressoraSelecionada false). Gaveta is not touched. Raises the
// conversion error of ConverterComandos for a stored command that does not decode, and the dataset
// error when the look-up query failed.
void CarregarImpressora(std::int16_t Relatorio, tImpressora& Imp);

// Fills the record for the configured master printer (CFG_IMPRMESTPORTA, CFG_IMPRMESTMODELO); true
// when its printer row for this terminal was found exactly once, else the record is unchanged.
// Logs "Sem porta definida." when the record's port is blank afterwards.
bool CarregarImpressoraMestre(tImpressora& Imp);
