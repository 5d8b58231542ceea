// A lock request as the handhelds' service drops it: read, its columns taken, its reply line made.
#include <cstdint>
#include <cstdlib>

#include "arquivo_entrada.h"
#include "service/travamento/requisicao_travamento.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const QString caminho = GravarEntrada(QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)), "LCK");
  const auto leitura = LerRequisicao(caminho);
  if (!leitura || leitura->Linhas.isEmpty()) return 0;
  const RequisicaoTravamento req = LerRequisicaoTravamento(leitura->Linhas.first());
  TipoDoTravamento(req.Operacao, req.TipoVenda);
  // The handheld reads the reply by its columns: operation 1, pocket 2, number 10, result 1, type 3.
  if (LinhaRetornoTravamento(req, 1).size() != 22) std::abort();
  return 0;
}
