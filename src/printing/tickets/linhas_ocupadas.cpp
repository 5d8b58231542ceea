/*
 * Writes each held-row failure once. RegistrarLinhaOcupada keeps its message in a process-wide set
 * and writes it only the first time. EncerrarLinhasOcupadas logs and forgets each message whose
 * items were all marked, so a later failure is written again.
 */
#include "printing/tickets/linhas_ocupadas.h"

#include <QStringList>

#include "data/funcoes/funcoes_log.h"
#include "printing/falha_impressao.h"

namespace {

// The messages of the failures whose lines are written.
QSet<QString>& Mensagens() {
  static QSet<QString> mensagens;
  return mensagens;
}

// Takes the text after the last blank: "... 4,6,9" gives "4,6,9"; a message with no blank yields
// the whole message.
QString ItensDaMensagem(const QString& mensagem) { return mensagem.mid(mensagem.lastIndexOf(u' ') + 1); }

}  // namespace

void RegistrarLinhaOcupada(const QString& mensagem) {
  if (Mensagens().contains(mensagem)) return;
  Mensagens().insert(mensagem);
  RegistrarFalhaImprimirDepto(mensagem);
}

void EncerrarLinhasOcupadas(const QSet<int>& marcados) {
  QSet<QString>& mensagens = Mensagens();
  for (auto m = mensagens.begin(); m != mensagens.end();) {
    // A message with no numbers counts as fully marked and is dropped.
    bool todos = true;
    for (const QString& numero : ItensDaMensagem(*m).split(u',', Qt::SkipEmptyParts))
      todos = todos && marcados.contains(numero.toInt());
    if (todos) {
      GravarLog("Itens marcados como impressos: " + ItensDaMensagem(*m));
      m = mensagens.erase(m);
    } else {
      ++m;
    }
  }
}
