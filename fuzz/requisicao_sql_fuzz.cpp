// A remote-SQL request as the handhelds' service drops it: read, its columns taken, its statement
// unscrambled with a key of the real key's length, its reply line made.
#include <cstdint>
#include <cstdlib>

#include "arquivo_entrada.h"
#include "data/funcoes/funcoes_texto.h"
#include "service/travamento/requisicao_travamento.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const QString caminho = GravarEntrada(QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)), "SQL");
  const auto leitura = LerRequisicao(caminho);
  if (!leitura || leitura->Linhas.isEmpty()) return 0;
  const RequisicaoSQL req = LerRequisicaoSQL(leitura->Linhas.first());
  const QString sql = Descriptografar(req.SQLCriptografado, QStringLiteral("chave-de-teste-23-letra"));
  if (sql.size() != req.SQLCriptografado.size()) std::abort();
  // pocket 2, number 10, result 1, type 3.
  if (LinhaRetornoSQL(req, 1).size() != 20) std::abort();
  return 0;
}
