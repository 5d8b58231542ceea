/*
 * Reads a production department's printer settings for a terminal, and finds the terminal whose
 * printers print a ticket, both through MD->Consultar on the main transaction.
 * CarregarImpressoraDepartamento fills a TImpressoraDepartamento from one joined row and decodes
 * each command text with ConverterComandos. AplicarImpressoraMestre may then swap the port for the
 * master's, while PortaDepartamento keeps the department's own, so it must run after the load.
 */
#include "printing/tickets/impressora_departamento.h"

#include "data/banco/data_sql.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "printing/impressoras/check_impressora.h"
#include "printing/memoria_requisicao.h"

namespace {

// Both helpers read a field of the query's current row by its Latin-1 name.
QString TextoDe(const TConsulta& q, const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).AsString(); }
int InteiroDe(const TConsulta& q, const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).AsInteger(); }

}  // namespace

int TerminalImpressoraProducao(const TLinhaGrupoProducao& Primeira, bool Venda,
                               const std::function<int(int)>& PdvPorTipoVenda) {
  // Without a sale, the terminal comes only from the caller's mapping of the row's sale type, and
  // no query runs.
  if (!Venda) return PdvPorTipoVenda(Primeira.VIT_TIPOVENDASITE);
  // The store code 1 is written into the text. The date goes through DataTextoSQL. The whole SQL
  // is the cache key, so each distinct sale gets its own cached terminal.
  const QString sql = "SELECT PDV_CODIGO FROM VENDA WHERE LOJ_CODIGO = 1   AND CAI_DATA = " +
                      DataTextoSQL(Primeira.CAI_DATA.startOfDay()) +
                      "  AND VEN_CONTROLE = " + QString::number(Primeira.VEN_CONTROLE);
  // The sale's terminal, asked once per request for all the request's tickets.
  return UmaVezPorRequisicao("TerminalImpressoraProducao " + sql, [&sql] {
    std::unique_ptr<TConsulta> q;
    MD->Consultar(sql, q, kTransacaoPrincipal);
    return InteiroDe(*q, "PDV_CODIGO");
  });
}

TImpressoraDepartamento CarregarImpressoraDepartamento(const QString& Departamento, int Terminal) {
  // Departamento is put into the SQL text as given, so it has to be a numeric code. RD gives the
  // department's printer for the terminal, and RI gives that same printer's port on that terminal
  // in the same store.
  const QString sql =
      "SELECT    D.DPI_DESCRICAO,    D.DPI_QTDEBEEP,     D.DPI_IMPPRODINDIVIDUAL,    I.IMP_TERMICA,      "
      "I.IMP_TIPOCOLUNA,    I.IMP_AEXPANDIDO,    I.IMP_DEXPANDIDO,    I.IMP_EXPANDLINHA,    I.IMP_ANEGRITO,    "
      "I.IMP_DNEGRITO,    I.IMP_ACOMPRIMIDO,    I.IMP_DCOMPRIMIDO,    I.IMP_AJUSTBOB,    I.IMP_VERIFICACAO,    "
      "I.IMP_BEEP,     I.IMP_CMDGUILHOTINA,   RI.IMP_PORTA FROM    RELIMPRDEPTO RD       INNER JOIN "
      "CADDEPTOIMPRESSAO D ON          (D.LOJ_CODIGO = RD.LOJ_CODIGO AND D.DPI_CODIGO = RD.DPI_CODIGO),    "
      "RELIMPRPDV RI       INNER JOIN CADIMPRESSORA I ON          (I.LOJ_CODIGO = RI.LOJ_CODIGO AND I.IMP_CODIGO = "
      "RI.IMP_CODIGO) WHERE    RD.LOJ_CODIGO = " +
      QString::number(MD->iLOJ_CODIGO) + " AND " + "   RD.DPI_CODIGO = " + Departamento + " AND " +
      "   RD.PDV_CODIGO = " + QString::number(Terminal) + " AND " + "   RI.LOJ_CODIGO = RD.LOJ_CODIGO AND " +
      "   RI.IMP_CODIGO = RD.IMP_CODIGO AND " + "   RI.PDV_CODIGO = RD.PDV_CODIGO ";
  std::unique_ptr<TConsulta> q;
  MD->Consultar(sql, q, kTransacaoPrincipal);
  TImpressoraDepartamento d;
  tImpressora& imp = d.Imp;
  imp.Porta = TextoDe(*q, "IMP_PORTA");
  imp.Termica = TextoDe(*q, "IMP_TERMICA");
  // Integer columns are narrowed to int16_t.
  imp.TipoColuna = static_cast<std::int16_t>(InteiroDe(*q, "IMP_TIPOCOLUNA"));
  imp.AjusteBobina = static_cast<std::int16_t>(InteiroDe(*q, "IMP_AJUSTBOB"));
  imp.Verificacao = static_cast<std::int16_t>(InteiroDe(*q, "IMP_VERIFICACAO"));
  imp.ExpandLinha = TextoDe(*q, "IMP_EXPANDLINHA");
  imp.AExpandido = ConverterComandos(TextoDe(*q, "IMP_AEXPANDIDO"));
  imp.DExpandido = ConverterComandos(TextoDe(*q, "IMP_DEXPANDIDO"));
  imp.ANegrito = ConverterComandos(TextoDe(*q, "IMP_ANEGRITO"));
  imp.DNegrito = ConverterComandos(TextoDe(*q, "IMP_DNEGRITO"));
  imp.AComprimido = ConverterComandos(TextoDe(*q, "IMP_ACOMPRIMIDO"));
  imp.DComprimido = ConverterComandos(TextoDe(*q, "IMP_DCOMPRIMIDO"));
  imp.Beep = ConverterComandos(TextoDe(*q, "IMP_BEEP"));
  imp.CMDGuilhotina = ConverterComandos(TextoDe(*q, "IMP_CMDGUILHOTINA"));
  // Prefixo takes the decoded AExpandido only when ExpandLinha is exactly "S", with no trim or
  // case change, unlike PorItem.
  d.Prefixo = imp.ExpandLinha == u"S" ? imp.AExpandido : QString();
  d.Beeps = static_cast<std::int16_t>(InteiroDe(*q, "DPI_QTDEBEEP"));
  // The flag is trimmed and upper-cased first, so " s" also means one ticket per item.
  d.PorItem = Aparar(TextoDe(*q, "DPI_IMPPRODINDIVIDUAL")).toUpper() == u"S";
  d.Titulo = TextoDe(*q, "DPI_DESCRICAO");
  // This is saved before any master printer replaces Imp.Porta, so AplicarImpressoraMestre can
  // fall back to it.
  d.PortaDepartamento = imp.Porta;
  return d;
}

void AplicarImpressoraMestre(TImpressoraDepartamento& Impressora) {
  Impressora.Imp.Porta = PortaOuImpressoraMestre(Impressora.Imp.Porta);
  // A blank result from PortaOuImpressoraMestre gives the department's own port back instead of
  // leaving the ticket with no port.
  if (Impressora.Imp.Porta.isEmpty()) Impressora.Imp.Porta = Impressora.PortaDepartamento;
}
