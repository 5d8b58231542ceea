/*
 * Fills a printer record from the database in one of two ways. One query joins this store's and
 * terminal's printer assignment for a report with its report and printer rows. The other finds the
 * master printer by the configured model code. Both read the same command and layout columns
 * through PreencherComuns, and ConverterComandos turns each command column, a comma list of byte
 * codes, into printer characters. Both queries run on the main transaction, and the query object
 * is owned by a unique_ptr.
 */
#include "printing/impressoras/carregar_impressora.h"

#include "data/funcoes/funcoes_log.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "printing/ajuste_configuracao.h"

namespace {

// Fields are read by name. Inteiro narrows the integer to 16 bits for the record's fields.
QString Texto(const TConsulta& q, const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).AsString(); }
std::int16_t Inteiro(const TConsulta& q, const char* campo) {
  return static_cast<std::int16_t>(q.FieldByName(QString::fromLatin1(campo)).AsInteger());
}

// The command and layout fields both look-ups fill the same way.
void PreencherComuns(const TConsulta& q, tImpressora& Imp) {
  Imp.Termica = Texto(q, "IMP_TERMICA");
  Imp.TipoColuna = Inteiro(q, "IMP_TIPOCOLUNA");
  Imp.AjusteBobina = Inteiro(q, "IMP_AJUSTBOB");
  Imp.Verificacao = Inteiro(q, "IMP_VERIFICACAO");
  Imp.ColunaComprimida = Inteiro(q, "IMP_COLUNACOMPRIMIDA");
  Imp.ExpandLinha = Texto(q, "IMP_EXPANDLINHA");
  // An empty command column gives an empty command, and a code that does not read as a whole
  // number raises the conversion error out of the look-up.
  Imp.AExpandido = ConverterComandos(Texto(q, "IMP_AEXPANDIDO"));
  Imp.DExpandido = ConverterComandos(Texto(q, "IMP_DEXPANDIDO"));
  Imp.ANegrito = ConverterComandos(Texto(q, "IMP_ANEGRITO"));
  Imp.DNegrito = ConverterComandos(Texto(q, "IMP_DNEGRITO"));
  Imp.AComprimido = ConverterComandos(Texto(q, "IMP_ACOMPRIMIDO"));
  Imp.DComprimido = ConverterComandos(Texto(q, "IMP_DCOMPRIMIDO"));
  Imp.Beep = ConverterComandos(Texto(q, "IMP_BEEP"));
  Imp.CMDGuilhotina = ConverterComandos(Texto(q, "IMP_CMDGUILHOTINA"));
  // Only an exact "S" turns Windows printing on. Any other text, lowercase "s" included, leaves it
  // off.
  Imp.ImpWindows = Texto(q, "IMP_WINDOWS") == u"S";
}

}  // namespace

// Type and report numbers differ: type 2 (delivery) gives report 4, type 3 (table) gives 8, and
// type 4 (card) gives 14.
std::int16_t RelatorioDoTipoVenda(int TipoVenda) {
  switch (TipoVenda) {
    case 1: return kRelatorioBalcao;
    case 2: return kRelatorioDelivery;
    case 3: return kRelatorioMesa;
    case 4: return kRelatorioCartao;
    default: return 0;
  }
}

void CarregarImpressora(std::int16_t Relatorio, tImpressora& Imp) {
  // Store and terminal come from the data module. A row comes back only when all three joins match
  // the assignment for this report.
  const QString sql =
      "SELECT I.IMP_TERMICA, I.IMP_TIPOCOLUNA, I.IMP_COLUNACOMPRIMIDA, I.IMP_AEXPANDIDO, I.IMP_DEXPANDIDO, "
      "I.IMP_EXPANDLINHA, I.IMP_ANEGRITO, I.IMP_DNEGRITO, I.IMP_ACOMPRIMIDO, I.IMP_DCOMPRIMIDO, I.IMP_AJUSTBOB, "
      "I.IMP_WINDOWS, I.IMP_VERIFICACAO, I.IMP_BEEP, I.IMP_CMDGUILHOTINA, RI.IMP_PORTA, CR.REL_CODIGO, "
      "CR.REL_ARQUIVO, CR.REL_PREVIEW, I.IMP_CODIGO "
      "FROM RELIMPRRELA RL "
      "INNER JOIN CADRELATORIO CR ON (CR.LOJ_CODIGO = RL.LOJ_CODIGO AND CR.REL_CODIGO = RL.REL_CODIGO) "
      "INNER JOIN RELIMPRPDV RI ON (RI.LOJ_CODIGO = RL.LOJ_CODIGO AND RI.PDV_CODIGO = RL.PDV_CODIGO AND "
      "RI.IMP_CODIGO = RL.IMP_CODIGO) "
      "INNER JOIN CADIMPRESSORA I ON (I.LOJ_CODIGO = RL.LOJ_CODIGO AND I.IMP_CODIGO = RL.IMP_CODIGO) "
      "WHERE RL.LOJ_CODIGO = " + QString::number(MD->iLOJ_CODIGO) +
      " AND RL.REL_CODIGO = " + QString::number(Relatorio) + " AND RL.PDV_CODIGO = " + QString::number(MD->iPDV_CODIGO);
  std::unique_ptr<TConsulta> q;
  MD->Consultar(sql, q, kTransacaoPrincipal);
  // No row reads empty texts and zero numbers (the query object's empty-result fields).
  Imp.Porta = Texto(*q, "IMP_PORTA");
  PreencherComuns(*q, Imp);
  // An IMP_CODIGO above zero marks a printer as assigned. With no row it reads 0, so
  // ImpressoraSelecionada is false.
  Imp.ImpressoraSelecionada = q->FieldByName(QStringLiteral("IMP_CODIGO")).AsInteger() > 0;
  Imp.ImpArquivo = Texto(*q, "REL_ARQUIVO");
  Imp.ImpPreview = Texto(*q, "REL_PREVIEW") == u"S";
}

bool CarregarImpressoraMestre(tImpressora& Imp) {
  // The port comes from the configuration cache, which raises when the setting is missing. The
  // model code is read straight from the configuration dataset and picks the CADIMPRESSORA row.
  const QString porta = ValorConfiguracao("CFG_IMPRMESTPORTA");
  const int modelo = MD->cdsConfiguracoes.FieldByName(QStringLiteral("CFG_IMPRMESTMODELO")).AsInteger();
  // The master printer is looked up in the default store iLojaPadrao, not in iLOJ_CODIGO as the
  // report look-up is.
  const QString sql =
      "SELECT RI.IMP_PORTA, I.IMP_TERMICA, I.IMP_TIPOCOLUNA, I.IMP_COLUNACOMPRIMIDA, I.IMP_AEXPANDIDO, "
      "I.IMP_DEXPANDIDO, I.IMP_EXPANDLINHA, I.IMP_ANEGRITO, I.IMP_DNEGRITO, I.IMP_ACOMPRIMIDO, I.IMP_DCOMPRIMIDO, "
      "I.IMP_AJUSTBOB, I.IMP_WINDOWS, I.IMP_VERIFICACAO, I.IMP_BEEP, I.IMP_CMDGUILHOTINA, I.IMP_PAUSAIMPRESSAO "
      "FROM CADIMPRESSORA I "
      "INNER JOIN RELIMPRPDV RI ON (RI.IMP_CODIGO = I.IMP_CODIGO AND RI.LOJ_CODIGO = I.LOJ_CODIGO) "
      "WHERE RI.PDV_CODIGO = " + QString::number(MD->iPDV_CODIGO) + " AND I.LOJ_CODIGO = " +
      QString::number(MD->iLojaPadrao) + " AND I.IMP_CODIGO = " + QString::number(modelo);
  std::unique_ptr<TConsulta> q;
  MD->Consultar(sql, q, kTransacaoPrincipal);
  bool achou = false;
  // Zero rows or more than one leave the record untouched. When found, the port is the configured
  // one, not the RELIMPRPDV port the query also returns.
  if (q->RecordCount() == 1) {
    Imp.Porta = porta;
    PreencherComuns(*q, Imp);
    achou = true;
  }
  q.reset();
  // The blank-port check reads the record as it now stands, so a record left unchanged with a
  // blank port logs too.
  if (EstaVazio(Imp.Porta)) GravarLog(QStringLiteral("Sem porta definida."));
  return achou;
}
