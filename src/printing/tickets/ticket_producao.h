#pragma once
// The production ticket of one department slot: the slot's unprinted ticket group rows printed on the
// department's printer (or the master printer when the department's is not ready), and the items of
// a single ticket marked printed.
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "printing/tickets/cupom_producao.h"
#include "printing/tickets/linha_grupo_producao.h"

// The steps of the header and its look-ups the ticket uses.
struct TEtapasTicketProducao {
  CabecalhoProducao Cabecalho;
  std::function<int(int)> PdvPorTipoVenda;          // sale type -> terminal
  std::function<QString(int)> DescricaoComposicao;  // COP_CODIGO -> production text
  std::function<QStringList(int)> Observacoes;      // item number -> catalogue observations
};

// The ticket's settings: the configuration cache's CFG_ENVIITEMESPEPROD and CFG_COMPIMPRLINHAPRODUCAO
// (raises the cache's error when one is missing), the data module's fields, the quantity mask and the
// header's settings; read before the ticket's port is opened.
TAjustesCupomProducao LerAjustesCupomProducao();

// The ticket of the department Departamento for its rows Linhas, in printing order. Nothing happens
// for no row. The terminal, the department's printer and the master printer are looked up first;
// their errors leave to the caller before anything is printed. A printer that cannot be reached (no
// port defined for the department on the terminal, a port that does not open, an error while
// writing) reports the slot failed. The result's ItensImpressos holds the items of the department's
// own printed rows (not the copies a control department prints). A printed single ticket has its
// items marked printed (CaixaImpressao, VendaImpressao: the sale of the request); a marking that
// raises writes its EP008 lines and reports the slot failed, its items still counted as printed.
// Per-item tickets are not marked here.
ResultadoTicketProducao ImprimirTicketDepartamento(const QString& Departamento,
                                                   const std::vector<TLinhaGrupoProducao>& Linhas,
                                                   int ControleImpressao, const QString& NomeTipoVenda, bool Venda,
                                                   const QDate& CaixaImpressao, int VendaImpressao,
                                                   const TAjustesCupomProducao& Ajustes,
                                                   const TEtapasTicketProducao& Etapas);
