#include "printing/falha_impressao.h"

#include "data/funcoes/funcoes_log.h"
#include "data/janelas.h"

void GravaLogMemoFalhaImpressao(const QString& codigo, const QString& texto) {
  GravaLogMemo(QStringLiteral("Problema na impressão da produção. [%1] %2.").arg(codigo, texto));
}

void RegistrarFalhaImpressao(const QString& codigo, const QString& linhaLog, const QString& textoTela,
                             const std::optional<QString>& linhaTraco) {
  GravarLog(linhaLog);
  GravaLogMemoFalhaImpressao(codigo, textoTela);
  if (linhaTraco) GravaLogAux(*linhaTraco);
}

void RegistrarFalhaImprimirDepto(const QString& mensagem) {
  RegistrarFalhaImpressao(QStringLiteral("EP008"), "EP008 ImprimirDepto - Erro: " + mensagem, " Erro: " + mensagem,
                          std::nullopt);
}

void RegistrarFalhaTicketProducao(const QString& mensagem) {
  GravarLog("[ER008] ImprimeItensPorDepto - Exception: " + mensagem);
  GravaLogMemoFalhaImpressao(QStringLiteral("ER008"), mensagem);
}
