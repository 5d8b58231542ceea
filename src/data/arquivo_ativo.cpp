/*
 * Creates and removes the ATIVO_ marker file that records a running copy by its name and code.
 * CriarArquivoAtivo opens the marker through ArquivoExclusivo, replacing any old one, and writes
 * one line with the name, code and activation time. The marker stays open until
 * ExcluirArquivoAtivo closes and deletes it.
 */
#include "data/arquivo_ativo.h"

#include <QDateTime>
#include <QFile>

#include "data/janelas.h"
#include "platform/caminhos.h"
#include "platform/win1252.h"

namespace {

QString NomeDoMarcador(qint16 Codigo, const QString& Nome) {
  // The code is padded to three digits, so Nome "PDV" with Codigo 7 gives ATIVO_PDV.007.
  return QStringLiteral("ATIVO_") + Nome + u'.' + QString::number(Codigo).rightJustified(3, u'0');
}

}  // namespace

bool CriarArquivoAtivo(qint16 Codigo, const QString& Nome, ArquivoExclusivo& F, const QString& Pasta) {
  try {
    QString pasta = Pasta.trimmed().isEmpty() ? QString() : Pasta;
    if (!pasta.isEmpty() && !pasta.endsWith(u'\\') && !pasta.endsWith(u'/')) pasta += u'\\';
    const QString nome = NomeDoMarcador(Codigo, Nome);
    DefinirArquivoAtivoFechamento(nome);
    if (!F.Abrir(CaminhoLocal(pasta + nome), ArquivoExclusivo::Modo::Substituir)) return false;
    const QString linha = Nome + u' ' + QString::number(Codigo) + QStringLiteral(" ATIVADO EM ") +
                          QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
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
  // If closing fails, the deletion is skipped and the marker stays.
  if (!F.Fechar()) return;
  QFile::remove(CaminhoLocal(NomeDoMarcador(Codigo, Nome)));
}
