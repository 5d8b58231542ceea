#pragma once
// The program's own settings that the installation's INI files do not hold: the database user and
// password and the key of the handhelds' remote-SQL requests. They come from the environment
// (QUORIN_DB_USER, QUORIN_DB_PASSWORD, QUORIN_SQL_KEY) or, for what the environment does not set,
// from "GerenciadorQuorinMobile.conf" beside the program: lines of name=value with the same names.
// The file is read only when no one but its owner may read or write it (mode 0600 or stricter);
// otherwise it is ignored and a line of the main log and of standard error says why. No value is built in but the user name
// SYSDBA, and none is ever logged.
#include <QString>

struct AjustesPrograma {
  QString UsuarioBanco = "SYSDBA";
  QString SenhaBanco;
  QString ChaveSQL;
};

AjustesPrograma LerAjustesPrograma(const QString& pastaPrograma);
