#pragma once
// The running updates of the updater check's tests: which marker the updater holds and how, and the
// message the start then shows.
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <ostream>
#include <string>

struct CasoAtualizacao {
  const char* nome;
  const char* marcador;
  const char* comando;  // how the other process holds it
  const char* onde;
};

inline void PrintTo(const CasoAtualizacao& caso, std::ostream* os) { *os << caso.nome; }

inline constexpr std::array<CasoAtualizacao, 2> kAtualizacoesEmCurso{{
    {"ServerLocked", "ATIVO_QUORINUPDATE_ATUALIZACAO_SERVIDOR", "exec 3>>'%1'; flock -n 3", "SERVIDOR"},
    {"TerminalOpenForWriting", "ATIVO_QUORINUPDATE_ATUALIZACAO_TERMINAL.005", "exec 3>>'%1'", "TERMINAL"},
}};

inline std::string NomeAtualizacao(const ::testing::TestParamInfo<CasoAtualizacao>& info) { return info.param.nome; }

// The message of an update running on "SERVIDOR" or "TERMINAL".
inline QString MensagemAtualizacao(const char* onde) {
  return QString("Não é possível abrir o sistema pois uma atualização do QuorinUpdate está sendo realizada no %1."
                 "\r\rAguarde a finalização do processo e tente novamente mais tarde.")
      .arg(onde);
}
