/*
 * Text helpers for receipts: an accent table built once on first use, a sale-type label looked up
 * in CADTIPOVENDA with fixed labels as fallback, and the feed of lines at the end of a thermal
 * document.
 */
#include "printing/impressoras/funcoes_compartilhadas.h"

#include <QHash>

#include "data/modulo/md.h"
#include "printing/impressoras/saida_impressora.h"

QString RemoverAcentos(const QString& texto) {
  // The static local is built by the lambda only on the first call, and that initialisation is
  // thread-safe. Code points outside the listed ranges get no entry.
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
  // Each character is replaced in place by value(c, c), which gives c itself when it has no entry.
  for (QChar& c : resultado) c = kPlanas.value(c, c);
  return resultado;
}

QString ObterDescricaoTipoVenda(qint16 TipoVendaSite, qint16 TipoVenda, qint16 TipoVendaManual) {
  // A negative site code asks the data module for the site of the sale type and the manual type.
  const int site = TipoVendaSite < 0 ? MD->ObterTipoVendaSite(TipoVenda, TipoVendaManual) : TipoVendaSite;
  std::unique_ptr<TConsulta> q;
  const QString sql = "SELECT    TPV_DESCRICAOPRODUCAO FROM    CADTIPOVENDA WHERE    LOJ_CODIGO = " +
                      QString::number(MD->iLOJ_CODIGO) + " AND " + "   TPV_CODIGO = " + QString::number(site) + " ";
  if (MD->Consultar(sql, q, kTransacaoPrincipal) == kSqlConcluido && !q->IsEmpty()) {
    const QString descricao = q->FieldByName("TPV_DESCRICAOPRODUCAO").AsString();
    // A blank or all-space description falls through to the fixed labels. This differs from
    // DescricaoTipoVendaProducao, where any row wins.
    if (!descricao.trimmed().isEmpty()) return descricao + ": ";
  }
  // These fixed labels use sale-type numbers 0 to 5 and end with ": ", a colon and a space.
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

void AvancarBobinaTermica(ArquivoPorta& F, int& iLinhaAtual, int AjusteBobina) {
  // AjusteBobina 3 prints " ", " " and "." each on a new line.
  for (int i = 1; i <= AjusteBobina; ++i)
    ImprimirLinha(iLinhaAtual + 1, 0, iLinhaAtual, F, i == AjusteBobina ? QStringLiteral(".") : QStringLiteral(" "));
}
