/*
 * Answers liveness probes in the request folder by renaming each "*.TST" file so that ".TST"
 * becomes ".RET". Every 50 ms the thread's loop runs a pass. A pass lists the probes, writes a
 * start line and an end line to the log around the batch, and answers each probe in turn. A rename
 * that fails is tried again after a pause, until the probe is gone, the tries run out or the
 * thread is told to stop.
 */
#include "service/thread_teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/funcoes_log.h"
#include "data/funcoes_texto.h"
#include "platform/caminhos.h"

namespace {
// The pause between two passes of the loop.
constexpr int kPausaMs = 50;
// 21 tries with a pause between each pair of them: at most 20 pauses of 1.5 s, about 30 s spent on
// one probe that cannot be renamed.
constexpr int kTentativasRenomear = 21;
constexpr int kPausaRenomearMs = 1500;
const QString kCategoria = QStringLiteral("ThreadExecArquivo");
}  // namespace

// Asks the loop to stop and waits for it before the object's fields are destroyed.
TThreadTeste::~TThreadTeste() {
  Terminate();
  WaitFor();
}

void TThreadTeste::Execute() { RepetirAteTerminar(kPausaMs, [this] { Passada(); }); }

void TThreadTeste::Passada() {
  // The folder path ends with its separator, so the mask can be appended to it as it stands.
  const QStringList arquivos = ArquivosDaMascara(us_PathArq + "*.TST");
  // An empty folder writes no log lines.
  if (arquivos.isEmpty()) return;
  GravarLogCategoria(kCategoria, QStringLiteral("TThreadTeste"));
  for (const QString& arquivo : arquivos) Responder(arquivo);
  GravarLogCategoria(kCategoria, QStringLiteral("TThreadTeste - fim"));
}

void TThreadTeste::Responder(const QString& caminho) {
  const QFileInfo info(caminho);
  const QString nome = info.fileName();
  // For example, "PDV.TST" gives "PDV.RET".
  const QString resposta = SubstituirTexto(nome, QStringLiteral(".TST"), QStringLiteral(".RET"));
  // A name that holds ".TST" only in other letter case has no reply name of its own; renaming it
  // onto itself would answer nothing.
  if (resposta == nome) return;
  // The reply stays in the probe's own folder.
  const QString destino = info.dir().filePath(resposta);
  // The loop also ends once the probe is gone.
  for (int tentativa = 1; tentativa <= kTentativasRenomear && QFileInfo::exists(caminho); ++tentativa) {
    if (QFile::rename(caminho, destino)) return;
    // The rename failed, but the probe went away in the meantime, so there is nothing left to
    // answer.
    if (!QFileInfo::exists(caminho)) return;
    GravarLog("Erro ao renomear o arquivo: " + nome);
    // The last failed try returns without a pause, because no try follows it.
    if (tentativa == kTentativasRenomear) return;
    Pausar(kPausaRenomearMs);
    if (Terminated()) return;  // left for the next run
  }
}
