#pragma once
// A private Firebird server of one test alone (scripts/fbserver on a free loopback port), so that
// stopping it under open connections disturbs no other test. Stopped at the latest when the object
// goes.
#include <QString>
#include <QTemporaryDir>

class ServidorProprio {
 public:
  ServidorProprio();
  ~ServidorProprio();
  ServidorProprio(const ServidorProprio&) = delete;
  ServidorProprio& operator=(const ServidorProprio&) = delete;

  void Parar();
  // Ends the server at once (SIGKILL), as when its machine or the network goes: the open connections
  // meet a network error, not the server's own "connection shutdown". Then Parar cleans up.
  void Derrubar();
  // Starts it again on the same port with the same databases.
  void Iniciar();
  // "127.0.0.1/<port>" and, for a database of it, "127.0.0.1/<port>:" + the database.
  QString Endereco() const;
  QString Banco(const QString& banco = QStringLiteral("security.db")) const { return Endereco() + ":" + banco; }
  // A copy of a database of the test server (banco_teste::Criar), opened on this server instead.
  // Named "Quorin.fdb", it is the installation's database "<Endereco()>:\QuorinWin\Dados\Quorin.fdb".
  QString CopiaDe(const QString& conexao, const QString& nome = QStringLiteral("copia.fdb"));

 private:
  void Rodar(const char* comando);
  QTemporaryDir pasta_;
  quint16 porta_ = 0;
  bool ativo_ = false;
};
