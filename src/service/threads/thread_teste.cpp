#include "service/threads/thread_teste.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/funcoes/funcoes_log.h"
#include "platform/caminhos.h"
#include "service/categoria_threads.h"

namespace {
constexpr int kIntervaloTesteMs = 50;
constexpr int kTentativasRenomear = 21;
constexpr int kPausaRenomearMs = 1500;
}  // namespace

TThreadTeste::~TThreadTeste() {
  Terminate();
  WaitFor();
}

void TThreadTeste::Execute() { RepetirAteTerminar(kIntervaloTesteMs, pasta_, [this] { return Passada(); }); }

bool TThreadTeste::Passada() {
  const QStringList arquivos = pasta_.Arquivos({QStringLiteral("*.TST")}).front();
  if (arquivos.isEmpty()) return false;
  GravarLogCategoria(kCategoriaThreads, QStringLiteral("TThreadTeste"));
  bool restou = false;
  for (const QString& arquivo : arquivos) {
    Responder(arquivo);
    restou = restou || QFileInfo::exists(arquivo);
  }
  GravarLogCategoria(kCategoriaThreads, QStringLiteral("TThreadTeste - fim"));
  return restou;
}

void TThreadTeste::Responder(const QString& caminho) {
  const QString nome = QFileInfo(caminho).fileName();
  // The folder's names ignore letter case, as the prober's do: "pdv.tst" is answered as "pdv.RET".
  const QString resposta = QString(nome).replace(QStringLiteral(".TST"), QStringLiteral(".RET"), Qt::CaseInsensitive);
  // A reply of that name in any letter case is the one the prober waits for: one left from an
  // earlier probe is replaced, never waited for.
  // Beside the probe: the name is never read as a Windows path, so it cannot lead out of the folder.
  const QDir pasta = QFileInfo(caminho).dir();
  const QString destino = pasta.filePath(NomeExistente(pasta.path(), resposta));
  for (int tentativa = 1; tentativa <= kTentativasRenomear && QFileInfo::exists(caminho); ++tentativa) {
    if (::rename(QFile::encodeName(caminho).constData(), QFile::encodeName(destino).constData()) == 0) return;
    if (!QFileInfo::exists(caminho)) return;
    GravarLog("Erro ao renomear o arquivo: " + NomeNoLog(nome));
    if (tentativa == kTentativasRenomear) return;
    Pausar(kPausaRenomearMs);
    if (Terminated()) return;  // left for the next run
  }
}
