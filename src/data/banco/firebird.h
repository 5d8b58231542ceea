#pragma once
// A thin layer over the Firebird 3 client's object API: one connection, its transactions and the
// statements run on them. Every server error becomes an ErroBanco with the server's codes and text.
#include <QByteArray>
#include <QString>
#include <memory>

#include "data/banco/campo.h"
#include "data/banco/erros_banco.h"
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

class FbConexao {
 public:
  // The name every connection of this program shows the server (MON$REMOTE_PROCESS), the same for
  // all of them; set at the start, before the first open. Empty: the client's own (the program's
  // path).
  static void DefinirNomeProcesso(const QString& nome);
  static QString NomeProcesso();

  FbConexao() = default;
  ~FbConexao();
  FbConexao(const FbConexao&) = delete;
  FbConexao& operator=(const FbConexao&) = delete;

  // Attaches with the client character set WIN1252 and SQL dialect 3, the program's process name,
  // and the open and its calls bounded (data/banco/prazos_banco.h).
  void Abrir(const QString& banco, const QString& usuario, const QString& senha);
  void Fechar();
  bool Conectada() const { return anexo_ != nullptr; }
  Firebird::IAttachment* Anexo() const;

 private:
  friend class FbTransacao;
  Firebird::IAttachment* anexo_ = nullptr;
};

// A transaction with the parameters read committed, record version, no wait, write; or, made with
// a lock time-out of some seconds, one that waits up to that long for a row another transaction
// has changed and not yet committed, and then fails ("lock time-out on wait transaction"). It is
// inactive until started, explicitly or by the first statement run on it; freeing an active one
// commits it.
class FbTransacao {
 public:
  explicit FbTransacao(FbConexao& conexao, int esperaBloqueioSegundos = 0)
      : conexao_(conexao), esperaBloqueio_(esperaBloqueioSegundos) {}
  ~FbTransacao();
  FbTransacao(const FbTransacao&) = delete;
  FbTransacao& operator=(const FbTransacao&) = delete;

  bool Ativa() const { return transacao_ != nullptr; }
  void Iniciar();
  void Confirmar();
  void ConfirmarMantendo();  // commit retaining: the work is committed, the transaction stays active
  void Cancelar();
  // The active transaction, started first when inactive.
  Firebird::ITransaction* Obter();

 private:
  FbConexao& conexao_;
  int esperaBloqueio_;  // seconds; 0: no wait
  Firebird::ITransaction* transacao_ = nullptr;
};

// The rows of a query, every one fetched.
struct FbResultado {
  std::vector<QString> nomes;
  std::vector<std::vector<Valor>> linhas;
};

// Runs one SQL text on the transaction, which the statement starts when it is inactive. A statement
// that returns rows fills `resultado` when it is given. With `contarLinhas` answers the rows the
// statement inserted, changed or deleted (one more exchange with the server), else 0.
quint64 FbExecutar(FbConexao& conexao, FbTransacao& transacao, const QString& sql, FbResultado* resultado,
                   bool contarLinhas = false);

// For measurements (bench/): a function told the text of every statement FbExecutar sends, before
// it is sent; null for none, which is how the program runs.
using ObservadorComandos = void (*)(const QString& sql);
void DefinirObservadorComandos(ObservadorComandos observador);

// Raised from a caught Firebird::FbException (inside the layer only).
[[noreturn]] void LancarErroFirebird(const void* status);
