/*
 * Asks systemd about units, and asks it to start them, by running systemctl with bounded output
 * and time-out and without this program's secrets. It then reads systemctl's "Name=value" lines.
 * EstadoServico maps LoadState and ActiveState to the numeric states, while PedirInicioServico
 * checks only the exit code.
 */
#include "platform/servicos.h"

#include <QStringList>

#include "platform/execucao.h"
#include "platform/processos.h"

namespace {

constexpr int kTempoLimiteMs = 10000;
constexpr qsizetype kLimiteResposta = 64 * 1024;

struct Resposta {
  bool iniciou = false;   // systemctl was found and started
  bool executou = false;  // and ended by itself within the time-out
  int codigo = 0;
  QString saida;
};

// The service controller gets no secret of this program (AmbienteSemSegredos).
Resposta Systemctl(const QStringList& argumentos) {
  PedidoExecucao pedido(QStringLiteral("systemctl"), argumentos);
  pedido.ambiente = AmbienteSemSegredos();
  pedido.limiteSaida = kLimiteResposta;
  pedido.tempoLimiteMs = kTempoLimiteMs;
  const ResultadoExecucao r = ExecutarAteOFim(pedido);
  Resposta resposta;
  resposta.iniciou = r.iniciou;
  // A run that timed out or was ended by a signal keeps executou false and has no output, and
  // EstadoServico answers 0 for it.
  if (!r.terminou || r.sinal != 0) return resposta;
  resposta.executou = true;
  resposta.codigo = r.codigo;
  resposta.saida = QString::fromLocal8Bit(r.saida);
  return resposta;
}

QString Propriedade(const QString& saida, const QString& nome) {
  for (const QString& linha : saida.split(u'\n')) {
    // The first line that starts with the name and '=' wins; an absent property gives an empty
    // string.
    if (linha.startsWith(nome + u'=')) return linha.mid(nome.size() + 1).trimmed();
  }
  return QString();
}

}  // namespace

int EstadoServico(const QString& servico) {
  // The "--" keeps a unit name that begins with '-' from being read as an option.
  const Resposta r = Systemctl({QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState"),
                                QStringLiteral("--"), servico});
  if (!r.iniciou) return -2;
  if (!r.executou) return 0;
  const QString carga = Propriedade(r.saida, QStringLiteral("LoadState"));
  // A failing exit with no LoadState line means systemctl ran but got nothing from systemd.
  if (r.codigo != 0 && carga.isEmpty()) return -2;
  if (carga == u"not-found") return -1;
  const QString estado = Propriedade(r.saida, QStringLiteral("ActiveState"));
  if (estado == u"active" || estado == u"reloading") return 4;
  if (estado == u"activating") return 2;
  if (estado == u"deactivating") return 3;
  if (estado == u"inactive" || estado == u"failed") return 1;
  return 0;
}

bool PedirInicioServico(const QString& servico) {
  const Resposta r = Systemctl({QStringLiteral("start"), QStringLiteral("--no-block"), QStringLiteral("--"), servico});
  return r.executou && r.codigo == 0;
}
