/*
 * Builds the list of screens that receive an item. MontarListaTRP lists the item's own screen and
 * sets a visited string, then CFG_TRPCTRLSIMPLIFICADO decides between following the control-screen
 * chain and adding the product's related screens. Both lookups go through UmaVezPorRequisicao,
 * keyed on their text, so repeated items of a request cost no further query.
 */
#include "printing/telas/lista_trp.h"

#include "data/janelas.h"
#include "data/modulo/md.h"
#include "printing/ajuste_configuracao.h"
#include "printing/memoria_requisicao.h"

namespace {

// The control screen of an active screen of this store; 0 when it has none (or the query failed).
int ControleDaTela(int TRP_CODIGO, quint8 transacao) {
  GravaLogAux("cons 4");
  // The cache key holds only the screen code, so a later call in another slot reuses the first
  // answer.
  const int controle = UmaVezPorRequisicao("ControleDaTela " + QString::number(TRP_CODIGO), [TRP_CODIGO, transacao] {
    std::unique_ptr<TConsulta> q;
    const quint8 r = MD->Consultar(QString("SELECT TRP_CODIGO_CONTROLE FROM CADTRP WHERE LOJ_CODIGO = %1 "
                                           "AND TRP_CODIGO = %2 AND TRP_ATIVO = 'S'")
                                       .arg(MD->iLOJ_CODIGO)
                                       .arg(TRP_CODIGO),
                                   q, transacao);
    // A refused query or no active row gives 0, which ends the chain.
    if (r != kSqlConcluido || q->IsEmpty()) return 0;
    return q->FieldByName("TRP_CODIGO_CONTROLE").AsInteger();
  });
  GravaLogAux("cons 4 - fim");
  return controle;
}

// visitados holds codes between commas, such as ",5,7,", so searching for ",7," matches whole
// codes only. Example: 5 controlled by 7 and 7 by 5 lists 5 and 7, then finds 5 and stops.
void AdicionarCadeiaControle(QStringList& slControles, QString& visitados, int TRP_CODIGO, quint8 transacao) {
  int atual = TRP_CODIGO;
  for (;;) {
    const int controle = ControleDaTela(atual, transacao);
    if (controle <= 0 || visitados.contains(',' + QString::number(controle) + ',')) return;
    slControles << QString::number(controle);
    visitados += QString::number(controle) + ',';
    atual = controle;
  }
}

// The answer of the related-screens query: its row count and the screens above 0 it names.
struct TelasRelacionadas {
  int linhas = 0;
  QStringList telas;
};

void AdicionarTelasRelacionadas(QStringList& slControles, int TRP_CODIGO, int PRO_CODIGO, int TPV_CODIGO,
                                quint8 transacao) {
  // Unlike the setting test in EnvioTRP, this comparison ignores case.
  const bool porTerminal =
      ValorConfiguracao("CFG_TRPPDV").toUpper() == u"S";
  QString sql = QString("SELECT TRP_CODIGO FROM %1 WHERE TRP_CODIGO <> %2 AND PRO_CODIGO = %3")
                    .arg(porTerminal ? "RELTRPPDV" : "RELTRPPRODUTO")
                    .arg(TRP_CODIGO)
                    .arg(PRO_CODIGO);
  if (porTerminal) {
    // COALESCE falls back to MD->iPDV_CODIGO when no terminal is configured for the sale-type
    // site.
    sql += QString(" AND PDV_CODIGO = COALESCE((SELECT FIRST 1 PDV_CODIGO FROM CONFIGTIPOVENDAPDV "
                   "WHERE LOJ_CODIGO = 1 AND TPV_CODIGO = %1), %2)")
               .arg(TPV_CODIGO)
               .arg(MD->iPDV_CODIGO);
  }
  sql += " GROUP BY TRP_CODIGO";
  GravaLogAux("cons 5 ");
  // The cache key is the whole SQL text, so each screen, product and terminal gets its own answer.
  // GROUP BY removes repeated screens, and the own screen is left out by the query.
  const TelasRelacionadas relacionadas = UmaVezPorRequisicao("AdicionarTelasRelacionadas " + sql, [&sql, transacao] {
    TelasRelacionadas r;
    std::unique_ptr<TConsulta> q;
    if (MD->Consultar(sql, q, transacao) != kSqlConcluido) return r;
    r.linhas = q->RecordCount();
    for (q->First(); !q->Eof(); q->Next()) {
      const int tela = q->FieldByName("TRP_CODIGO").AsInteger();
      if (tela > 0) r.telas << QString::number(tela);
    }
    return r;
  });
  // The row count also counts screens of 0 or less, which the list drops; here it is used only for
  // the log.
  GravaLogAux("dtsCons.recordCount = " + QString::number(relacionadas.linhas));
  GravaLogAux("cons 5 - fim");
  slControles << relacionadas.telas;
}

}  // namespace

void MontarListaTRP(QStringList& slControles, int TRP_CODIGO, int PRO_CODIGO, int TPV_CODIGO, int Transacao) {
  // Same +10 offset as EnvioTRP::Selecao.
  const auto transacao = static_cast<quint8>(Transacao + 10);
  slControles.clear();
  // With no own screen the visited string stays ",", and the list starts empty.
  QString visitados = ",";
  if (TRP_CODIGO > 0) {
    slControles << QString::number(TRP_CODIGO);
    visitados = ',' + QString::number(TRP_CODIGO) + ',';
  }
  GravaLogAux(QString("MontarListaTRP | PRO_CODIGO = %1 | TRP_CODIGO = %2 | TPV_CODIGO = %3")
                  .arg(PRO_CODIGO)
                  .arg(TRP_CODIGO)
                  .arg(TPV_CODIGO));
  const QString simplificado = ValorConfiguracao("CFG_TRPCTRLSIMPLIFICADO");
  GravaLogAux("CFG_TRPCTRLSIMPLIFICADO = " + simplificado);
  // The chain is followed only for a screen above 0; with screen 0 the related screens are used
  // even when the setting is "N".
  if (simplificado.toUpper() == u"N" && TRP_CODIGO > 0) {
    AdicionarCadeiaControle(slControles, visitados, TRP_CODIGO, transacao);
  } else {
    AdicionarTelasRelacionadas(slControles, TRP_CODIGO, PRO_CODIGO, TPV_CODIGO, transacao);
  }
}
