/*
 * Creates and removes the single-instance marker. CriarArquivoAtivo opens it exclusively and
 * leaves the handle in the caller's ArquivoExclusivo for the program's life. ExcluirArquivoAtivo
 * closes that same handle before deleting the file, so both calls take the same F, Codigo and
 * Nome.
 */
#include "data/funcoes/arquivo_ativo.h"

#include <QDateTime>
#include <QFile>

#include "data/funcoes/funcoes_texto.h"
#include "data/janelas.h"
#include "platform/caminhos.h"
#include "platform/regional.h"
#include "platform/win1252.h"

namespace {

constexpr int kPermissoesMarcador = 0600;

QString NomeDoMarcador(qint16 Codigo, const QString& Nome) {
  // Code 7 with name X gives ATIVO_X.007; a code with more than three digits keeps all of them.
  return QStringLiteral("ATIVO_") + Nome + u'.' + ZerosEsquerda(QString::number(Codigo), 3);
}

}  // namespace

bool CriarArquivoAtivo(qint16 Codigo, const QString& Nome, ArquivoExclusivo& F, const QString& Pasta) {
  try {
    QString pasta = Pasta.trimmed().isEmpty() ? QString() : Pasta;
    // A folder without a trailing separator gets a backslash, so the name is joined as a Windows
    // path before CaminhoLocal converts it.
    if (!pasta.isEmpty() && !pasta.endsWith(u'\\') && !pasta.endsWith(u'/')) pasta += u'\\';
    const QString nome = NomeDoMarcador(Codigo, Nome);
    DefinirArquivoAtivoFechamento(nome);
    // Only its owner may open it: whoever can open the marker can hold its lock and keep every copy
    // of the program from starting.
    if (!F.Abrir(CaminhoLocal(pasta + nome), ArquivoExclusivo::Modo::Substituir, kPermissoesMarcador)) return false;
    const QString linha = Nome + u' ' + QString::number(Codigo) + QStringLiteral(" ATIVADO EM ") +
                          FormatarDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss"), QDateTime::currentDateTime());
    // A marker whose line could not be written is closed, releasing its lock, and the caller gets
    // false.
    if (!F.Escrever(ParaAnsi(linha) + "\r\n")) {
      F.Fechar();
      return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

void ExcluirArquivoAtivo(qint16 Codigo, const QString& Nome, ArquivoExclusivo& F) {
  // The file is deleted only after a successful close, so a copy that never took the marker leaves
  // alone the one another copy holds.
  if (!F.Fechar()) return;
  QFile::remove(CaminhoLocal(NomeDoMarcador(Codigo, Nome)));
}
