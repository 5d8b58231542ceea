#pragma once
// One field of a query row, read the way the installation's programs read them: a null integer
// reads 0, a null text reads empty.
#include <QDateTime>
#include <QString>
#include <variant>

#include "platform/erro_conversao.h"
#include "platform/moeda.h"

// An exact decimal: digits scaled by 10^escala (integers have escala 0).
struct Decimal {
  qint64 digitos = 0;
  int escala = 0;
  bool operator==(const Decimal&) const = default;
};

using Valor = std::variant<std::monostate, Decimal, double, QString, QDate, QTime, QDateTime, bool>;

class Campo {
 public:
  Campo() = default;
  Campo(QString nome, Valor valor) : nome_(std::move(nome)), valor_(std::move(valor)) {}

  const QString& Nome() const { return nome_; }
  const Valor& Dado() const { return valor_; }
  bool IsNull() const { return std::holds_alternative<std::monostate>(valor_); }

  // Texts as stored; numbers with the regional decimal separator; dates as dd/mm/yyyy.
  QString AsString() const;
  // Whole part of a number, or a text read as a whole number; raises ErroConversao on other texts.
  qint64 AsInt64() const;
  int AsInteger() const { return static_cast<int>(AsInt64()); }
  double AsFloat() const;
  // Four decimals, halves away from zero.
  Moeda AsCurrency() const;
  QDateTime AsDateTime() const;
  bool AsBoolean() const;

 private:
  QString nome_;
  Valor valor_;
};
