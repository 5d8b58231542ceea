/*
 * Money arithmetic done in 128-bit integers, so that a product of scaled values cannot overflow
 * before the single rounding in DividirMeioPar. MultiplicadoPor turns a double into the digits and
 * power of ten of its shortest text (ComoDecimal), multiplies them exactly, and then either
 * multiplies by that power or divides by it with halves to even. DeReal is MultiplicadoPor applied
 * to one unit.
 */
#include "platform/moeda.h"

#include <charconv>
#include <cmath>

namespace {

__extension__ typedef __int128 Inteiro128;

// numerador / denominador rounded to the nearest integer, halves to even.
qint64 DividirMeioPar(Inteiro128 numerador, Inteiro128 denominador) {
  // A zero denominator gives 0, the rule Proporcao promises.
  if (denominador == 0) return 0;
  if (denominador < 0) {
    numerador = -numerador;
    denominador = -denominador;
  }
  Inteiro128 q = numerador / denominador;
  Inteiro128 r = numerador % denominador;
  if (r < 0) {  // floor division, so that the remainder lies in [0, denominador)
    q -= 1;
    r += denominador;
  }
  const Inteiro128 dobro = 2 * r;
  // With 7/2, q=3 and r=1, so dobro equals the denominator and odd q goes up to 4; 5/2 stays 2;
  // -7/2 floors to q=-4, r=1 and even q stays -4.
  if (dobro > denominador || (dobro == denominador && (q % 2 != 0))) q += 1;
  return static_cast<qint64>(q);
}

// A double as the exact decimal of its shortest text: digits x 10^expoente.
struct DecimalCurto {
  Inteiro128 digitos = 0;
  int expoente = 0;
};

DecimalCurto ComoDecimal(double valor) {
  char texto[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double: 2.5
  // becomes "2.5e+00", giving digits 25 with one decimal place, so expoente is 0-1 = -1.
  const auto fim = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::scientific).ptr;
  DecimalCurto d;
  bool negativo = false;
  int casas = 0;
  bool depoisPonto = false;
  const char* p = texto;
  for (; p < fim && *p != 'e'; ++p) {
    if (*p == '-') negativo = true;
    else if (*p == '.') depoisPonto = true;
    else {
      d.digitos = d.digitos * 10 + (*p - '0');
      if (depoisPonto) ++casas;
    }
  }
  int expoente = 0;
  if (p < fim) {
    const char* inicio = p + 1;
    if (inicio < fim && *inicio == '+') ++inicio;
    // from_chars takes a leading '-' but not '+', which is why the plus sign is skipped first.
    std::from_chars(inicio, fim, expoente);
  }
  d.expoente = expoente - casas;
  if (negativo) d.digitos = -d.digitos;
  return d;
}

Inteiro128 Potencia10(int n) {
  Inteiro128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

// One unit is 10000 scaled, so the result is valor times 10000, rounded once.
Moeda Moeda::DeReal(double valor) { return DeInteiro(1).MultiplicadoPor(valor); }

Moeda Moeda::Proporcao(Moeda valor, Moeda multiplicador, Moeda divisor) {
  return Moeda(DividirMeioPar(static_cast<Inteiro128>(valor.valor_) * multiplicador.valor_, divisor.valor_));
}

Moeda Moeda::MultiplicadoPor(double quantidade) const {
  if (!std::isfinite(quantidade) || quantidade == 0 || valor_ == 0) return Moeda();
  const DecimalCurto q = ComoDecimal(quantidade);
  // For 10.0000 (100000) times 0.3 (digits 3, exponent -1) the product is 300000, divided by 10 to
  // 30000, exactly 3.0000.
  const Inteiro128 produto = static_cast<Inteiro128>(valor_) * q.digitos;
  if (q.expoente >= 0) return Moeda(static_cast<qint64>(produto * Potencia10(q.expoente)));
  if (q.expoente < -30) return Moeda();
  return Moeda(DividirMeioPar(produto, Potencia10(-q.expoente)));
}
