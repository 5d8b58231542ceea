#pragma once
// The errors of the database layer.
#include <QString>
#include <stdexcept>
#include <vector>

// An error the database server (or its client library) reported, with the server's error codes.
class ErroBanco : public std::runtime_error {
 public:
  ErroBanco(std::vector<long> codigos, const QString& mensagem)
      : std::runtime_error(mensagem.toStdString()), codigos_(std::move(codigos)), mensagem_(mensagem) {}
  // The first error code of the status vector (the one the installation's programs decide on).
  long Codigo() const { return codigos_.empty() ? 0 : codigos_.front(); }
  const std::vector<long>& Codigos() const { return codigos_; }
  const QString& Mensagem() const { return mensagem_; }
  // True when the statement met a row another transaction has changed and not yet committed (a
  // no-wait transaction's lock conflict, a deadlock, a lock time-out): a fault that passes once
  // that transaction ends.
  bool LinhaOcupada() const {
    for (long codigo : codigos_) {
      if (codigo == 335544345 || codigo == 335544336 || codigo == 335544451 || codigo == 335544510) return true;
    }
    return false;
  }

 private:
  std::vector<long> codigos_;
  QString mensagem_;
};

// A misuse of a query object: a field read while the query is not open, or a field it does not have.
class ErroDataset : public std::runtime_error {
 public:
  explicit ErroDataset(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

// Work asked of a connection that is not open; not a database-server error.
class ErroSemConexao : public std::runtime_error {
 public:
  ErroSemConexao() : std::runtime_error("Database not connected") {}
};
