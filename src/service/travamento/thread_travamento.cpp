#include "service/travamento/thread_travamento.h"

#include <QFileInfo>
#include <exception>
#include <functional>
#include <mutex>

#include "data/excecao.h"
#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "platform/espera_sem_trava.h"
#include "service/categoria_threads.h"
#include "service/travamento/travamento.h"

namespace {

constexpr int kIntervaloTravamentoMs = 50;

// Every file of a mask, each handled under the data module's lock; a failure ends only the handling
// of its own file. True when one was left for a later look: held by its writer, still empty and
// waited for, or still there after its handling (it could not be read) and not one left alone.
bool TratarArquivos(TMD& md, const QStringList& encontrados, RequisicoesRetidas& retidas,
                    RequisicoesEmEscrita& emEscrita, RequisicoesVazias& vazias, const QString& inicio,
                    const QString& operacao, const std::function<void(const QString&)>& tratar) {
  // A request that could not be deleted was taken once; it is left out, lines and all.
  const QStringList arquivos = retidas.ATratar(encontrados);
  if (arquivos.isEmpty()) return false;
  // A request its writer still holds open is not complete yet: it waits for the next pass. One look
  // at the open files serves the whole batch, before the data module's lock is taken. A request
  // still empty may be one its writer has made and not yet written: it stays in the folder, looked
  // at again at each pass, until it has stayed empty for as long as the print intake waits for an
  // empty request; then it is handled (an empty request is deleted without a reply). A pass that
  // only passes over held or waited-for requests writes no lines.
  const QStringList livres = vazias.Prontas(emEscrita.Livres(arquivos));
  if (livres.isEmpty()) return emEscrita.Alguma() || vazias.Alguma();
  GravarLogCategoria(kCategoriaThreads, inicio);
  for (const QString& arquivo : livres) {
    const QString nome = QFileInfo(arquivo).fileName();
    try {
      TravaLiberadaNasEsperas trava(md.Trava());
      tratar(nome);
    } catch (...) {
      GravarLog(operacao + " - Arquivo: " + NomeNoLog(nome) + " Erro: " + MensagemDaFalha(std::current_exception()));
    }
  }
  GravarLogCategoria(kCategoriaThreads, inicio + " - fim");
  bool restou = emEscrita.Alguma() || vazias.Alguma();
  for (const QString& arquivo : livres) restou = restou || (QFileInfo::exists(arquivo) && !retidas.Retida(arquivo));
  return restou;
}

}  // namespace

TThreadTravamento::~TThreadTravamento() {
  Terminate();
  WaitFor();
}

void TThreadTravamento::Execute() { RepetirAteTerminar(kIntervaloTravamentoMs, pasta_, [this] { return Passada(); }); }

bool TThreadTravamento::Passada() {
  const std::vector<QStringList> arquivos = pasta_.Arquivos({QStringLiteral("*.LCK"), QStringLiteral("*.SQL")});
  const bool travamentos =
      TratarArquivos(md_, arquivos[0], retidasTravamento_, emEscritaTravamento_, vaziasTravamento_,
                     "TThreadTravamento", "TratarTravamento",
                     [this](const QString& nome) { TratarTravamento(md_, us_PathArq, nome, &retidasTravamento_); });
  const bool sqls =
      TratarArquivos(md_, arquivos[1], retidasSQL_, emEscritaSQL_, vaziasSQL_, "TratarExecSQL", "TratarExecSQL",
                     [this](const QString& nome) { TratarExecSQL(md_, us_PathArq, nome, chaveSQL_, &retidasSQL_); });
  return travamentos || sqls;
}
