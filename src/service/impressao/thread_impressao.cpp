#include "service/impressao/thread_impressao.h"

#include <stdio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "data/excecao.h"
#include "data/funcoes/funcoes_log.h"
#include "data/janelas.h"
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
  return info.dir().filePath((ponto < 0 ? nome : nome.left(ponto)) + QStringLiteral(".err"));
}

}  // namespace

TThreadImpressao::TThreadImpressao(const QString& ps_PathArq, TMD& md, OperacoesImpressao& operacoes)
    : us_PathArq(ps_PathArq),
      entrada_(md, operacoes,
               [this](int ms) {
                 Pausar(ms);
                 return !Terminated();
               }),
      pasta_(ps_PathArq) {
  Apagar = [](const QString& caminho) { return QFile::remove(caminho); };
  // Takes the place of an older file of the new name.
  Renomear = [](const QString& de, const QString& para) {
    return ::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
  };
}

TThreadImpressao::~TThreadImpressao() {
  Terminate();
  WaitFor();
}

void TThreadImpressao::Execute() { RepetirAteTerminar(kIntervaloImpressaoMs, pasta_, [this] { return Passada(); }); }

bool TThreadImpressao::Passada() {
  QStringList pendentes;
  try {
    pendentes = EmEscrita.Livres(retidas_.ATratar(pasta_.Arquivos({QStringLiteral("*.PRN")})[0]));
  } catch (...) {
    const QString erro = MensagemDaFalha(std::current_exception());
    RegistrarFalhaImpressao(QStringLiteral("EP002"), QStringLiteral("EP002 Timer - Erro: ") + erro,
                            QStringLiteral("Erro: ") + erro, std::nullopt);
    return true;  // looked at again after the pause
  }
  if (!pendentes.isEmpty()) {
    GravarLogCategoria(kCategoriaThreads, QStringLiteral("TThreadImpressao"));
    for (const QString& caminho : pendentes) Tratar(caminho);
    GravarLogCategoria(kCategoriaThreads, QStringLiteral("TThreadImpressao - fim"));
  }
  return EmEscrita.Alguma();
}

void TThreadImpressao::Tratar(const QString& caminho) {
  const QString nome = QFileInfo(caminho).fileName();
  const QString nomeNoLog = NomeNoLog(nome);
  bool adiado = false;
  try {
    GravarLog(QStringLiteral("Arquivo = ") + nomeNoLog);
    const DesfechoImpressao desfecho = entrada_.ProcessarArquivoImpressao(us_PathArq, nome);
    adiado = desfecho == DesfechoImpressao::Adiado;
    if (!adiado) {
      // The intake may have waited for the request while its time moved on: it is known by the
      // time it had when it was read.
      QDateTime modificacao = entrada_.ModificacaoLida();
      if (modificacao.isNull()) modificacao = QFileInfo(caminho).lastModified();
      Retirar(caminho, modificacao, desfecho);
    }
  } catch (...) {
    const QString erro = MensagemDaFalha(std::current_exception());
    RegistrarFalhaImpressao(QStringLiteral("EP001"),
                            QStringLiteral("EP001 Timer - Arquivo: ") + nomeNoLog + QStringLiteral(" Erro: ") + erro,
                            QStringLiteral("Arquivo: ") + nomeNoLog + QStringLiteral(" Erro: ") + erro, std::nullopt);
  }
  // Each trace file holds the lines of one request.
  if (!adiado) SalvarLogAux(nome);
}

void TThreadImpressao::Retirar(const QString& caminho, const QDateTime& modificacao, DesfechoImpressao desfecho) {
  const bool tratado = desfecho == DesfechoImpressao::Tratado;
  const QString erro = NomeErro(caminho);
  retidas_.Retirar(caminho, modificacao, QStringLiteral("TThreadImpressao"),
                   [&] { return tratado ? Apagar(caminho) : Renomear(caminho, erro); },
                   tratado ? QStringLiteral("não foi possível apagar o arquivo")
                           : QStringLiteral("não foi possível renomeá-lo para ") + QFileInfo(erro).fileName());
}
