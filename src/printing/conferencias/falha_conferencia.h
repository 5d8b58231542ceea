#pragma once
// How a pre-bill that cannot be printed says so: one main-log line "<routine>() | <message>" and the
// same text as an on-screen print failure ("Problema na impressão da produção. [EP011] ...").
#include <QString>
#include <cstdint>

#include "data/excecao.h"  // MensagemDoErro: the text of an error caught at the edge of a pre-bill

void GravarFalhaConferencia(const QString& Rotina, const QString& Mensagem);

// The reasons a pre-bill is refused before anything is printed: a sale type without a receipt
// report, "Tipo de venda <type> sem conferência (venda <Venda>)"; no printer for the report on this
// terminal, "Nenhuma impressora para o relatório <report> no PDV <terminal>", followed by
// " nem impressora mestra" when NemMestra (a master printer was asked for and did not take it).
QString FalhaTipoVendaSemConferencia(int TipoVenda, const QString& Venda);
QString FalhaSemImpressora(std::int16_t Relatorio, bool NemMestra);
