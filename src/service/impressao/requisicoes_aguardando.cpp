/*
 * Keeps the production requests waiting for a retry, keyed by cleaned path, and uses the steady
 * clock to decide which folder entries a pass may try. ATratar filters a pass's list and forgets
 * entries that are gone or rewritten. Falhou records or extends a wait with a doubling pause, and
 * Terminou ends one. Estado and the DescricaoAguardando functions turn the waits into status and
 * log text.
 */
#include "service/impressao/requisicoes_aguardando.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include "data/funcoes/funcoes_log.h"

QStringList RequisicoesAguardando::ATratar(const QStringList& caminhos) {
  if (aguardando_.empty()) return caminhos;
  QSet<QString> presentes;
  // Paths are cleaned so that two spellings of one file meet the same entry.
  for (const QString& caminho : caminhos) presentes.insert(QDir::cleanPath(caminho));
  // Requests absent from this listing are forgotten, so one that comes back later starts a new
  // wait.
  std::erase_if(aguardando_, [&](const auto& espera) { return !presentes.contains(espera.first); });
  const Relogio::time_point agora = Agora();
  QStringList aTratar;
  for (const QString& caminho : caminhos) {
    const auto espera = aguardando_.find(QDir::cleanPath(caminho));
    if (espera != aguardando_.end()) {
      if (QFileInfo(caminho).lastModified() != espera->second.Modificacao) {
        aguardando_.erase(espera);  // written anew: a request of its own
      } else if (agora < espera->second.Proxima) {
        // Not yet due: left out of this pass but still remembered.
        continue;
      }
    }
    aTratar << caminho;
  }
  return aTratar;
}

const RequisicoesAguardando::Aguardando* RequisicoesAguardando::Da(const QString& caminho) const {
  const auto espera = aguardando_.find(QDir::cleanPath(caminho));
  return espera == aguardando_.end() ? nullptr : &espera->second;
}

RequisicoesAguardando::Falha RequisicoesAguardando::Falhou(const QString& caminho, const QDateTime& modificacao,
                                                           const ResultadoProducao& resultado) {
  const QString chave = QDir::cleanPath(caminho);
  const Relogio::time_point agora = Agora();
  auto espera = aguardando_.find(chave);
  Falha falha = Falha::Outra;
  // An unknown request, or one read with another modification time, starts a new wait and counts
  // as its first failure.
  if (espera == aguardando_.end() || espera->second.Modificacao != modificacao) {
    Aguardando nova;
    nova.Modificacao = modificacao;
    nova.PrimeiraFalha = AgoraRelogio();
    nova.Desde = agora;
    espera = aguardando_.insert_or_assign(chave, nova).first;
    falha = Falha::Primeira;
  }
  Aguardando& a = espera->second;
  // The 6-hour limit is only checked on later failures, measured from the first failure's Desde,
  // so a first failure never gives up.
  if (falha == Falha::Outra && agora - a.Desde >= kDesistencia) {
    aguardando_.erase(espera);
    return Falha::Desistida;
  }
  ++a.Tentativas;
  // Example: the pauses go 5, 10, 20, 40 s, then 60 s for every later failure, because 80 is
  // capped at kPausaMaxima.
  a.Pausa = falha == Falha::Primeira ? Relogio::duration(kPrimeiraPausa)
                                     : std::min<Relogio::duration>(a.Pausa * 2, Relogio::duration(kPausaMaxima));
  a.Proxima = agora + a.Pausa;
  // A try that named no item keeps what the previous one asked for.
  if (!resultado.ItensAguardando.isEmpty()) a.Itens = resultado.ItensAguardando;
  // The departments are always replaced by this try's, unlike the items above.
  a.Departamentos = resultado.Aguardando;
  return falha;
}

std::optional<RequisicoesAguardando::Aguardando> RequisicoesAguardando::Terminou(const QString& caminho,
                                                                                 const QDateTime& modificacao) {
  const auto espera = aguardando_.find(QDir::cleanPath(caminho));
  if (espera == aguardando_.end()) return std::nullopt;
  std::optional<Aguardando> terminou;
  // A wait recorded under another modification time belongs to an earlier writing: it is dropped
  // but not returned.
  if (espera->second.Modificacao == modificacao) terminou = espera->second;
  aguardando_.erase(espera);
  return terminou;
}

QString RequisicoesAguardando::Estado() const {
  // Each printer once, with the first failure of the requests that wait for it.
  std::map<QString, QDateTime> desde;
  for (const auto& [caminho, espera] : aguardando_) {
    for (const DepartamentoAguardando& departamento : espera.Departamentos) {
      // Departments that describe alike merge across requests, keeping the earliest first failure.
      QDateTime& inicio = desde[DescricaoAguardando(departamento)];
      if (inicio.isNull() || espera.PrimeiraFalha < inicio) inicio = espera.PrimeiraFalha;
    }
  }
  if (desde.empty()) return QString::fromUtf8("Nenhuma impressão aguardando");
  std::vector<std::pair<QDateTime, QString>> ordem;
  for (const auto& [descricao, inicio] : desde) ordem.emplace_back(inicio, descricao);
  // Sorting by time, then by description, lists the printer waited for longest first.
  std::sort(ordem.begin(), ordem.end());
  QStringList partes;
  for (const auto& [inicio, descricao] : ordem)
    partes << descricao + QStringLiteral(" desde ") + HorarioAguardando(inicio);
  return QString::fromUtf8("Impressão aguardando: ") + partes.join(QStringLiteral("; "));
}

QString HorarioAguardando(const QDateTime& quando) { return quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

QString DescricaoAguardando(const DepartamentoAguardando& departamento) {
  // A blank title falls back to the department number, and a blank port falls back to the
  // held-rows reason.
  const QString titulo = departamento.Titulo.trimmed().isEmpty()
                             ? QStringLiteral("departamento ") + departamento.Departamento
                             : departamento.Titulo.trimmed();
  const QString motivo = departamento.Porta.trimmed().isEmpty() ? QString::fromUtf8("itens em uso por outra transação")
                                                                : departamento.Porta.trimmed();
  // Texts of the database, shown on one line.
  return NomeNoLog(titulo + QStringLiteral(" (") + motivo + u')');
}

QString DescricaoAguardando(const std::vector<DepartamentoAguardando>& departamentos) {
  QStringList descricoes;
  for (const DepartamentoAguardando& departamento : departamentos) {
    const QString descricao = DescricaoAguardando(departamento);
    // Duplicates are found by their text, so departments that describe alike are named once, in
    // first-seen order.
    if (!descricoes.contains(descricao)) descricoes << descricao;
  }
  return descricoes.join(QStringLiteral(", "));
}
