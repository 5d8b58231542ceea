/*
 * Tests UsuarioQueEscuta, which gives the user id owning a socket listening on an abstract Unix
 * name. It matches only that exact name and gives none once the server closes.
 */
#include "platform/nome_abstrato.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalServer>

namespace {

QString NomeAbstratoDoTeste(const char* parte) {
  // The process id in the name keeps concurrent runs from clashing over one name.
  return QStringLiteral("/quorin-teste-nome-abstrato.%1.%2").arg(QCoreApplication::applicationPid()).arg(parte);
}

TEST(NomeAbstrato, TheUserOfTheSocketListeningOnTheNameAndNoneForANameNoOneHolds) {
  QLocalServer servidor;
  const QString nome = NomeAbstratoDoTeste("escuta");
  servidor.setSocketOptions(QLocalServer::AbstractNamespaceOption);
  ASSERT_TRUE(servidor.listen(nome));
  EXPECT_EQ(UsuarioQueEscuta(nome), std::optional<uid_t>(::getuid()));
  // Only that very name: not one it begins with, nor one that begins with it.
  EXPECT_EQ(UsuarioQueEscuta(nome.chopped(1)), std::nullopt);
  EXPECT_EQ(UsuarioQueEscuta(nome + "x"), std::nullopt);
  servidor.close();
  EXPECT_EQ(UsuarioQueEscuta(nome), std::nullopt) << "a name given back is held by no one";
}

}  // namespace
