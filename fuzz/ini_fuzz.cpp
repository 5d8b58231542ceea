// The INI files the program reads at its start (Quorin.Ini, the terminal's PDVQuorin.INI) and the
// keys it asks of them.
#include <cstdint>

#include "arquivo_entrada.h"
#include "data/funcoes/funcoes_arquivo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const QString caminho = GravarEntrada(QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)), "INI");
  for (const char* chave : {"Servidor", "LojaPadrao", "NumPDV"}) {
    LerIni(caminho, QStringLiteral("Configuracoes"), QString::fromLatin1(chave), QStringLiteral("0"));
  }
  return 0;
}
