/*
 * Keeps one table row per print-failure code, indexed directly by the enum value, and builds every
 * log text from it. The main-log line comes from the code, the bracket flag and the routine; the
 * on-screen line comes from the code alone. RegistrarFalhaImpressao writes all three places, and
 * the two named wrappers fix its code and text prefixes. The static_assert ties the table to the
 * enum, so a new code needs both an enum value and a table row in the same position.
 */
#include "printing/falha_impressao.h"

#include <array>
#include <cstddef>

#include "data/funcoes/funcoes_log.h"
#include "data/janelas.h"

namespace {

// The fixed data of one failure code. Falha is only read by the compile-time order check.
struct DadosFalhaImpressao {
  FalhaImpressao Falha;
  const char* Codigo;
  const char* Rotina;     // the routine the main-log line names
  bool EntreColchetes;    // the code written "[EP999]" in the main log
  bool TracoComLinhaLog;  // the main-log line written to the trace too
};

// The size 15 must match the enum. A missing initializer would leave a value-initialized row whose
// Falha is EP001, which fails the order check.
constexpr std::array<DadosFalhaImpressao, 15> kTabelaFalhasImpressao{{
    {FalhaImpressao::EP001, "EP001", "Timer", false, false},
    {FalhaImpressao::EP002, "EP002", "Timer", false, false},
    {FalhaImpressao::EP003, "EP003", "Impressao", false, false},
    {FalhaImpressao::EP004, "EP004", "Impressao", false, false},
    {FalhaImpressao::EP005, "EP005", "ImprLancto", false, true},
    {FalhaImpressao::EP006, "EP006", "ImprLancto", false, true},
    {FalhaImpressao::EP007, "EP007", "EnviarTRP", false, true},
    {FalhaImpressao::EP008, "EP008", "ImprimirDepto", false, false},
    {FalhaImpressao::EP009, "EP009", "ImprLancto", false, false},
    {FalhaImpressao::EP010, "EP010", "ImprLancto", false, false},
    {FalhaImpressao::EP011, "EP011", "Impressao", false, false},
    {FalhaImpressao::EP012, "EP012", "ImprLancto", false, true},
    {FalhaImpressao::EP013, "EP013", "ImprLancto", false, true},
    {FalhaImpressao::EP999, "EP999", "ImprimeItensPorDepto", true, false},
    {FalhaImpressao::ER008, "ER008", "ImprimeItensPorDepto", true, false},
}};

// Compares each row's enum value to its index; for example, EP999 must sit at 13 and ER008 at 14.
constexpr bool TabelaFalhasNaOrdem() {
  for (std::size_t i = 0; i < kTabelaFalhasImpressao.size(); ++i) {
    if (static_cast<std::size_t>(kTabelaFalhasImpressao[i].Falha) != i) return false;
  }
  return true;
}
static_assert(TabelaFalhasNaOrdem(), "kTabelaFalhasImpressao holds each FalhaImpressao once, in the enum's order");

// Indexes without a range check, relying on the order the static_assert proves.
const DadosFalhaImpressao& DadosDaFalha(FalhaImpressao falha) {
  return kTabelaFalhasImpressao[static_cast<std::size_t>(falha)];
}

QString CodigoDaFalha(FalhaImpressao falha) { return QString::fromLatin1(DadosDaFalha(falha).Codigo); }

QString LinhaLogDaFalha(FalhaImpressao falha, const QString& texto) {
  const DadosFalhaImpressao& dados = DadosDaFalha(falha);
  const QString codigo = CodigoDaFalha(falha);
  // For example, EP011 with "x" gives "EP011 Impressao - x". Only rows flagged EntreColchetes get
  // brackets.
  return (dados.EntreColchetes ? u'[' + codigo + u']' : codigo) + u' ' + QString::fromLatin1(dados.Rotina) +
         QStringLiteral(" - ") + texto;
}

}  // namespace

void GravarLogFalhaImpressao(FalhaImpressao falha, const QString& texto) { GravarLog(LinhaLogDaFalha(falha, texto)); }

void GravaLogMemoFalhaImpressao(FalhaImpressao falha, const QString& texto) {
  // The fixed "." follows the text, so a text that already ends in a period shows two.
  GravaLogMemo(QStringLiteral("Problema na impressão da produção. [%1] %2.").arg(CodigoDaFalha(falha), texto));
}

void RegistrarFalhaImpressao(FalhaImpressao falha, const QString& textoLog, const QString& textoTela,
                             const std::optional<QString>& linhaTraco) {
  // Built once and reused for the trace, so the main-log and trace copies are identical.
  const QString linha = LinhaLogDaFalha(falha, textoLog);
  GravarLog(linha);
  GravaLogMemoFalhaImpressao(falha, textoTela);
  // The table flag takes precedence. For EP005, EP006, EP007, EP012 and EP013 a given linhaTraco
  // is ignored.
  if (DadosDaFalha(falha).TracoComLinhaLog) {
    GravaLogAux(linha);
  } else if (linhaTraco) {
    GravaLogAux(*linhaTraco);
  }
}

void RegistrarFalhaImprimirDepto(const QString& mensagem) {
  // The on-screen text starts with a blank, so the screen shows "[EP008]  Erro: ..." with two
  // blanks.
  RegistrarFalhaImpressao(FalhaImpressao::EP008, "Erro: " + mensagem, " Erro: " + mensagem);
}

void RegistrarFalhaTicketProducao(const QString& mensagem) {
  RegistrarFalhaImpressao(FalhaImpressao::ER008, "Exception: " + mensagem, mensagem);
}
