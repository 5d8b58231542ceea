#pragma once
// Money: an exact value with four decimals, held as a scaled integer.
#include <QtGlobal>
#include <compare>

class Moeda {
 public:
  static constexpr qint64 kEscala = 10000;

  constexpr Moeda() = default;
  static constexpr Moeda DeEscalado(qint64 decimosMilesimos) { return Moeda(decimosMilesimos); }
  static constexpr Moeda DeInteiro(qint64 unidades) { return Moeda(unidades * kEscala); }
  // The nearest four-decimal value of a floating-point number, read as the decimal its shortest
  // text shows (halves to even).
  static Moeda DeReal(double valor);
  // valor x multiplicador / divisor, worked out exactly and rounded once to four decimals with
  // halves to even (a zero divisor gives 0).
  static Moeda Proporcao(Moeda valor, Moeda multiplicador, Moeda divisor);

  constexpr qint64 Escalado() const { return valor_; }
  constexpr double ComoReal() const { return static_cast<double>(valor_) / kEscala; }

  // The value times a quantity, rounded to four decimals with halves to even. The quantity is
  // taken as the decimal number its shortest text shows (0.1 is one tenth, not its binary
  // neighbour), so 3 x 0.1 of 10.0000 is exactly 3.0000.
  Moeda MultiplicadoPor(double quantidade) const;

  constexpr Moeda operator+(Moeda o) const { return Moeda(valor_ + o.valor_); }
  constexpr Moeda operator-(Moeda o) const { return Moeda(valor_ - o.valor_); }
  constexpr Moeda operator-() const { return Moeda(-valor_); }
  constexpr Moeda& operator+=(Moeda o) { valor_ += o.valor_; return *this; }
  constexpr Moeda& operator-=(Moeda o) { valor_ -= o.valor_; return *this; }
  constexpr auto operator<=>(const Moeda&) const = default;

 private:
  constexpr explicit Moeda(qint64 v) : valor_(v) {}
  qint64 valor_ = 0;
};
