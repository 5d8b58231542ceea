#include "printing/falha_impressao.h"

#include "data/janelas.h"

void GravaLogMemoFalhaImpressao(const QString& codigo, const QString& texto) {
  GravaLogMemo(QStringLiteral("Problema na impressão da produção. [%1] %2.").arg(codigo, texto));
}
