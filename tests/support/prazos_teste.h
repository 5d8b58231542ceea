#pragma once
// Shorter bounds on the waits on the database server for one test; the program's own come back
// when it ends.
#include "data/banco/prazos_banco.h"

class PrazosDeTeste {
 public:
  explicit PrazosDeTeste(const PrazosBanco& prazos) : antes_(PrazosAtuais()) { DefinirPrazos(prazos); }
  ~PrazosDeTeste() { DefinirPrazos(antes_); }
  PrazosDeTeste(const PrazosDeTeste&) = delete;
  PrazosDeTeste& operator=(const PrazosDeTeste&) = delete;

 private:
  PrazosBanco antes_;
};
