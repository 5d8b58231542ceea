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
// their errors leave to the caller before anything is printed. No port defined for the department
// on the terminal (EP999 "Nenhuma impressora definida ...") reports the slot failed for good; a
// port that does not open or stops taking bytes, or a claim that meets a held row, report it
// failed and waiting (Aguarda, cupom_producao.h). The result's ItensImpressos holds the items of the
// department's own printed rows (not the copies a control department prints). Each ticket (the
// single one, or each per-item ticket) claims the marks of its department's own rows once its port
// is open (CaixaImpressao, VendaImpressao: the sale of the request) and commits them once it
// printed; a claim the server refuses writes its EP008 lines and reports the slot failed with
// nothing of that ticket printed or marked (marcacao_impressos.h).
ResultadoTicketProducao ImprimirTicketDepartamento(const QString& Departamento,
                                                   const std::vector<TLinhaGrupoProducao>& Linhas,
                                                   int ControleImpressao, const QString& NomeTipoVenda, bool Venda,
                                                   const QDate& CaixaImpressao, int VendaImpressao,
                                                   const TAjustesCupomProducao& Ajustes,
                                                   const TEtapasTicketProducao& Etapas);
