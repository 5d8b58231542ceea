/*
 * Runs the print thread's loop. Each pass lists the folder's *.PRN files, filters them and hands
 * each remaining one to EntradaImpressao. Tratar turns the intake's outcome into one of three
 * paths. A deferred request is left untouched, and a waiting one is recorded in Aguardando and
 * given up after too long. A finished one is deleted when handled or renamed to .err otherwise,
 * through retidas_. After each pass, the status line from Aguardando is sent only when it changed,
 * and Passada's answer says whether the folder needs a look at the next pause.
 */
#include "service/impressao/thread_impressao.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "data/excecao.h"
#include "data/funcoes/funcoes_log.h"
#include "data/janelas.h"
#include "platform/avisos_servico.h"
#include "platform/caminhos.h"
#include "printing/falha_impressao.h"
#include "service/categoria_threads.h"

namespace {

constexpr int kIntervaloImpressaoMs = 500;

// A.PRN becomes A.err.
QString NomeErro(const QString& caminho) {
  const QFileInfo info(caminho);
  const QString nome = info.fileName();
  const qsizetype ponto = nome.lastIndexOf(u'.');
  // Only the last extension goes: "a.b.PRN" becomes "a.b.err", and a name without a dot gets
  // ".err" added.
  return info.dir().filePath((ponto < 0 ? nome : nome.left(ponto)) + QStringLiteral(".err"));
}

// A line of a waiting request, in the main log, the on-screen log and on standard error (the
// journal of a service without a screen).
void AvisoAguardando(const QString& nomeNoLog, const QString& texto) {
  const QString linha = QStringLiteral("TThreadImpressao - Arquivo: ") + nomeNoLog + u' ' + texto;
  GravarLogEErroPadrao(linha);
  GravaLogMemo(linha);
}

QString ListaItens(const QList<int>& itens) {
  QStringList numeros;
  for (const int item : itens) numeros << QString::number(item);
  return numeros.join(u',');
}

}  // namespace

TThreadImpressao::TThreadImpressao(const QString& ps_PathArq, TMD& md, OperacoesImpressao& operacoes)
    : us_PathArq(ps_PathArq),
      entrada_(md, operacoes,
               [this](int ms) {
                 // The intake's pause sleeps ms milliseconds on this thread, then answers whether
                 // the thread may go on.
                 Pausar(ms);
                 return !Terminated();
               }),
      pasta_(ps_PathArq) {
  Apagar = [](const QString& caminho) { return QFile::remove(caminho); };
  // Takes the place of an older file of the new name.
  Renomear = [](const QString& de, const QString& para) {
    // ::rename is used because QFile::rename refuses when the target already exists.
    return ::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
  };
  EnviarEstado = [](const QString& estado) { return AvisarEstadoServico(estado); };
}

TThreadImpressao::~TThreadImpressao() {
  Terminate();
  WaitFor();
}

void TThreadImpressao::Execute() { RepetirAteTerminar(kIntervaloImpressaoMs, pasta_, [this] { return Passada(); }); }

bool TThreadImpressao::Passada() {
  QStringList pendentes;
  try {
    // The listing is filtered in turn by retidas_ (requests that could not leave), Aguardando
    // (waits not yet due) and EmEscrita (files still held by their writers).
    pendentes = EmEscrita.Livres(Aguardando.ATratar(retidas_.ATratar(pasta_.Arquivos({QStringLiteral("*.PRN")})[0])));
  } catch (...) {
    const QString erro = MensagemDaFalha(std::current_exception());
    const QString texto = QStringLiteral("Erro: ") + erro;
    RegistrarFalhaImpressao(FalhaImpressao::EP002, texto, texto);
    AvisarEstado();
    return true;  // looked at again after the pause
  }
  if (!pendentes.isEmpty()) {
    GravarLogCategoria(kCategoriaThreads, QStringLiteral("TThreadImpressao"));
    for (const QString& caminho : pendentes) Tratar(caminho);
    GravarLogCategoria(kCategoriaThreads, QStringLiteral("TThreadImpressao - fim"));
  }
  const bool avisado = AvisarEstado();
  return EmEscrita.Alguma() || Aguardando.Alguma() || !avisado;
}

bool TThreadImpressao::AvisarEstado() {
  const QString estado = Aguardando.Estado();
  // An unchanged status is not sent again. A failed send leaves estadoAvisado_ as it was, so a
  // later pass sends it again.
  if (estado == estadoAvisado_) return true;
  // Sent without waiting: a manager that cannot take it now gets it at a later pass.
  if (!EnviarEstado(estado)) return false;
  estadoAvisado_ = estado;
  return true;
}

void TThreadImpressao::Tratar(const QString& caminho) {
  const QString nome = QFileInfo(caminho).fileName();
  const QString nomeNoLog = NomeNoLog(nome);
  // A waiting request's next try asks only for what is still unprinted; its first try was logged.
  std::optional<NovaTentativa> tentativa;
  if (const RequisicoesAguardando::Aguardando* espera = Aguardando.Da(caminho))
    tentativa = NovaTentativa{espera->Modificacao, ListaItens(espera->Itens)};
  bool adiado = false;
  try {
    if (!tentativa) GravarLog(QStringLiteral("Arquivo = ") + nomeNoLog);
    const DesfechoImpressao desfecho = entrada_.ProcessarArquivoImpressao(us_PathArq, nome, tentativa);
    // A deferred request is left exactly as it was: no wait is recorded, nothing is removed and no
    // trace file is saved.
    adiado = desfecho == DesfechoImpressao::Adiado;
    if (!adiado) {
      // The intake may have waited for the request while its time moved on: it is known by the
      // time it had when it was read.
      QDateTime modificacao = entrada_.ModificacaoLida();
      if (modificacao.isNull()) modificacao = QFileInfo(caminho).lastModified();
      if (desfecho == DesfechoImpressao::Aguardando) {
        Aguardar(caminho, modificacao);
      } else {
        const std::optional<RequisicoesAguardando::Aguardando> esperou = Aguardando.Terminou(caminho, modificacao);
        // Only a handled request that had been waiting logs its try count. Tentativas counts the
        // failures, so two failed tries and then a success read "tentativa 3".
        if (esperou && desfecho == DesfechoImpressao::Tratado) {
          AvisoAguardando(nomeNoLog,
                          QString::fromUtf8("impresso na tentativa %3, após aguardar %1 desde %2.")
                              .arg(DescricaoAguardando(esperou->Departamentos), HorarioAguardando(esperou->PrimeiraFalha),
                                   QString::number(esperou->Tentativas + 1)));
        }
        Retirar(caminho, modificacao, desfecho);
      }
    }
  } catch (...) {
    const QString erro = MensagemDaFalha(std::current_exception());
    const QString texto = QStringLiteral("Arquivo: ") + nomeNoLog + QStringLiteral(" Erro: ") + erro;
    // Any exception from the intake or the removal is logged under EP001, and the trace file is
    // still saved below.
    RegistrarFalhaImpressao(FalhaImpressao::EP001, texto, texto);
  }
  // Each trace file holds the lines of one request.
  if (!adiado) SalvarLogAux(nome);
}

void TThreadImpressao::Aguardar(const QString& caminho, const QDateTime& modificacao) {
  const QString nomeNoLog = NomeNoLog(QFileInfo(caminho).fileName());
  const RequisicoesAguardando::Aguardando* espera = Aguardando.Da(caminho);
  // A copy is taken before Falhou, which erases the entry when it gives up, so the give-up message
  // still has the first failure and the try count.
  const RequisicoesAguardando::Aguardando antes = espera ? *espera : RequisicoesAguardando::Aguardando{};
  const ResultadoProducao& producao = entrada_.ProducaoLida();
  switch (Aguardando.Falhou(caminho, modificacao, producao)) {
    case RequisicoesAguardando::Falha::Primeira:
      AvisoAguardando(nomeNoLog, QString::fromUtf8("aguarda %1; será tentado de novo sozinho, a cada 5 a 60 segundos, "
                                                   "por até 6 horas, e só imprimirá o que falta.")
                                     .arg(DescricaoAguardando(producao.Aguardando)));
      break;
    case RequisicoesAguardando::Falha::Outra:
      break;
    case RequisicoesAguardando::Falha::Desistida:
      AvisoAguardando(nomeNoLog,
                      QString::fromUtf8("Erro: aguardou %1 desde %2 sem imprimir; desistiu após %3 "
                                        "tentativas e o renomeia para %4.")
                          .arg(DescricaoAguardando(producao.Aguardando), HorarioAguardando(antes.PrimeiraFalha),
                               QString::number(antes.Tentativas + 1), QFileInfo(NomeErro(caminho)).fileName()));
      // A given-up request leaves as a failure, so it is renamed to its .err name.
      Retirar(caminho, modificacao, DesfechoImpressao::Falhou);
      break;
  }
}

void TThreadImpressao::Retirar(const QString& caminho, const QDateTime& modificacao, DesfechoImpressao desfecho) {
  const bool tratado = desfecho == DesfechoImpressao::Tratado;
  const QString erro = NomeErro(caminho);
  // The removal goes through retidas_, so a request whose deletion or rename fails is not taken
  // again until it is gone or written anew.
  retidas_.Retirar(caminho, modificacao, QStringLiteral("TThreadImpressao"),
                   [&] { return tratado ? Apagar(caminho) : Renomear(caminho, erro); },
                   tratado ? QStringLiteral("não foi possível apagar o arquivo")
                           : QStringLiteral("não foi possível renomeá-lo para ") + QFileInfo(erro).fileName());
}
