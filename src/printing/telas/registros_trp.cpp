/*
 * Keeps, per screen, quoted cash date and sale, the set of duplicate keys TRP holds. Ler fills a
 * set with one query the first time it is asked and returns the stored set afterwards.
 * ExisteRegistroTRP tests against that set. Registrar adds the keys of newly written rows, but
 * only to sets already read.
 */
#include "printing/telas/registros_trp.h"

#include <memory>

#include "data/excecao.h"
#include "data/modulo/md.h"

std::set<TChaveTRP>& TRegistrosTRP::Ler(const Fila& fila, int Transacao) {
  auto lida = lidas_.find(fila);
  if (lida != lidas_.end()) return lida->second;

  const auto& [tela, data, venda] = fila;
  std::unique_ptr<TConsulta> q;
  const QString sql = "SELECT T.TRP_SEQAUX, T.TRP_TIPOVENDA, T.TRP_CTRLVENDA, T.TRP_CODPRODUTO, T.VIT_NUMLANCTO "
                      "FROM TRP T WHERE T.LOJ_CODIGO = " + QString::number(MD->iLOJ_CODIGO) +
                      " AND T.TRP_CODIGO = " + tela + " AND T.CAI_DATA = " + data +
                      " AND T.VEN_CONTROLE = " + QString::number(venda);
  if (MD->Consultar(sql, q, static_cast<quint8>(Transacao + 10)) != kSqlConcluido) {
    // Unlike the screen-list queries, a refused read raises; in EnvioTRP this rolls back the
    // request.
    throw Excecao("A fila de produção não pôde ser lida para a tela " + tela + ".");
  }
  std::set<TChaveTRP> chaves;
  const char* colunas[] = {"TRP_SEQAUX", "TRP_TIPOVENDA", "TRP_CTRLVENDA", "TRP_CODPRODUTO", "VIT_NUMLANCTO"};
  for (q->First(); !q->Eof(); q->Next()) {
    bool completa = true;
    // A row with any NULL column of the key is skipped, so it never matches.
    for (const char* coluna : colunas) completa = completa && !q->FieldByName(coluna).IsNull();
    if (!completa) continue;
    chaves.insert({q->FieldByName(colunas[0]).AsInteger(), q->FieldByName(colunas[1]).AsInteger(),
                   q->FieldByName(colunas[2]).AsInteger(), q->FieldByName(colunas[3]).AsInteger(),
                   q->FieldByName(colunas[4]).AsInteger()});
  }
  // The returned reference points into the map node, which later insertions into lidas_ leave in
  // place.
  return lidas_.emplace(fila, std::move(chaves)).first->second;
}

bool TRegistrosTRP::ExisteRegistroTRP(const QString& TRP_CODIGO, const QString& CAI_DATA, int VEN_CONTROLE,
                                      const TChaveTRP& Chave, int Transacao) {
  return Ler({TRP_CODIGO, CAI_DATA, VEN_CONTROLE}, Transacao).contains(Chave);
}

void TRegistrosTRP::Registrar(const QString& TRP_CODIGO, const QString& CAI_DATA, int VEN_CONTROLE,
                              const TChaveTRP& Chave) {
  const auto lida = lidas_.find({TRP_CODIGO, CAI_DATA, VEN_CONTROLE});
  // A set not yet read is left alone; its first test reads it from the database.
  if (lida != lidas_.end()) lida->second.insert(Chave);
}
