#pragma once
// The statements that mark items printed in the database: one for the items of each sale and one
// for those of each pre-sale ("... IN ( 4,6,9)", at most 1000 numbers a statement), run in the
// order their first item came. They address the rows the item loading read, in store 1
// (kLojaImpressao), whatever the configured store.
//
// The marks are claimed before the paper: the statements run, before a ticket's port opens, in a
// pooled transaction of their own (TReservaImpressos), committed once the ticket printed and
// rolled back when it did not. A row another transaction has changed and not committed (a
// handheld's remote statement held under its lock, another program's sale) is waited for a few
// seconds (kEsperaMarcacaoSegundos); a claim that still meets it fails whole, before anything is
// printed. While a claim is held its rows are its own: another transaction's statement on them
// fails, or waits for the claim's end, as that transaction's own setting says.
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/excecao.h"

class TTransacaoPool;

// How long a claim waits for a row another transaction holds.
constexpr int kEsperaMarcacaoSegundos = 3;

// A claim the server refused: the message names the items.
class ErroMarcacaoImpressos : public Excecao {
 public:
  using Excecao::Excecao;
};

// Marks claimed and not yet committed. Made by TMarcacaoImpressos::Reservar; an empty claim holds
// nothing. Confirmar commits; a claim that goes without Confirmar (the port did not open, the
// ticket failed, an exception passed) is rolled back, so its items stay unprinted.
class TReservaImpressos {
 public:
  TReservaImpressos();
  TReservaImpressos(TReservaImpressos&&) noexcept;
  TReservaImpressos& operator=(TReservaImpressos&&) noexcept;
  ~TReservaImpressos();

  // Commits the marks and answers the numbers of the items marked (none for an empty claim).
  QSet<int> Confirmar();

 private:
  friend class TMarcacaoImpressos;
  void Desfazer() noexcept;

  std::unique_ptr<TTransacaoPool> transacao_;
  QSet<int> itens_;
};

class TMarcacaoImpressos {
 public:
  // Items of the sale CAI_DATA, VEN_CONTROLE (VENDAITEM), or of the pre-sale PRV_CONTROLE
  // (PREVENDAITEM): Itens holds item numbers joined by ","; a number given twice is marked once.
  void Venda(const QDate& CAI_DATA, int VEN_CONTROLE, const QString& Itens);
  void PreVenda(const QString& PRV_CONTROLE, const QString& Itens);

  // Runs the statements in a pooled transaction of their own with the wait above (none, and no
  // transaction, when there is no statement) and answers the claim. A statement that fails (logged
  // by the data module) rolls back the ones before it and raises ErroMarcacaoImpressos; the pool's
  // error when no slot is free passes as it is.
  TReservaImpressos Reservar() const;

  // Reservar, then Confirmar at once: for items that print nothing.
  QSet<int> Gravar() const;

 private:
  struct Comando {
    QString inicio;  // the statement up to its item list
    QStringList itens;
    QSet<QString> vistos;
  };
  void Acrescentar(const QString& inicio, const QString& itens);

  std::vector<Comando> comandos_;
};
