#pragma once
// The request folder that the other programs of the installation drop their requests into, as the
// main window prepares it at its creation.
#include <QString>

// "C:\quorinwin\Arquivos\": probes, print, lock and remote-SQL requests and their replies.
QString PastaRequisicoes();

// Seconds after its last change at which a lock request or a reply found at a start is stale. A
// restart under the service manager (a watchdog, an upgrade, a lost connection) takes about 5 to
// 20 s, and the handhelds waiting then still want their replies; a waiter does not stand a minute
// for a table to open, so a lock request older than that has no one waiting for it, and granting
// it would hold a table, with no time limit, for a handheld that has gone on. A reply that old will
// not be read, and while it is there the next reply of its name cannot take that name.
constexpr int kIdadeRequisicaoVencida = 60;

// Makes sure the folder exists (one level, CriarDiretorio) and deletes the stale lock requests
// (*.LCK) and replies (*.RET) left in it by an earlier run: those last changed more than
// kIdadeRequisicaoVencida seconds ago. A fresher lock request is handled as any other, and a
// fresher reply is left to its reader. Raises Excecao when the folder cannot be made; nothing is
// deleted then.
void PrepararPastaRequisicoes(const QString& sPathArquivos);
