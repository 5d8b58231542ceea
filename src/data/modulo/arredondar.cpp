/*
 * Rounds a money value by editing its decimal text. The number is printed with up to 15
 * significant digits and cut one digit past the wanted decimals. The kept digits are raised by
 * one, with carry, when the terminal's mode or Forcar calls for it. The edited text is then read
 * back as a double.
 */
#include "data/modulo/arredondar.h"

#include <cstdlib>

#include "data/modulo/md.h"
#include "platform/dialogos.h"
#include "platform/regional.h"

namespace {

// Adds 1 to the digit string `digitos` (no sign), carrying to the left; "99" becomes "100".
QString SomarUm(QString digitos) {
  // Walks from the right: each 9 becomes 0 and the first other digit is raised by one. When every
  // digit is 9, a 1 is put in front.
  for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
    if (digitos[i] != u'9') {
      digitos[i] = QChar(digitos[i].unicode() + 1);
      return digitos;
    }
    digitos[i] = u'0';
  }
  return "1" + digitos;
}

}  // namespace

double Arredondar(int QtdeCasasDecimais, bool Forcar, Moeda Valor) {
  const int n = std::abs(QtdeCasasDecimais);
  if (n == 0) {
    DialogosAtuais().Avisar(TipoDialogo::Erro,
                            QStringLiteral("Parâmetro inválido passado para a função Arredondar (QtdeCasasDecimais = 0)"),
                            QStringLiteral("Erro"));
    return Valor.ComoReal();
  }
  const TConfiguracaoRegional& regional = ConfiguracaoRegional();
  const auto ler = [&](QString texto) { return texto.replace(regional.SeparadorDecimal, u'.').toDouble(); };

  // The general number format: up to 15 significant digits, no trailing zeros.
  QString texto = QString::number(Valor.ComoReal(), 'g', 15).replace(u'.', regional.SeparadorDecimal);
  const qsizetype virgula = texto.indexOf(u',');
  // Text with no comma, such as a whole number or one written with another separator, is read back
  // without rounding.
  if (virgula < 0) return ler(texto);

  QString inteira = texto.left(virgula);
  // Takes at most n + 1 digits; a fraction already n digits or shorter needs no rounding and is
  // kept.
  QString fracao = texto.mid(virgula + 1, n + 1);
  if (fracao.size() > n) {
    // Mode 0 (truncate) applies when there is no data module.
    const int modo = MD ? MD->dDadosECF.ECF_ARREDONDAMENTO : 0;
    const int descartado = fracao.back().digitValue();
    const int mantido = fracao[n - 1].digitValue();
    fracao.chop(1);
    const bool truncar = modo == 0 && !Forcar;
    // In mode 2 with 2 decimals, "2,345" keeps 4 (even) and gives 2,34, while "2,355" keeps 5
    // (odd) and rounds up to 2,36.
    const bool subir = !truncar && (descartado > 5 || (descartado == 5 && (modo == 1 || Forcar)) ||
                                    (descartado == 5 && modo == 2 && mantido % 2 == 1));
    if (subir) {
      // The carry works on the magnitude; a minus sign stays in front.
      const bool negativo = inteira.startsWith(u'-');
      // The integer and kept fraction digits are joined so the carry can reach the integer part:
      // -1.995 at 2 decimals gives digits "199", then "200", which splits into "-2" and "00".
      const QString digitos = SomarUm((negativo ? inteira.mid(1) : inteira) + fracao);
      inteira = (negativo ? "-" : "") + digitos.left(digitos.size() - n);
      fracao = digitos.right(n);
    }
  }
  return ler(inteira + "," + fracao);
}
