/*
 * Turns a department's item list into numbers, and those numbers into the filter that selects its
 * unprinted rows.
 */
#include "printing/tickets/selecao_ticket_producao.h"

#include "data/funcoes/funcoes_texto.h"
#include "platform/conversao_inteiro.h"

QList<int> NumerosDaLista(const QString& Lista) {
  QList<int> numeros;
  for (const QString& parte : Lista.split(u',')) {
    // Pieces that do not read as an int in its full range are skipped: " 4, x,,9" gives [4, 9].
    const auto n = LerInteiro(Aparar(parte), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (n) numeros << static_cast<int>(*n);
  }
  return numeros;
}

QString FiltroTicketProducao(const QList<int>& Numeros) {
  if (Numeros.isEmpty()) return QStringLiteral("VIT_IMPR = 'N' AND VIT_NUMLANCTO = 0");
  QString filtro = QStringLiteral("VIT_IMPR = 'N' AND (");
  for (qsizetype i = 0; i < Numeros.size(); ++i) {
    if (i > 0) filtro += QStringLiteral(" OR ");
    filtro += QStringLiteral(" VIT_NUMLANCTO = ") + QString::number(Numeros[i]);
  }
  return filtro + u')';
}
