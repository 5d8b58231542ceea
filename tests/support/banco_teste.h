#pragma once
// Fresh databases on the private Firebird server that scripts/test starts (scripts/fbserver):
// QUORIN_FB_SERVER names it ("127.0.0.1/3052"), QUORIN_DB_PASSWORD holds its SYSDBA password and
// QUORIN_TEST_DATA is a folder the server may write its database files to.
#include <QString>
#include <QStringList>

namespace banco_teste {

QString Servidor();
QString Senha();

// Creates a new database from the installation's schema (db/schema.sql) and the given extra SQL
// scripts (texts, isql syntax), and answers its connection name "server:/path/file.fdb".
QString Criar(const QString& nome, const QStringList& scripts = {});

// Runs an SQL script (isql syntax) against a database; fails the current test on error.
void Executar(const QString& conexao, const QString& script);

// The installation's demo data (db/demo.sql).
QString DadosDemo();

// Turns CONFIGGERAL into the older wide layout, one row per store (db/legacy-config.sql).
QString ConfiguracaoLegada();

}  // namespace banco_teste
