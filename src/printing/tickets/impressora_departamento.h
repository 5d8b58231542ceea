#pragma once
// The printer of a production department on the sale's terminal: its settings and the department's
// ticket settings, and the master printer that stands in for it when it is not ready.
#include <QString>
#include <functional>

#include "printing/impressoras/impressora.h"
#include "printing/tickets/linha_grupo_producao.h"

struct TImpressoraDepartamento {
  tImpressora Imp;             // the department printer's settings; Porta may be the master's
  QString Prefixo;             // AExpandido when ExpandLinha is "S", else empty: every ticket line begins with it
  QString Titulo;              // DPI_DESCRICAO
  int Beeps = 0;               // DPI_QTDEBEEP
  bool PorItem = false;        // DPI_IMPPRODINDIVIDUAL "S": one ticket per item
  QString PortaDepartamento;   // the department printer's own port
};

// The terminal whose printers print the ticket: for a sale (Venda) the terminal stored on the
// first row's sale in store 1 (0 without a row); else PdvPorTipoVenda of the row's sale type.
int TerminalImpressoraProducao(const TLinhaGrupoProducao& Primeira, bool Venda,
                               const std::function<int(int)>& PdvPorTipoVenda);

// The department's printer for the terminal (no printer row reads empty texts and zeros). Raises the
// conversion error of a command that does not decode and the dataset error of a failed look-up.
TImpressoraDepartamento CarregarImpressoraDepartamento(const QString& Departamento, int Terminal);

// Porta becomes PortaOuImpressoraMestre of it (printing/impressoras/check_impressora.h): with CFG_TRABIMPRMESTRA
// "S" and the printer of Porta not ready, the master printer's port when it is found and not blank;
// the department's other settings stay. An empty Porta afterwards is the department's port again.
// Raises the cache's error when the setting is missing.
void AplicarImpressoraMestre(TImpressoraDepartamento& Impressora);
