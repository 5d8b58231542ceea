/*
 * Writes a pre-bill failure as one text to the main log and, under code EP011, to the on-screen
 * failures. It also reads an exception's what() text as UTF-8.
 */
#include "printing/falha_conferencia.h"

#include "data/funcoes_log.h"
#include "printing/falha_impressao.h"

void GravarFalhaConferencia(const QString& Rotina, const QString& Mensagem) {
  const QString texto = Rotina + "() | " + Mensagem;
  GravarLog(texto);
  GravaLogMemoFalhaImpressao(QStringLiteral("EP011"), texto);
}

QString MensagemDoErro(const std::exception& erro) { return QString::fromUtf8(erro.what()); }
