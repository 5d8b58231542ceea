/*
 * Reads a configuration field by name from the data module's cache as text.
 */
#include "printing/ajuste_configuracao.h"

#include "data/modulo/md.h"

QString ValorConfiguracao(const char* Chave) {
  return MD->cdsConfiguracoes.FieldByName(QString::fromLatin1(Chave)).AsString();
}
