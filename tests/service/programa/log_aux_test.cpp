/*
 * Tests ListaLogAux, which collects trace lines with Adicionar and writes them with Salvar to a
 * file named after the request in the trace folder. Each saved line is a timestamp with
 * milliseconds, " - ", the text and CRLF. Each Salvar empties the list, whether the write succeeds
 * or fails. A failed write leaves no file and reports the reason on standard error. ArquivoLogAux
 * keeps only the request's own file name, whatever folder parts it came with.
 */
#include "service/programa/log_aux.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include "support/arquivos_teste.h"
#include "support/disco_teste.h"

namespace {

class ListaLogAuxTeste : public ::testing::Test {
 protected:
  QString Arquivo(const QString& nome) const { return pasta.Raiz() + "/c/QuorinWin/Log/LogMobileExt/log_" + nome + ".txt"; }
  PastaDeTeste pasta;
  ListaLogAux lista;
};

TEST_F(ListaLogAuxTeste, EachRequestGetsAFileWithOnlyItsLines) {
  lista.Adicionar(QString::fromUtf8("primeira do ABC123 — ação"));
  lista.Adicionar("segunda do ABC123");
  ASSERT_TRUE(lista.Salvar("ABC123.PRN"));
  // A successful save empties the list, so the XYZ file below holds only its own line.
  EXPECT_TRUE(lista.Linhas().isEmpty());
  lista.Adicionar("do XYZ");
  ASSERT_TRUE(lista.Salvar("XYZ.PRN"));

  // The file is read as Latin-1, one character per byte. The em dash and the accented letters
  // stored as single Windows-1252 bytes therefore appear as \x{97}, \x{E7} and \x{E3} in the
  // pattern.
  const QString primeira = QString::fromLatin1(LerArquivo(Arquivo("ABC123.PRN")));
  const QRegularExpression formato(
      "^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3} - primeira do ABC123 \\x{97} a\\x{E7}\\x{E3}o\\r\\n"
      "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3} - segunda do ABC123\\r\\n$");
  EXPECT_TRUE(formato.match(primeira).hasMatch()) << primeira.toStdString();
  const QByteArray segunda = LerArquivo(Arquivo("XYZ.PRN"));
  EXPECT_TRUE(segunda.endsWith(" - do XYZ\r\n"));
  EXPECT_FALSE(segunda.contains("ABC123"));
}

TEST_F(ListaLogAuxTeste, AFileOfTheSameNameIsReplaced) {
  // This old content is longer than the new line, so a write that overwrote the file without
  // truncating it would leave "antiga" behind.
  GravarArquivo(Arquivo("A.PRN"), "antiga linha muito mais longa que a nova\r\n");
  lista.Adicionar("nova");
  ASSERT_TRUE(lista.Salvar("A.PRN"));
  EXPECT_TRUE(LerArquivo(Arquivo("A.PRN")).endsWith(" - nova\r\n"));
  EXPECT_FALSE(LerArquivo(Arquivo("A.PRN")).contains("antiga"));
}

TEST_F(ListaLogAuxTeste, AFailedSaveStillEmptiesTheList) {
  // A file where the trace folder should be keeps the folder from being made.
  GravarArquivo(pasta.Raiz() + "/c/QuorinWin/Log/LogMobileExt", "x");
  lista.Adicionar("do primeiro");
  EXPECT_FALSE(lista.Salvar("A.PRN"));
  EXPECT_TRUE(lista.Linhas().isEmpty());
  QFile::remove(pasta.Raiz() + "/c/QuorinWin/Log/LogMobileExt");
  lista.Adicionar("do segundo");
  ASSERT_TRUE(lista.Salvar("B.PRN"));
  // The line added before the failed save was dropped, not carried into the next request's file.
  EXPECT_FALSE(LerArquivo(Arquivo("B.PRN")).contains("do primeiro"));
}

// A full disk: no empty or cut trace is left as if it were the request's, and standard error says
// why it is missing.
TEST_F(ListaLogAuxTeste, ATraceThatCannotBeWrittenLeavesNoFileAndIsSaid) {
  GravarArquivo(Arquivo("A.PRN"), "de antes\r\n");
  // Writes 100 lines of 100 characters, over 10000 bytes, far past the 1000 given to DiscoCheio.
  // The write fails partway, with the EFBIG error expected below.
  for (int i = 0; i < 100; ++i) lista.Adicionar(QString(100, u'x'));
  bool salvou = true;
  QString erros;
  {
    DiscoCheio disco(1000);
    erros = ErrosPadraoDe(pasta.Caminho("erros"), [&] { salvou = lista.Salvar("A.PRN"); });
  }
  EXPECT_FALSE(salvou);
  // Even the file written before the save is gone, so no earlier or partial trace remains under
  // the request's name.
  EXPECT_FALSE(QFileInfo::exists(Arquivo("A.PRN")));
  EXPECT_EQ(erros, QString::fromUtf8("Não foi possível gravar o log ") + Arquivo("A.PRN") + ": " +
                       QString::fromLocal8Bit(std::strerror(EFBIG)) + "\n");
  EXPECT_TRUE(lista.Linhas().isEmpty());
}

TEST_F(ListaLogAuxTeste, TheFileNameNeverLeavesTheTraceFolder) {
  EXPECT_EQ(ArquivoLogAux("ABC123.PRN"), "C:\\QuorinWin\\Log\\LogMobileExt\\log_ABC123.PRN.txt");
  EXPECT_EQ(ArquivoLogAux("C:\\quorinwin\\Arquivos\\A.PRN"), "C:\\QuorinWin\\Log\\LogMobileExt\\log_A.PRN.txt");
  // Relative parts are dropped as well, so the name cannot point outside the trace folder.
  EXPECT_EQ(ArquivoLogAux("../../x.PRN"), "C:\\QuorinWin\\Log\\LogMobileExt\\log_x.PRN.txt");
}

TEST_F(ListaLogAuxTeste, AnEmptyListGivesAnEmptyFile) {
  ASSERT_TRUE(lista.Salvar("VAZIO.PRN"));
  EXPECT_TRUE(QFileInfo::exists(Arquivo("VAZIO.PRN")));
  EXPECT_TRUE(LerArquivo(Arquivo("VAZIO.PRN")).isEmpty());
}

}  // namespace
