#pragma once
// The record that a report was issued for a sale: one VENDARELEMISSAO row per sale and report,
// stamped with the time of the latest emission.
#include <QtGlobal>

// Writes the row of the sale VEN_CONTROLE of the store iLOJ_CODIGO and the cash date dCAI_DATA in a
// pooled transaction of its own, committed at once. A database error is logged by the data module;
// any other error goes to the main log as "RegistrarImpressaoRelatorio | Não foi possível registrar a
// emissão do relatório de código <code>. Erro: <message>". Nothing is let out: the printed report
// stands.
void RegistrarImpressaoRelatorio(qint16 Relatorio, int VEN_CONTROLE);
