#pragma once
// The on-screen line of a print failure: "Problema na impressão da produção. [code] text."
#include <QString>

void GravaLogMemoFalhaImpressao(const QString& codigo, const QString& texto);
