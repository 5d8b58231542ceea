#include "service/estrada_impressao.h"

#include "data/funcoes_log.h"
#include "printing/conferencia_cartao.h"
#include "printing/conferencia_mesa.h"

// Production tickets are not printed by this build yet: the request is kept as ".err" with its
// EP010 line, to be dropped again once they are.
bool EstradaImpressao::ImprLancto(const QString&, const QString&, const QString&, const QString&, bool, bool) {
  GravarLog(QStringLiteral("ImprLancto | a impressão de produção não está disponível nesta versão"));
  return false;
}

bool EstradaImpressao::ImprimirConferenciaMesa(const QString& Data, int VEN_CONTROLE, qint16 Pocket, qint16 Garcom,
                                               qint16 Pessoas) {
  return ::ImprimirConferenciaMesa(Data, VEN_CONTROLE, Pocket, Garcom, Pessoas);
}

bool EstradaImpressao::ImprimirConferenciaCartao(const QString& Data, const QString& Cartao, qint16 PDV,
                                                 qint16 NaoUsado) {
  return ::ImprimirConferenciaCartao(Data, Cartao, PDV, NaoUsado);
}
