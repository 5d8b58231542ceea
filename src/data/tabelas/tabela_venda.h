#pragma once
// A table of the open sale: the rows of one query, each column typed as the database gives it, read
// only. Filter, index, navigation and the link of a detail to its master are those of the table
// machine (tabela_dados.h).
#include "data/tabelas/tabela_dados.h"

class TTabelaVenda : public TTabelaDados {
 public:
  using TTabelaDados::TTabelaDados;

  // Opens the table on these columns and rows (the filter and index settings are kept).
  void Abrir(std::vector<QString> nomes, std::vector<Linha> linhas) { Carregar(std::move(nomes), std::move(linhas)); }
  // Closes the table and its details.
  void Close() { Fechar(); }
};
