// The bounds on the waits on the database server: an open of a host that answers nothing gives up,
// and a statement that runs past its bound is cancelled and leaves its transaction usable (a call
// whose host went silent: md_conexao_perdida_test.cpp).
#include "data/banco/prazos_banco.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>

#include "data/banco/consulta.h"
#include "data/banco/firebird.h"
#include "data/modulo/md.h"
#include "support/banco_teste.h"
#include "support/host_mudo.h"
#include "support/limite_teste.h"
#include "support/prazos_teste.h"

namespace {

using namespace std::chrono_literals;

// The error a piece of work raised, or none.
template <typename F>
std::optional<ErroBanco> ErroDe(F&& trabalho) {
  try {
    trabalho();
  } catch (const ErroBanco& erro) {
    return erro;
  }
  return std::nullopt;
}

struct CasoAbertura {
  const char* nome;
  PortaMuda::Modo modo;
};

void PrintTo(const CasoAbertura& caso, std::ostream* os) { *os << caso.nome; }

class AberturaSemResposta : public ::testing::TestWithParam<CasoAbertura> {};

TEST_P(AberturaSemResposta, TheOpenGivesUpWithAnError) {
  const PrazosDeTeste prazos({1s, 20s, 10s});
  std::optional<PortaMuda> porta(std::in_place, GetParam().modo);
  FbConexao conexao;
  auto abertura = std::async(std::launch::async, [&] {
    return ErroDe([&] { conexao.Abrir(QString("127.0.0.1/%1:x.fdb").arg(porta->Porta()), "SYSDBA", "x"); });
  });
  const bool terminou = abertura.wait_for(std::chrono::milliseconds(kLimiteTravamentoMs)) == std::future_status::ready;
  porta.reset();  // ends a wait that did not end by itself
  const std::optional<ErroBanco> erro = abertura.get();
  EXPECT_TRUE(terminou) << "the open waited for the host for as long as the system lets it";
  ASSERT_TRUE(erro.has_value());
  EXPECT_FALSE(conexao.Conectada());
}

INSTANTIATE_TEST_SUITE_P(Hosts, AberturaSemResposta,
                         ::testing::Values(CasoAbertura{"ConnectNotAnswered", PortaMuda::Modo::SemConexao},
                                           CasoAbertura{"ConnectedButSilent", PortaMuda::Modo::SemResposta}),
                         [](const ::testing::TestParamInfo<CasoAbertura>& info) { return std::string(info.param.nome); });

// A procedure that runs for a minute unless it is stopped.
const char kEsperaLonga[] = R"(
set term ^ ;
create procedure ESPERA_LONGA as
  declare inicio timestamp;
begin
  inicio = cast('NOW' as timestamp);
  while (datediff(millisecond from inicio to cast('NOW' as timestamp)) < 60000) do inicio = inicio;
end ^
set term ; ^
)";

TEST(PrazoDaChamada, AStatementPastItsBoundIsCancelledAndItsTransactionGoesOn) {
  const QString banco = banco_teste::Criar("prazo", {kEsperaLonga});
  const PrazosDeTeste prazos({10s, 1s, 20s});
  FbConexao conexao;
  conexao.Abrir(banco, "SYSDBA", banco_teste::Senha());
  FbTransacao transacao(conexao);
  TConsulta(conexao, transacao, "insert into CADMESA (LOJ_CODIGO, MES_CODIGO, MES_DESCRICAO) values (1, 77, 'antes')")
      .ExecSQL();

  const std::optional<ErroBanco> erro =
      ErroDe([&] { TConsulta(conexao, transacao, "execute procedure ESPERA_LONGA").ExecSQL(); });
  ASSERT_TRUE(erro.has_value()) << "the statement ran to its end";
  EXPECT_TRUE(erro->Mensagem().contains("operation was cancelled")) << erro->Mensagem().toStdString();
  EXPECT_FALSE(TMD::ConexaoPerdida(*erro));

  // The work before it is still there, and the next statements run (the cancel stayed with its own).
  ASSERT_TRUE(transacao.Ativa());
  for (int i = 0; i < 3; ++i) {
    TConsulta consulta(conexao, transacao, "select MES_DESCRICAO as D from CADMESA where MES_CODIGO = 77");
    consulta.Open();
    EXPECT_EQ(consulta.FieldByName("D").AsString(), "antes");
  }
  transacao.Confirmar();
}

}  // namespace
