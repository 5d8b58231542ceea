#pragma once
// The statements that mark items printed in the database: one for the items of each sale and one
// for those of each pre-sale ("... IN ( 4,6,9)", at most 1000 numbers a statement), run in the
// order their first item came. They address the rows the item loading read, in store 1
// (kLojaImpressao), whatever the configured store.
//
// The marks are claimed before the paper: the statements run, once a ticket's port is open and
// before its first byte, in a transaction of their own on the print road's connection
// (TMD::ibdConexaoImpressao; TReservaImpressos), committed once the ticket printed and rolled back
// when it did not. Nothing of it takes the data-module lock. A row another transaction has changed
// and not committed (a handheld's remote statement held under its lock, another program's sale) is
// not waited for: the claim fails whole at once, and the ticket waits for the next try. While a
// claim is held its rows are its own: another transaction's statement on them fails, or waits for
// the claim's end, as that transaction's own setting says.
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/banco/erros_banco.h"
#include "data/excecao.h"

class FbTransacao;

// A claim the server refused: the message names the items; the server's error goes with it.
class ErroMarcacaoImpressos : public Excecao {
 public:
  ErroMarcacaoImpressos(const QString& mensagem, ErroBanco erro) : Excecao(mensagem), erro_(std::move(erro)) {}
  // The claim met a row another transaction holds: it can pass once that transaction ends.
  bool LinhaOcupada() const { return erro_.LinhaOcupada(); }
  const ErroBanco& Erro() const { return erro_; }

 private:
  ErroBanco erro_;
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

  // Commits the marks and answers the numbers of the items marked (none for an empty claim). A
  // commit the server refuses raises its ErroBanco (nothing committed).
  QSet<int> Confirmar();

 private:
  friend class TMarcacaoImpressos;
  void Desfazer() noexcept;

  std::unique_ptr<FbTransacao> transacao_;
  QSet<int> itens_;
};

class TMarcacaoImpressos {
 public:
  // Items of the sale CAI_DATA, VEN_CONTROLE (VENDAITEM), or of the pre-sale PRV_CONTROLE
  // (PREVENDAITEM): Itens holds item numbers joined by ","; a number given twice is marked once.
  void Venda(const QDate& CAI_DATA, int VEN_CONTROLE, const QString& Itens);
  void PreVenda(const QString& PRV_CONTROLE, const QString& Itens);

  // Runs the statements in a no-wait transaction of their own on the print road's connection (none,
  // and no transaction, when there is no statement) and answers the claim. Takes no lock and reads
  // nothing of the data module but that connection. A statement that fails (its main-log line
  // written) rolls back the ones before it and raises ErroMarcacaoImpressos; a connection that is
  // not open raises ErroSemConexao.
  TReservaImpressos Reservar() const;

  // Reservar, then Confirmar at once, under the data-module lock: for items that print nothing. A
  // lost connection takes the restart path (TMD::VerificarConexaoPerdida).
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
