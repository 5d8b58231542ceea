#pragma once
// The production-screen queue's duplicate test for one request: the keys of the rows TRP holds for a
// screen and a sale are read once, at the first test of that screen and sale, and then kept up to
// date with the rows the request writes, so the test costs one query per screen and sale instead of
// one per item.
#include <QString>
#include <map>
#include <set>
#include <tuple>

// The columns the duplicate test compares besides the screen and the sale.
struct TChaveTRP {
  int TRP_SEQAUX = 0;
  int TRP_TIPOVENDA = 0;
  int TRP_CTRLVENDA = 0;
  int TRP_CODPRODUTO = 0;
  int VIT_NUMLANCTO = 0;

  auto operator<=>(const TChaveTRP&) const = default;
};

class TRegistrosTRP {
 public:
  // True when TRP holds a row of this key for the store iLOJ_CODIGO, the screen TRP_CODIGO and the sale
  // (CAI_DATA already quoted, VEN_CONTROLE); rows with an empty column of the key never match. The
  // query runs in the pool slot Transacao; when the database refuses it, the test raises.
  bool ExisteRegistroTRP(const QString& TRP_CODIGO, const QString& CAI_DATA, int VEN_CONTROLE, const TChaveTRP& Chave,
                         int Transacao);

  // A row the request has just written.
  void Registrar(const QString& TRP_CODIGO, const QString& CAI_DATA, int VEN_CONTROLE, const TChaveTRP& Chave);

 private:
  using Fila = std::tuple<QString, QString, int>;  // screen, quoted cash date, sale
  std::set<TChaveTRP>& Ler(const Fila& fila, int Transacao);

  std::map<Fila, std::set<TChaveTRP>> lidas_;
};
