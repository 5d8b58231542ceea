/*
 * Cleans ticket text and wraps it: indentation by nesting always, cutting at 24 columns only in
 * expanded print.
 */
#include "printing/tickets/quebrar_descricao.h"

#include <algorithm>

#include "data/funcoes/funcoes_texto.h"
#include "platform/win1252.h"

QString LimparTextoTicket(const QString& texto) {
  return DeAnsi(RemoverCaracteresEspeciais(ParaAnsi(texto), true, true));
}

DescricaoQuebrada QuebrarDescricao(const QString& Texto, int Recuo, int Profundidade, bool Expandido) {
  DescricaoQuebrada d;
  d.Texto = QString(2 * std::max(Profundidade, 0), u' ') + LimparTextoTicket(Texto);
  if (!Expandido || d.Texto.size() <= kColunasTicketProducao) return d;
  QString resto = Aparar(d.Texto.mid(kColunasTicketProducao));
  d.Texto.truncate(kColunasTicketProducao);
  // With Recuo 2 and depth 1 the indent is 8 blanks, leaving 16 characters of text on each
  // continuation line.
  const int recuo = std::clamp(4 + Recuo + 2 * Profundidade, 0, kColunasTicketProducao - 1);
  while (!resto.isEmpty()) {
    resto = QString(recuo, u' ') + resto;
    d.Continuacao << resto.left(kColunasTicketProducao);
    // The rest is trimmed at each cut so leading blanks are not carried onto the next line.
    resto = resto.size() > kColunasTicketProducao ? Aparar(resto.mid(kColunasTicketProducao)) : QString();
  }
  return d;
}
