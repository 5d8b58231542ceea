/*
 * Turns a yyyy/mm/dd cash date into a QDateTime at 00:00. It reorders the text into day, month and
 * year joined with the regional date separator and lets the regional parser read it.
 */
#include "printing/data_caixa.h"

#include <QRegularExpression>

#include "data/excecao.h"
#include "platform/regional.h"

namespace {

[[noreturn]] void Invalida(const QString& Data) { throw Excecao("Data do caixa inválida: " + Data); }

}  // namespace

QDateTime DataCaixa(const QString& Data) {
  const TConfiguracaoRegional& regional = ConfiguracaoRegional();
  const QString sep(regional.SeparadorData);
  QDate data;
  if (!regional.LerData(Data.mid(8, 2) + sep + Data.mid(5, 2) + sep + Data.left(4), data)) Invalida(Data);
  return QDateTime(data, QTime(0, 0));
}

QDateTime DataCaixaExata(const QString& Data) {
  // Compiled once. It rejects texts that DataCaixa alone would accept, such as ones with "-"
  // between the parts.
  static const QRegularExpression kFormato(QStringLiteral("^[0-9]{4}/[0-9]{2}/[0-9]{2}$"));
  if (!kFormato.match(Data).hasMatch()) Invalida(Data);
  return DataCaixa(Data);
}
