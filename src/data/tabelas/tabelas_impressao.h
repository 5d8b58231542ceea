#pragma once
// The fields of the print road's in-memory tables of the data module, in their order:
// - cdsImpressao: one row per item of the print request being handled (its sale's header values
//   repeated in every row);
// - cdsImpressaoObs: one row per catalogue observation of those items;
// - cdsVendaItemAgrupado: one row per line of a production ticket (the ticket groups), rebuilt by
//   each department distribution.
#include <vector>

#include "data/tabelas/tabela_memoria.h"

const std::vector<DefinicaoCampo>& CamposImpressao();
const std::vector<DefinicaoCampo>& CamposImpressaoObs();
const std::vector<DefinicaoCampo>& CamposVendaItemAgrupado();
