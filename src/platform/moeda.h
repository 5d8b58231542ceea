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

  constexpr qint64 Escalado() const { return valor_; }
  constexpr double ComoReal() const { return static_cast<double>(valor_) / kEscala; }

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
