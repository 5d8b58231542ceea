#pragma once
// The log category of the lines the request-folder threads write as a pass starts and ends.
#include <QString>

inline const QString kCategoriaThreads = QStringLiteral("ThreadExecArquivo");
