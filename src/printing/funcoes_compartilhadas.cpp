/*
 * Holds shared helpers: decimal rounding, accent stripping and the production description of a
 * sale type. Arredondar writes the value in the general format with the regional decimal separator
 * and cuts the fraction one digit past the wanted places. The fiscal printer's rounding mode then
 * decides on that digit, and rounding up adds one to the joined digit string. Accent stripping
 * maps characters through a table built on first use. The sale-type description comes from
 * CADTIPOVENDA, with fixed labels as a fallback.
 */
#include "printing/funcoes_compartilhadas.h"

#include <QHash>
#include <cstdlib>

#include "data/md.h"
#include "platform/dialogos.h"
#include "platform/regional.h"

namespace {

// Adds 1 to the digit string `digitos` (no sign), carrying to the left; "99" becomes "100".
QString SomarUm(QString digitos) {
  // Walks from the last digit: each 9 becomes 0 and the carry moves left, and the first digit that
  // is not 9 is raised, which ends the walk.
  for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
    if (digitos[i] != u'9') {
      digitos[i] = QChar(digitos[i].unicode() + 1);
      return digitos;
    }
    digitos[i] = u'0';
  }
  // Reached only when every digit was 9, so "999" becomes "000" and then "1000". An empty string
  // gives "1".
  return "1" + digitos;
}

}  // namespace

double Arredondar(int QtdeCasasDecimais, bool Forcar, Moeda Valor) {
  // The sign of QtdeCasasDecimais is ignored, so -2 rounds to 2 places.
  const int n = std::abs(QtdeCasasDecimais);
  if (n == 0) {
    DialogosAtuais().Avisar(TipoDialogo::Erro,
                            QStringLiteral("Parâmetro inválido passado para a função Arredondar (QtdeCasasDecimais = 0)"),
                            QStringLiteral("Erro"));
    // For zero places, an error dialog is shown and the value is returned unrounded.
    return Valor.ComoReal();
  }
  const TConfiguracaoRegional& regional = ConfiguracaoRegional();
  // Turns the regional separator back into "." before reading the text as a double.
  const auto ler = [&](QString texto) { return texto.replace(regional.SeparadorDecimal, u'.').toDouble(); };

  // The general number format: up to 15 significant digits, no trailing zeros.
  QString texto = QString::number(Valor.ComoReal(), 'g', 15).replace(u'.', regional.SeparadorDecimal);
  const qsizetype virgula = texto.indexOf(u',');
  // With no "," in the text there is nothing to cut, and the text is read back as it is.
  if (virgula < 0) return ler(texto);

  QString inteira = texto.left(virgula);
  // Keeps n digits plus one to decide the rounding; for example, n 2 and "1,23456" keep "234".
  QString fracao = texto.mid(virgula + 1, n + 1);
  if (fracao.size() > n) {
    // Without a data module, the mode is 0.
    const int modo = MD ? MD->dDadosECF.ECF_ARREDONDAMENTO : 0;
    const int descartado = fracao.back().digitValue();
    const int mantido = fracao[n - 1].digitValue();
    fracao.chop(1);
    // Mode 0 without Forcar truncates: the extra digit is simply dropped.
    const bool truncar = modo == 0 && !Forcar;
    // A dropped digit above 5 always rounds up here. Exactly 5 rounds up in mode 1 or with Forcar,
    // and in mode 2 only when the kept digit is odd, so "1,245" stays "1,24" while "1,235" rises
    // to "1,24". Any other mode rounds up only above 5.
    const bool subir = !truncar && (descartado > 5 || (descartado == 5 && (modo == 1 || Forcar)) ||
                                    (descartado == 5 && modo == 2 && mantido % 2 == 1));
    if (subir) {
      // The carry works on the magnitude; a minus sign stays in front.
      const bool negativo = inteira.startsWith(u'-');
      // For example, "-1" with "99" carries "199" to "200", giving "-2" and "00", so -1,995
      // rounded up becomes -2,00.
      const QString digitos = SomarUm((negativo ? inteira.mid(1) : inteira) + fracao);
      inteira = (negativo ? "-" : "") + digitos.left(digitos.size() - n);
      fracao = digitos.right(n);
    }
  }
  return ler(inteira + "," + fracao);
}

QString RemoverAcentos(const QString& texto) {
  // Built once on first use. Each range maps a run of code points to one plain letter, and any
  // character not in the table is kept unchanged.
  static const QHash<QChar, QChar> kPlanas = [] {
    QHash<QChar, QChar> mapa;
    const auto faixa = [&](char16_t de, char16_t ate, char16_t plana) {
      for (char16_t c = de; c <= ate; ++c) mapa.insert(QChar(c), QChar(plana));
    };
    faixa(0xC0, 0xC4, u'A');
    faixa(0xC7, 0xC7, u'C');
    faixa(0xC8, 0xCB, u'E');
    faixa(0xCC, 0xCF, u'I');
    faixa(0xD1, 0xD1, u'N');
    faixa(0xD2, 0xD6, u'O');
    faixa(0xD9, 0xDC, u'U');
    faixa(0xE0, 0xE4, u'a');
    faixa(0xE7, 0xE7, u'c');
    faixa(0xE8, 0xEB, u'e');
    faixa(0xEC, 0xEF, u'i');
    faixa(0xF1, 0xF1, u'n');
    faixa(0xF2, 0xF6, u'o');
    faixa(0xF9, 0xFC, u'u');
    return mapa;
  }();
  QString resultado = texto;
  for (QChar& c : resultado) c = kPlanas.value(c, c);
  return resultado;
}

QString ObterDescricaoTipoVenda(qint16 TipoVendaSite, qint16 TipoVenda, qint16 TipoVendaManual) {
  // A negative TipoVendaSite means the site type is unknown; it is then asked of the data module
  // from TipoVenda and TipoVendaManual.
  const int site = TipoVendaSite < 0 ? MD->ObterTipoVendaSite(TipoVenda, TipoVendaManual) : TipoVendaSite;
  std::unique_ptr<TConsulta> q;
  const QString sql = "SELECT    TPV_DESCRICAOPRODUCAO FROM    CADTIPOVENDA WHERE    LOJ_CODIGO = " +
                      QString::number(MD->iLOJ_CODIGO) + " AND " + "   TPV_CODIGO = " + QString::number(site) + " ";
  if (MD->Consultar(sql, q, kTransacaoPrincipal) == 1 && !q->IsEmpty()) {
    const QString descricao = q->FieldByName("TPV_DESCRICAOPRODUCAO").AsString();
    // A blank description falls through to the fixed labels. A description that is not blank is
    // returned as stored, accents included, followed by ": ".
    if (!descricao.trimmed().isEmpty()) return descricao + ": ";
  }
  // These labels number the types from 0, so type 1 is "BALCAO: " here, while
  // DescricaoTipoVendaProducao labels type 1 "PRE-VENDA:".
  switch (TipoVenda) {
    case 0: return QStringLiteral("PRE-VENDA: ");
    case 1: return QStringLiteral("BALCAO: ");
    case 2: return QStringLiteral("DELIVERY: ");
    case 3: return QStringLiteral("MESA: ");
    case 4: return QStringLiteral("CARTAO: ");
    case 5: return QStringLiteral("NF MANUAL: ");
    default: return {};
  }
}
