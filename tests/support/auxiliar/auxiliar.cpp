// A second process for the tests:
//   auxiliar marcador <folder> <code>   tries to take the single-instance marker in <folder>; prints
//                                       1 and holds it until standard input ends, or prints 0
//   auxiliar dormir                     sleeps for a minute
//   auxiliar encerrar <name>            ends the other processes of that name and prints the result
//   auxiliar emuso <file>               prints "pronto", then for each line read looks at the file and
//                                       prints "<held by another> <still being written> <in use>" as
//                                       1 or 0 (ArquivoEmUso, what the update-close check asks)
//   auxiliar conexao <database> <name> <statement>
//                                       opens a connection as SYSDBA (password QUORIN_DB_PASSWORD)
//                                       showing the process name <name>, runs the statement in a
//                                       transaction it leaves open, prints "pronto" and keeps both
//                                       until standard input ends
#include <unistd.h>

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/banco/consulta.h"
#include "data/banco/firebird.h"
#include "data/funcoes/arquivo_ativo.h"
#include "data/funcoes/funcoes_arquivo.h"
#include "data/funcoes/funcoes_processo.h"
#include "platform/compartilhamento.h"

int main(int argc, char* argv[]) {
  if (argc == 4 && std::strcmp(argv[1], "marcador") == 0) {
    if (::chdir(argv[2]) != 0) return 2;
    ArquivoExclusivo marcador;
    const bool ok = CriarArquivoAtivo(static_cast<qint16>(std::atoi(argv[3])),
                                      QStringLiteral("GerenciadorQuorinMobile"), marcador, QString());
    std::printf("%d\n", ok ? 1 : 0);
    std::fflush(stdout);
    if (ok) {
      char linha[16];
      while (std::fgets(linha, sizeof linha, stdin)) {
      }
    }
    return ok ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "dormir") == 0) {
    ::sleep(60);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "encerrar") == 0) {
    std::printf("%d\n", EncerrarOutrosProcessos(QString::fromLocal8Bit(argv[2])) ? 1 : 0);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "emuso") == 0) {
    const QString arquivo = QString::fromLocal8Bit(argv[2]);
    std::printf("pronto\n");
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {
      // The in-use check first: it must neither depend on nor feed the looks the request readers remember.
      const bool emUso = ArquivoEmUso(arquivo);
      const bool travado = ArquivoTravadoPorOutro(arquivo);
      const bool emEscrita = ArquivosEmEscrita({arquivo}).front();
      std::printf("%d %d %d\n", travado ? 1 : 0, emEscrita ? 1 : 0, emUso ? 1 : 0);
      std::fflush(stdout);
    }
    return 0;
  }
  if (argc == 5 && std::strcmp(argv[1], "conexao") == 0) {
    FbConexao::DefinirNomeProcesso(QString::fromLocal8Bit(argv[3]));
    FbConexao conexao;
    conexao.Abrir(QString::fromLocal8Bit(argv[2]), QStringLiteral("SYSDBA"), qEnvironmentVariable("QUORIN_DB_PASSWORD"));
    FbTransacao transacao(conexao);
    TConsulta(conexao, transacao, QString::fromLocal8Bit(argv[4])).ExecSQL();
    std::printf("pronto\n");
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {
    }
    // Its connection may have been ended meanwhile; the process just goes.
    std::_Exit(0);
  }
  return 2;
}
