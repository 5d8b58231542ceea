#pragma once
// A setting of the configuration cache as the print road reads it.
#include <QString>

// The text of the field Chave of the data module's configuration cache (cdsConfiguracoes). Raises
// the cache's error when the field is missing.
QString ValorConfiguracao(const char* Chave);
