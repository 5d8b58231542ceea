// The connections earlier copies of this program left on the server are ended at the start, and with
// them the locks their handhelds held; another terminal's copy, another program and a second
// connection of this same copy keep theirs.
#include "data/banco/conexoes_anteriores.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/banco/consulta.h"
#include "data/banco/firebird.h"
#include "support/banco_teste.h"
#include "support/outro_processo.h"

namespace {

// The process name of this test's copy, as the program's start sets it for terminal 1.
const QString kEstaCopia = QStringLiteral("GerenciadorQuorinMobile.001");

class NomeDoProcesso {
 public:
  explicit NomeDoProcesso(const QString& nome) : antes_(FbConexao::NomeProcesso()) { FbConexao::DefinirNomeProcesso(nome); }
  ~NomeDoProcesso() { FbConexao::DefinirNomeProcesso(antes_); }

 private:
  QString antes_;
};

QString Segurar(int mesa) {
  return QString("update CADMESA set MES_DESCRICAO = MES_DESCRICAO where LOJ_CODIGO = 1 and MES_CODIGO = %1").arg(mesa);
}

// True when a connection of its own can take the table at once (no wait).
bool MesaLivre(const QString& banco, int mesa) {
  FbConexao conexao;
  conexao.Abrir(banco, "SYSDBA", banco_teste::Senha());
  FbTransacao transacao(conexao);
  try {
    TConsulta(conexao, transacao, Segurar(mesa)).ExecSQL();
    transacao.Cancelar();
    return true;
  } catch (const ErroBanco&) {
    return false;
  }
}

TEST(ConexoesAnteriores, EndsOnlyTheConnectionsOfEarlierCopiesOfTheSameTerminal) {
  QString script;
  for (int mesa = 11; mesa <= 15; ++mesa)
    script += QString("insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (1, %1);\n").arg(mesa);
  const QString banco = banco_teste::Criar("anteriores", {script});
  auto outraCopia = [&](const QString& nome, int mesa) {
    auto processo = std::make_unique<OutroProcesso>(QUORIN_AUXILIAR, QStringList{"conexao", banco, nome, Segurar(mesa)});
    EXPECT_EQ(processo->PrimeiraLinha(), "pronto") << nome.toStdString();
    return processo;
  };
  const auto anterior = outraCopia(kEstaCopia, 11);
  const auto outroTerminal = outraCopia("GerenciadorQuorinMobile.002", 12);
  const auto outroPrograma = outraCopia("OutroPrograma.001", 13);
  const auto semNome = outraCopia(QString(), 14);  // the client's own name: the program's path

  const NomeDoProcesso nome(kEstaCopia);
  FbConexao conexao;
  conexao.Abrir(banco, "SYSDBA", banco_teste::Senha());
  // A second connection of this copy (the same process) holding a table of its own.
  FbConexao segunda;
  segunda.Abrir(banco, "SYSDBA", banco_teste::Senha());
  FbTransacao daSegunda(segunda);
  TConsulta(segunda, daSegunda, Segurar(15)).ExecSQL();
  for (int mesa = 11; mesa <= 15; ++mesa) ASSERT_FALSE(MesaLivre(banco, mesa)) << mesa;

  const std::vector<ConexaoAnterior> encerradas = EncerrarConexoesAnteriores(conexao);
  ASSERT_EQ(encerradas.size(), 1u);
  EXPECT_EQ(encerradas.front().Pid, anterior->Processo().Pid());
  EXPECT_TRUE(encerradas.front().Endereco.startsWith("127.0.0.1/")) << encerradas.front().Endereco.toStdString();
  EXPECT_TRUE(MesaLivre(banco, 11));
  for (int mesa = 12; mesa <= 15; ++mesa) EXPECT_FALSE(MesaLivre(banco, mesa)) << mesa;
  EXPECT_TRUE(EncerrarConexoesAnteriores(conexao).empty());
  daSegunda.Cancelar();
}

}  // namespace
