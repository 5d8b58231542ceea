#pragma once
// Fills a data module's configuration cache with text settings, as the configuration load would.
#include <QString>
#include <utility>
#include <vector>

#include "data/modulo/md.h"

namespace configuracao_teste {

inline void Definir(TMD& md, const std::vector<std::pair<QString, QString>>& chaves) {
  md.cdsConfiguracoes.Fechar();
  for (const auto& [chave, valor] : chaves) md.cdsConfiguracoes.DefinirCampo(chave, CacheConfiguracoes::Tipo::Texto, 0);
  md.cdsConfiguracoes.Abrir();
  for (const auto& [chave, valor] : chaves) md.cdsConfiguracoes.AtribuirTexto(chave, valor);
}

}  // namespace configuracao_teste
