/*
 * Turns a print request's bytes into fields, and the fields into a RequisicaoImpressao. The text
 * is decoded, its lines are joined by CR LF and the whole is split at each "|". Each field is then
 * read by its position, with numbers kept within their integer width.
 */
#include "service/impressao/requisicao_impressao.h"

#include <QRegularExpression>
#include <limits>

#include "platform/conversao_inteiro.h"

namespace {

// A field that LerInteiro cannot read within the bounds becomes 0.
qint64 Numero(const QString& campo, qint64 minimo, qint64 maximo) { return LerInteiro(campo, minimo, maximo).value_or(0); }

}  // namespace

QString TextoRequisicaoImpressao(const QByteArray& Bytes) {
  return QString::fromUtf8(Bytes.startsWith("\xEF\xBB\xBF") ? Bytes.mid(3) : Bytes);
}

QStringList CamposRequisicaoImpressao(const QString& Texto) {
  static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
  QStringList linhas = Texto.split(quebra);
  // Only one empty trailing line is dropped, so "a|b\n" gives the fields "a" and "b" rather than
  // "b\r\n".
  if (linhas.size() > 1 && linhas.last().isEmpty()) linhas.removeLast();
  return linhas.join(QStringLiteral("\r\n")).split(u'|');
}

QString PegarCampo(const QStringList& Campos, int Indice) {
  return Indice >= 0 && Indice < Campos.size() ? Campos[Indice] : QString();
}

bool RequisicaoImpressao::Producao() const { return Tipo == u"1" || Tipo == u"2" || Tipo == u"6"; }

bool RequisicaoImpressao::Conferencia() const { return Tipo == u"3" || Tipo == u"4"; }

RequisicaoImpressao LerRequisicaoImpressao(const QStringList& Campos) {
  RequisicaoImpressao req;
  req.Tipo = PegarCampo(Campos, 0);
  req.Data = PegarCampo(Campos, 1);
  req.Controle = QString::number(
      Numero(PegarCampo(Campos, 2), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
  if (req.Producao()) {
    req.Itens = PegarCampo(Campos, 3);
    // Only one trailing comma goes: "4,7,," becomes "4,7,".
    if (req.Itens.endsWith(u',')) req.Itens.chop(1);
    req.Reimpressao = PegarCampo(Campos, 4).startsWith(u'S');
    req.Venda = PegarCampo(Campos, 5).startsWith(u'S');
  } else if (req.Conferencia()) {
    for (int i = 0; i < 3; ++i) {
      req.Numeros[i] = static_cast<qint16>(Numero(PegarCampo(Campos, 3 + i), std::numeric_limits<qint16>::min(),
                                                   std::numeric_limits<qint16>::max()));
    }
  }
  return req;
}
