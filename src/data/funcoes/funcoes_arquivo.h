#pragma once
// Files and folders. Paths may be written as Windows texts ("C:\QuorinWin\...") or as Linux paths;
// both go through CaminhoLocal (platform/caminhos.h).
#include <QString>

// The value of key `Chave` in section `Secao` of the INI file `Arquivo` (names compared without
// regard to case), or `Padrao` when the key is absent or the file cannot be read. A missing file
// shows the warning box "Arquivo Inexistente: " + line feed + file name first.
QString LerIni(const QString& Arquivo, const QString& Secao, const QString& Chave, const QString& Padrao);

// Deletes every ordinary file that matches a mask of folder and wildcard name; a file that cannot
// be deleted is skipped.
void ApagarArquivos(const QString& Mascara);

// ApagarArquivos of only the files last changed more than `iSegundos` seconds ago, by their
// modification time on this machine's clock; a file changed since, or stamped later than now, stays.
void ApagarArquivosAntigos(const QString& Mascara, int iSegundos);

// True when the folder exists or was made (one level; the parent must exist). Raises Excecao
// "Não foi possível criar o seguinte diretório: " + CR + the path (without a trailing backslash).
bool CriarDiretorio(const QString& Caminho);

// True when the file exists and another opener holds it (ArquivoTravadoPorOutro,
// platform/compartilhamento.h). A request dropped by another program is read once it is complete
// through ArquivosEmEscrita instead.
bool ArquivoEmUso(const QString& Arquivo);
