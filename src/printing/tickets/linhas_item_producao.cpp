/*
 * Builds the printed lines of each production-ticket row. Compor assembles the row's text with its
 * time, composition word, quantity column and customer position. It updates the chain of main-item
 * numbers that sets the nesting depth, and lets Blocos put the waiting-mode headers before the
 * row. Every text then goes through Acrescentar, which wraps it at the current depth and adds the
 * line prefix. The chain and the two block flags persist between calls, so one instance must
 * receive the rows in printing order.
 */
#include "printing/tickets/linhas_item_producao.h"

#include <cmath>

#include "data/funcoes/funcoes_texto.h"
#include "platform/regional.h"
#include "printing/tickets/quebrar_descricao.h"

namespace {

const QString kBlocoProducao = QStringLiteral("        PRODUCAO        ");
const QString kBlocoEspera = QStringLiteral("        ESPERA         ");

// True when the value exceeds its truncation; for example, 2.5 gives 0.5.
bool Fracionaria(double q) { return q - std::trunc(q) > 0; }

bool ProduzirAgora(const QString& espera) { return EstaVazio(espera) || espera == u"N"; }

// A whole quantity in its column, by the length of its text. A text wider than its column is
// printed whole and the line grows.
QString ColunaQuantidade(const QString& texto, bool modoPosicao) {
  // Widths by text length: in position mode 5, 6 and 7 for up to 2, 3 and 4 characters; otherwise
  // 3, with mode 'E' only for 3 characters. Anything longer falls to width 4, so "12345" in
  // position mode gets 4.
  const auto n = texto.size();
  if (modoPosicao) {
    if (n <= 2) return AlinharTexto(texto, u'D', 5, false);
    if (n == 3) return AlinharTexto(texto, u'D', 6, false);
    if (n == 4) return AlinharTexto(texto, u'D', 7, false);
  } else {
    if (n <= 2) return AlinharTexto(texto, u'D', 3, false);
    if (n == 3) return AlinharTexto(texto, u'E', 3, false);
  }
  return AlinharTexto(texto, u'D', 4, false);
}

}  // namespace

QString TextoQuantidade(double quantidade) {
  // Whole values below 1e15 in magnitude go through qint64 so no exponent appears and the cast
  // stays in range. Other values take up to 15 significant digits and the regional separator, so
  // 2.5 prints "2,5" where the separator is ','.
  if (std::trunc(quantidade) == quantidade && std::fabs(quantidade) < 1e15)
    return QString::number(static_cast<qint64>(quantidade));
  QString texto = QString::number(quantidade, 'g', 15);
  texto.replace(u'.', ConfiguracaoRegional().SeparadorDecimal);
  return texto;
}

TLinhasItemProducao::TLinhasItemProducao(TAjustesLinhasProducao ajustes, std::function<QString(int)> DescricaoComposicao)
    : ajustes_(std::move(ajustes)), descricaoComposicao_(std::move(DescricaoComposicao)) {}

void TLinhasItemProducao::Acrescentar(QStringList& linhas, const QString& texto, int recuo) const {
  // The depth comes from aninhamento_, so Compor must update the chain before calling this.
  const DescricaoQuebrada d = QuebrarDescricao(texto, recuo, Profundidade(), ajustes_.Expandido);
  linhas << ajustes_.Prefixo + d.Texto;
  for (const QString& c : d.Continuacao) linhas << ajustes_.Prefixo + c;
}

void TLinhasItemProducao::Blocos(QStringList& linhas, const QString& espera) {
  // Unless PorItem is set, each header prints once per instance; in per-item mode the flags stay
  // false and every row gets its own header, with no dash line between the two blocks.
  if (!ajustes_.Espera) return;
  const QString tracos = ajustes_.Prefixo + Replicar(QStringLiteral("-"), kColunasTicketProducao);
  if (!producaoImpressa_ && ProduzirAgora(espera)) {
    linhas << ajustes_.Prefixo + kBlocoProducao << tracos;
    if (!ajustes_.PorItem) producaoImpressa_ = true;
  }
  if (espera == u"S" && !esperaImpressa_) {
    if (producaoImpressa_) linhas << tracos;
    linhas << ajustes_.Prefixo + kBlocoEspera << tracos;
    if (!ajustes_.PorItem) esperaImpressa_ = true;
  }
}

QStringList TLinhasItemProducao::Compor(const TLinhaGrupoProducao& r, bool Primeira, bool MarcaDesmembrar,
                                        const QStringList& Observacoes) {
  const bool modoPosicao = r.Tipo == 3 && ajustes_.PosicaoCliente;
  const int recuo = modoPosicao ? 2 : 0;
  const QString estrela = modoPosicao ? QStringLiteral("      * ") : QStringLiteral("    * ");
  QStringList linhas;

  QString t = Aparar(r.PRO_DESCRICAO);
  if (!EstaVazio(r.PNI_DESCRICAO)) t += u'/' + Aparar(r.PNI_DESCRICAO);
  t = LimparTextoTicket(t);
  // "12:30:00" becomes "12:30 " in front of the text.
  if (r.VIT_ESPERAPROD == u"S") t = r.VIT_HORA.left(5) + u' ' + t;

  // The chain follows the main items: main 10 gives ["10"] and depth 1, then main 11 gives
  // ["10","11"] and depth 2. Main 10 again cuts the chain back to ["10"], and a top-level row
  // clears it.
  if (r.VIT_NUMLANCTOPRINCIPAL > 0) {
    const QString principal = QString::number(r.VIT_NUMLANCTOPRINCIPAL);
    const qsizetype i = aninhamento_.indexOf(principal);
    if (i >= 0)
      aninhamento_.resize(i + 1);
    else
      aninhamento_ << principal;
  } else {
    aninhamento_.clear();
  }

  // Every top-level row after the first is preceded by a line holding only the prefix.
  if (!Primeira && r.VIT_NUMLANCTOPRINCIPAL == 0) linhas << ajustes_.Prefixo;

  if (r.VIT_COMPOSTO > 0) {
    if (r.COP_CODIGO > 0) {
      // The quantity is rounded and made absolute: 2.4 gives "2". A value of 1 or less leaves two
      // blanks between the words; unknown type letters leave the text unchanged.
      const auto q = static_cast<qint64>(std::fabs(std::nearbyint(r.VIT_QTDE)));
      t = descricaoComposicao_(r.COP_CODIGO) + u' ' + (q > 1 ? QString::number(q) : QString()) + u' ' + t;
    } else if (r.VIT_COMPOSTOTIPO == u"C") {
      t = "COM " + t;
    } else if (r.VIT_COMPOSTOTIPO == u"S") {
      t = "SEM " + t;
    } else if (r.VIT_COMPOSTOTIPO == u"E") {
      t = "EXTRA " + t;
    } else if (r.VIT_COMPOSTOTIPO == u"M") {
      t = "MENOS " + t;
    }
  }

  // These rows print as star lines, with no quantity, position or block.
  const bool linhaEstrela = (r.VIT_COMPOSTO > 0 && r.VIT_COMPOSTOPRINCIPAL != u"S") || r.VIT_COMPOSTO < 0;
  if (!linhaEstrela) {
    const bool fracionaria = Fracionaria(r.VIT_QTDE);
    if (r.VIT_QTDCOMBINACAO != 0) {
      // Fractional combination rows show "1/N"; for VIT_QTDCOMBINACAO 2 that is "1/2 ".
      if (r.VIT_NUMLANCTOPRINCIPAL != 0 && !ajustes_.Agrupar)
        t = "   " + t;
      else if (fracionaria)
        t = "1/" + QString::number(r.VIT_QTDCOMBINACAO) + u' ' + t;
      else
        t = AlinharTexto(TextoQuantidade(r.VIT_QTDE), u'D', 2, false) + u' ' + t;
    } else {
      // Hidden quantities become 4 or 6 blanks, the width of a one- or two-character quantity
      // column plus its space.
      const bool mostrar = r.VIT_NUMLANCTOPRINCIPAL == 0 || ajustes_.ImprimirQuantidade ||
                           (ajustes_.PorItem && (r.PRO_IMPRDEPTODESMEMBRARVO == u"S" || MarcaDesmembrar));
      if (!mostrar)
        t = QString(modoPosicao ? 6 : 4, u' ') + t;
      else if (fracionaria)
        t = FormatarNumero(ajustes_.MascaraQtde, r.VIT_QTDE) + u' ' + t;
      else
        t = ColunaQuantidade(TextoQuantidade(r.VIT_QTDE), modoPosicao) + u' ' + t;
    }
    if (ajustes_.PosicaoCliente && r.VIT_POSICAOCLI > 0)
      t = AlinharTexto(QString::number(r.VIT_POSICAOCLI), u'D', 2, true) + u' ' + t;
    // Blocos runs before Acrescentar so the header comes above the row.
    Blocos(linhas, r.VIT_ESPERAPROD);
    Acrescentar(linhas, t, recuo);
  } else {
    Acrescentar(linhas, estrela + t, recuo);
  }

  // A typed observation is indented two columns more than the catalogue ones.
  if (!EstaVazio(r.VIT_OBSERVACAO)) Acrescentar(linhas, estrela + Aparar(r.VIT_OBSERVACAO), recuo + 2);
  for (const QString& obs : Observacoes) Acrescentar(linhas, estrela + Aparar(obs), recuo);
  return linhas;
}
