/*
 * Decides whether a request holds no content and how long it has stayed empty. Vazia opens the
 * file through ArquivoRequisicao and reads it only when it is at most 3 bytes. A wait keeps its
 * start as "hh:nn:ss" text and compares it with the time now through DiferencaSegundos. Prontas
 * rebuilds its map at each call.
 */
#include "service/requisicoes_vazias.h"

#include <atomic>

#include "data/funcoes/funcoes_texto.h"
#include "platform/arquivo_requisicao.h"
#include "platform/regional.h"

namespace {

constexpr int kSegundosEsperaVazia = 15;
const QByteArray kMarcaUtf8("\xEF\xBB\xBF");

QDateTime AgoraDoSistema() { return QDateTime::currentDateTime(); }
// An atomic pointer lets tests swap the clock while request threads read it.
std::atomic<RelogioEspera> relogioEspera{&AgoraDoSistema};

QString HoraDaEspera() { return FormatarDataHora(QStringLiteral("hh:nn:ss"), relogioEspera.load()()); }

// The request holds nothing (so far); false also when it cannot be read as a request at all.
bool Vazia(const QString& caminho) {
  ArquivoRequisicao arquivo;
  if (arquivo.Abrir(caminho) != ArquivoRequisicao::Abertura::Aberto) return false;
  // A file longer than the 3-byte mark has content and needs no reading.
  if (arquivo.Tamanho() > kMarcaUtf8.size()) return false;
  const std::optional<QByteArray> bytes = arquivo.Ler(kMarcaUtf8.size() + 1);
  return bytes && SemConteudo(*bytes);
}

}  // namespace

void DefinirRelogioEspera(RelogioEspera relogio) { relogioEspera.store(relogio ? relogio : &AgoraDoSistema); }

bool SemConteudo(const QByteArray& bytes) { return bytes.isEmpty() || bytes == kMarcaUtf8; }

EsperaRequisicaoVazia::EsperaRequisicaoVazia() : inicio_(HoraDaEspera()) {}

// Whole seconds of the time of day are compared, so a wait begun at 10:00:00 is over at 10:00:16,
// not at 10:00:15.
bool EsperaRequisicaoVazia::Acabou() const { return DiferencaSegundos(inicio_, HoraDaEspera()) > kSegundosEsperaVazia; }

QStringList RequisicoesVazias::Prontas(const QStringList& caminhos) {
  std::map<QString, EsperaRequisicaoVazia> esperas;
  QStringList prontas;
  for (const QString& caminho : caminhos) {
    if (!Vazia(caminho)) {
      prontas << caminho;
      continue;
    }
    auto antes = esperas_.find(caminho);
    // The copy of an earlier wait keeps its start; a request first found empty now starts a new
    // wait.
    const EsperaRequisicaoVazia espera = antes != esperas_.end() ? antes->second : EsperaRequisicaoVazia();
    if (espera.Acabou())
      prontas << caminho;  // taken as empty now
    else
      esperas.emplace(caminho, espera);
  }
  // The swap drops every wait not found this call: the request has content, its wait is over, or
  // it is gone.
  esperas_.swap(esperas);
  return prontas;
}
