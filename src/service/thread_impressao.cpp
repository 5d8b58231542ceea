/*
 * The print thread. Every 500 ms it lists the *.PRN requests of `us_PathArq`, skips the ones that
 * could not leave the folder before, and hands each of the rest to the intake. A handled request
 * is deleted; any other outcome renames it to .err. One that stays is remembered by name and
 * modification time. A failure while listing is logged as EP002, and a failure on one file as
 * EP001.
 */
#include "service/thread_impressao.h"

#include <stdio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/excecao.h"
#include "data/funcoes_log.h"
#include "data/janelas.h"
#include "platform/caminhos.h"
#include "printing/falha_impressao.h"

namespace {

constexpr int kPausaMs = 500;
const QString kCategoria = QStringLiteral("ThreadExecArquivo");

QDateTime Modificacao(const QString& caminho) { return QFileInfo(caminho).lastModified(); }

// A.PRN becomes A.err.
QString NomeErro(const QString& caminho) {
  const QFileInfo info(caminho);
  const QString nome = info.fileName();
  const qsizetype ponto = nome.lastIndexOf(u'.');
  // For example "/p/A.PRN" becomes "/p/A.err", "x.y.PRN" becomes "x.y.err", and "B" becomes
  // "B.err".
  return info.dir().filePath((ponto < 0 ? nome : nome.left(ponto)) + QStringLiteral(".err"));
}

}  // namespace

TThreadImpressao::TThreadImpressao(const QString& ps_PathArq, TMD& md, OperacoesImpressao& operacoes)
    : us_PathArq(ps_PathArq), entrada_(md, operacoes, [this](int ms) {
        Pausar(ms);
        return !Terminated();
      }) {
  Apagar = [](const QString& caminho) { return QFile::remove(caminho); };
  // Takes the place of an older file of the new name.
  Renomear = [](const QString& de, const QString& para) {
    // POSIX rename replaces an existing target, where QFile::rename fails when the target exists.
    return ::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
  };
}

TThreadImpressao::~TThreadImpressao() {
  // The thread is stopped and joined before the members it uses are destroyed.
  Terminate();
  WaitFor();
}

void TThreadImpressao::Execute() { RepetirAteTerminar(kPausaMs, [this] { Passada(); }); }

void TThreadImpressao::Passada() {
  QStringList pendentes;
  try {
    const QStringList arquivos = ArquivosDaMascara(us_PathArq + QStringLiteral("*.PRN"));
    QHash<QString, QString> caminhos;  // name -> path
    // The map is keyed by file name because `retidos_` stores names.
    for (const QString& caminho : arquivos) caminhos.insert(QFileInfo(caminho).fileName(), caminho);
    // A request that could not leave is forgotten once it is gone, and handled again once it changed.
    for (auto retido = retidos_.begin(); retido != retidos_.end();) {
      const auto caminho = caminhos.constFind(retido.key());
      if (caminho == caminhos.cend() || Modificacao(*caminho) != retido.value())
        retido = retidos_.erase(retido);
      else
        ++retido;
    }
    for (const QString& caminho : arquivos) {
      if (!retidos_.contains(QFileInfo(caminho).fileName())) pendentes << caminho;
    }
  } catch (...) {
    const QString erro = MensagemDaFalha(std::current_exception());
    GravarLog(QStringLiteral("EP002 Timer - Erro: ") + erro);
    GravaLogMemoFalhaImpressao(QStringLiteral("EP002"), QStringLiteral("Erro: ") + erro);
    return;
  }
  // An idle pass writes no category lines.
  if (pendentes.isEmpty()) return;
  GravarLogCategoria(kCategoria, QStringLiteral("TThreadImpressao"));
  for (const QString& caminho : pendentes) Tratar(caminho);
  GravarLogCategoria(kCategoria, QStringLiteral("TThreadImpressao - fim"));
}

void TThreadImpressao::Tratar(const QString& caminho) {
  const QString nome = QFileInfo(caminho).fileName();
  bool adiado = false;
  try {
    GravarLog(QStringLiteral("Arquivo = ") + nome);
    const DesfechoImpressao desfecho = entrada_.ProcessarArquivoImpressao(us_PathArq, nome);
    // A deferred request is neither removed nor remembered, so the next pass finds it again, and
    // no trace file is saved for it.
    adiado = desfecho == DesfechoImpressao::Adiado;
    if (!adiado && !Retirar(caminho, desfecho)) {
      // The modification time is read after the failure, so the request is taken again only once
      // it changes.
      retidos_.insert(nome, Modificacao(caminho));
      GravarLog(QStringLiteral("Arquivo ") + nome +
                QStringLiteral(" não pôde sair da pasta de impressão: não será tratado de novo enquanto não mudar."));
    }
  } catch (...) {
    const QString erro = MensagemDaFalha(std::current_exception());
    GravarLog(QStringLiteral("EP001 Timer - Arquivo: ") + nome + QStringLiteral(" Erro: ") + erro);
    GravaLogMemoFalhaImpressao(QStringLiteral("EP001"), QStringLiteral("Arquivo: ") + nome + QStringLiteral(" Erro: ") + erro);
  }
  // Each trace file holds the lines of one request.
  if (!adiado) SalvarLogAux(nome);
}

bool TThreadImpressao::Retirar(const QString& caminho, DesfechoImpressao desfecho) {
  if (desfecho == DesfechoImpressao::Tratado) {
    if (Apagar(caminho)) return true;
  } else {
    if (Renomear(caminho, NomeErro(caminho))) return true;
  }
  // A request that vanished meanwhile has left.
  return !QFileInfo::exists(caminho);
}
