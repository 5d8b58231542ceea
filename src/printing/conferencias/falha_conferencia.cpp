/*
 * Builds the two refusal texts of a pre-bill and writes a failure under code EP011 to both the
 * main log and the on-screen failures. Both places get the same text, with the routine name in
 * front of the message.
 */
#include "printing/conferencias/falha_conferencia.h"

#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "printing/falha_impressao.h"

void GravarFalhaConferencia(const QString& Rotina, const QString& Mensagem) {
  const QString texto = Rotina + "() | " + Mensagem;
  GravarLog(texto);
  GravaLogMemoFalhaImpressao(FalhaImpressao::EP011, texto);
}

QString FalhaTipoVendaSemConferencia(int TipoVenda, const QString& Venda) {
  return "Tipo de venda " + QString::number(TipoVenda) + " sem conferência (venda " + Venda + ")";
}

QString FalhaSemImpressora(std::int16_t Relatorio, bool NemMestra) {
  // The terminal number is read from the data module's iPDV_CODIGO when the text is built. It does
  // not come from the printer or the report.
  return "Nenhuma impressora para o relatório " + QString::number(Relatorio) + " no PDV " +
         QString::number(MD->iPDV_CODIGO) + (NemMestra ? " nem impressora mestra" : "");
}
