// A print request as the point of sale drops it: its text, its fields, what the print road is handed.
#include <cstdint>
#include <cstdlib>

#include "service/impressao/requisicao_impressao.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const QString texto =
      TextoRequisicaoImpressao(QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)));
  const QStringList campos = CamposRequisicaoImpressao(texto);
  if (campos.isEmpty()) std::abort();
  const RequisicaoImpressao req = LerRequisicaoImpressao(campos);
  // The control number goes into statements as a number: it reads back as the same number.
  bool numero = false;
  if (QString::number(req.Controle.toInt(&numero)) != req.Controle || !numero) std::abort();
  // The item list loses one trailing comma at most.
  const QString itens = PegarCampo(campos, 3);
  if (req.Producao() && req.Itens != itens && req.Itens + u',' != itens) std::abort();
  if (!req.Producao() && !req.Itens.isEmpty()) std::abort();
  return 0;
}
