#pragma once
// The request folder that the other programs of the installation drop their requests into, as the
// main window prepares it at its creation.
#include <QString>

// "C:\quorinwin\Arquivos\": probes, print, lock and remote-SQL requests and their replies.
QString PastaRequisicoes();

// Makes sure the folder exists (one level, CriarDiretorio) and deletes the lock requests (*.LCK)
// and replies (*.RET) left in it by an earlier run. Raises Excecao when the folder cannot be made;
// nothing is deleted then.
void PrepararPastaRequisicoes(const QString& sPathArquivos);
