/*
 * Each call asks which paths are held for writing, passes the free ones through and rebuilds the
 * map of held ones. An earlier entry is carried over only when size and modification time both
 * match, so a file that grows or is touched restarts its 15 seconds.
 */
#include "service/requisicoes_em_escrita.h"

#include <QFileInfo>

#include "data/funcoes/funcoes_log.h"
#include "platform/compartilhamento.h"

namespace {
constexpr auto kAviso = std::chrono::seconds(15);
}  // namespace

QStringList RequisicoesEmEscrita::Livres(const QStringList& caminhos) {
  // There is one flag per path, read by index, so it must follow the order of `caminhos`.
  const std::vector<bool> emEscrita = ArquivosEmEscrita(caminhos);
  const Relogio::time_point agora = Agora();
  std::map<QString, Segurada> seguradas;
  QStringList livres;
  for (qsizetype i = 0; i < caminhos.size(); ++i) {
    const QString& caminho = caminhos[i];
    if (!emEscrita[static_cast<size_t>(i)]) {
      livres << caminho;
      continue;
    }
    const QFileInfo info(caminho);
    Segurada atual{agora, info.size(), info.lastModified(), false};
    const auto antes = seguradas_.find(caminho);
    if (antes != seguradas_.end() && antes->second.tamanho == atual.tamanho &&
        antes->second.modificacao == atual.modificacao)
      atual = antes->second;  // unchanged since: still counted from when it was first held
    // With a request first held at 0 s and checked again at 15.5 s, the line is written once;
    // `avisada` is carried along, so later calls stay silent.
    if (!atual.avisada && agora - atual.desde > kAviso) {
      atual.avisada = true;
      GravarLog(operacao_ + QStringLiteral(" - Arquivo: ") + NomeNoLog(info.fileName()) +
                QStringLiteral(" Erro: em uso por outro programa há mais de 15 segundos; será lido quando o "
                               "programa o liberar."));
    }
    seguradas.emplace(caminho, atual);
  }
  // A request let go, taken or gone is forgotten.
  seguradas_.swap(seguradas);
  return livres;
}
