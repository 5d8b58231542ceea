/*
 * Tests the two logs. The main log is one file in the folder set by DefinirPastaLog, with date and
 * time on each line. The category logs use one file per category and day under the root's
 * QuorinWin/Log, with the time to the millisecond on each line. Both write ANSI text with CRLF.
 * They drop a line rather than block when an ArquivoExclusivo holds the file or the folder cannot
 * be made, and they report failed writes on standard error at most once a minute for each file.
 * NomeNoLog escapes control characters so that a file name cannot forge log lines.
 */
#include "data/funcoes/funcoes_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <thread>

#include "support/arquivos_teste.h"
#include "support/disco_teste.h"
#include "platform/compartilhamento.h"

namespace {

class LogPrincipal : public ::testing::Test {
 protected:
  // SetUp points the main log at the fresh folder, and TearDown clears the setting so that it does
  // not outlive that folder.
  void SetUp() override { DefinirPastaLog(pasta.Caminho("Log/")); }
  void TearDown() override { DefinirPastaLog(QString()); }
  QString Arquivo() const { return pasta.Caminho("Log/GerenciadorQuorinMobile.LOG"); }
  PastaDeTeste pasta;
};

TEST_F(LogPrincipal, LinesAreAnsiWithDateTimeAndCrLf) {
  GravarLog(QString::fromUtf8("Sistema Iniciado. Pão €"));
  GravarLog("segunda");
  const QByteArray bytes = LerArquivo(Arquivo());
  const QRegularExpression formato(
      "^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d Sistema Iniciado\\. P\\xE3o \\x80\\r\\n"
      "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d segunda\\r\\n$");
  // fromLatin1 maps each byte to the code point of the same value, so the pattern checks the raw
  // ANSI bytes, such as \xE3 for ã and \x80 for €.
  EXPECT_TRUE(formato.match(QString::fromLatin1(bytes)).hasMatch()) << bytes.toStdString();
}

TEST_F(LogPrincipal, LineIsDroppedWhenTheFolderCannotBeMade) {
  // With the parent falta missing, the line is dropped and no folder appears.
  DefinirPastaLog(pasta.Caminho("falta/Log/"));
  GravarLog("perdida");
  EXPECT_FALSE(QFileInfo::exists(pasta.Caminho("falta")));
}

TEST_F(LogPrincipal, WriterHeldElsewhereDelaysOnlyBrieflyAndTheLineIsDropped) {
  GravarLog("antes");
  const QByteArray antes = LerArquivo(Arquivo());
  {
    ArquivoExclusivo outro;
    // While another ArquivoExclusivo holds the file for appending, GravarLog gives up and leaves
    // the file as it was. Once the block ends and the holder is destroyed, writing resumes.
    ASSERT_TRUE(outro.Abrir(Arquivo(), ArquivoExclusivo::Modo::Acrescentar));
    GravarLog("perdida");
    EXPECT_EQ(LerArquivo(Arquivo()), antes);
  }
  GravarLog("depois");
  EXPECT_TRUE(LerArquivo(Arquivo()).endsWith(" depois\r\n"));
}

TEST_F(LogPrincipal, TwoThreadsNeverMixTheirLines) {
  constexpr int kLinhas = 300;
  // Long lines make any interleaving of the two threads visible in the file.
  const QString longo(200, u'x');
  auto escrever = [&](char letra) {
    for (int i = 0; i < kLinhas; ++i) GravarLog(QString(QChar(letra)) + QString::number(i) + longo);
  };
  std::thread a(escrever, 'A');
  std::thread b(escrever, 'B');
  a.join();
  b.join();
  const QList<QByteArray> linhas = LerArquivo(Arquivo()).split('\n');
  // Splitting on '\n' leaves an empty piece after the final CRLF, hence 2 * kLinhas + 1 pieces.
  ASSERT_EQ(linhas.size(), 2 * kLinhas + 1);
  const QRegularExpression formato("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d ([AB])(\\d+)x{200}\\r$");
  int proxima[2] = {0, 0};
  for (int i = 0; i < 2 * kLinhas; ++i) {
    const auto m = formato.match(QString::fromLatin1(linhas[i]));
    ASSERT_TRUE(m.hasMatch()) << linhas[i].toStdString();
    // Each letter has its own counter, so the lines of one thread must appear whole and in the
    // order they were written.
    int& esperada = proxima[m.captured(1) == "A" ? 0 : 1];
    EXPECT_EQ(m.captured(2).toInt(), esperada++);
  }
  EXPECT_TRUE(linhas.last().isEmpty());
}

class LogCategoria : public ::testing::Test {
 protected:
  QString PastaCategorias() const { return pasta.Raiz() + "/c/QuorinWin/Log/"; }
  PastaDeTeste pasta;
};

TEST_F(LogCategoria, DailyFilesOfEachCategory) {
  const QDate dia(2024, 3, 5);
  struct Caso { const char* categoria; QDateTime momento; const char* mensagem; const char* arquivo; };
  // Blanks around the category are trimmed, so the second case joins the first file. The day comes
  // from the moment passed in, so midnight starts a new file.
  const Caso casos[] = {
      {"Travamento", QDateTime(dia, QTime(8, 4, 5, 7)), "primeira", "GerencMobile_2024-03-05_Travamento.LOG"},
      {"  Travamento ", QDateTime(dia, QTime(23, 59, 59, 999)), "ultima do dia",
       "GerencMobile_2024-03-05_Travamento.LOG"},
      {"Travamento", QDateTime(dia.addDays(1), QTime(0, 0)), "virou", "GerencMobile_2024-03-06_Travamento.LOG"},
      {"Execucao", QDateTime(dia, QTime(12, 0)), "outra", "GerencMobile_2024-03-05_Execucao.LOG"},
  };
  for (const Caso& c : casos) GravarLogCategoria(c.categoria, QString::fromUtf8(c.mensagem), c.momento);
  EXPECT_EQ(LerArquivo(PastaCategorias() + "GerencMobile_2024-03-05_Travamento.LOG"),
            "08:04:05.007 primeira\r\n23:59:59.999 ultima do dia\r\n");
  EXPECT_EQ(LerArquivo(PastaCategorias() + "GerencMobile_2024-03-06_Travamento.LOG"), "00:00:00.000 virou\r\n");
  EXPECT_EQ(LerArquivo(PastaCategorias() + "GerencMobile_2024-03-05_Execucao.LOG"), "12:00:00.000 outra\r\n");
  EXPECT_EQ(QDir(PastaCategorias()).entryList(QDir::Files).size(), 3);
}

TEST_F(LogCategoria, AnsiTextAndTheExistingFolderWhateverItsCase) {
  // An existing folder in another case is reused, and QuorinWin/Log is never created beside it.
  QDir().mkpath(pasta.Raiz() + "/c/quorinwin/LOG");
  GravarLogCategoria("Execucao", QString::fromUtf8("ação"), QDateTime(QDate(2024, 1, 2), QTime(1, 2, 3, 45)));
  EXPECT_EQ(LerArquivo(pasta.Raiz() + "/c/quorinwin/LOG/GerencMobile_2024-01-02_Execucao.LOG"),
            "01:02:03.045 a\xE7\xE3o\r\n");
  EXPECT_FALSE(QFileInfo::exists(PastaCategorias()));
}

TEST_F(LogCategoria, FileHeldElsewhereDropsTheLine) {
  const QDateTime agora(QDate(2024, 1, 2), QTime(1, 2, 3));
  GravarLogCategoria("Execucao", "antes", agora);
  const QString arquivo = PastaCategorias() + "GerencMobile_2024-01-02_Execucao.LOG";
  ArquivoExclusivo outro;
  ASSERT_TRUE(outro.Abrir(arquivo, ArquivoExclusivo::Modo::Acrescentar));
  GravarLogCategoria("Execucao", "perdida", agora);
  EXPECT_EQ(LerArquivo(arquivo), "01:02:03.000 antes\r\n");
}

// A line that cannot be written (a full disk, a folder gone) is dropped without leaving a part of
// itself, and standard error says so, once a minute for each file; the caller goes on.
TEST(LogNaoGravado, IsSaidOnStandardErrorOnceAMinuteForEachFileAndLeavesNoPart) {
  PastaDeTeste pasta;
  DefinirPastaLog(pasta.Caminho("Log/"));
  const QString principal = pasta.Caminho("Log/GerenciadorQuorinMobile.LOG");
  const QString categoria = pasta.Raiz() + "/c/QuorinWin/Log/GerencMobile_2024-01-02_Execucao.LOG";
  const QDateTime dia(QDate(2024, 1, 2), QTime(1, 2, 3));
  // A 4000-character line makes the main log large before the size limit is set.
  GravarLog(QString(4000, u'a'));
  GravarLogCategoria("Execucao", "antes", dia);
  const QByteArray antes = LerArquivo(principal);
  const QString cheio = QString::fromLocal8Bit(std::strerror(EFBIG));
  QString erros;
  {
    // The limit lets a file grow only ten bytes past the main log's current size. Each write below
    // goes beyond it and fails with EFBIG, the error the expected message names.
    DiscoCheio disco(static_cast<rlim_t>(antes.size() + 10));
    erros = ErrosPadraoDe(pasta.Caminho("erros"), [&] {
      // The two failed main-log writes give a single message, and the category file gives its own.
      GravarLog(QString(200, u'x'));
      GravarLog("outra");
      GravarLogCategoria("Execucao", QString(5000, u'y'), dia);
    });
  }
  // Neither file keeps any part of a failed line.
  EXPECT_EQ(LerArquivo(principal), antes);
  EXPECT_EQ(LerArquivo(categoria), "01:02:03.000 antes\r\n");
  EXPECT_EQ(erros, QString::fromUtf8("Não foi possível gravar o log ") + principal + ": " + cheio + "\n" +
                       QString::fromUtf8("Não foi possível gravar o log ") + categoria + ": " + cheio + "\n");

  // The folder gone: said for a log not said before.
  DefinirPastaLog(pasta.Caminho("falta/Log/"));
  // A different path is a log not yet reported, so its first failure is said even within the
  // minute.
  erros = ErrosPadraoDe(pasta.Caminho("erros"), [] { GravarLog("perdida"); });
  EXPECT_EQ(erros, QString::fromUtf8("Não foi possível gravar o log ") + pasta.Caminho("falta/Log/GerenciadorQuorinMobile.LOG") +
                       QString::fromUtf8(": a pasta não existe e não pôde ser criada\n"));
  DefinirPastaLog(QString());
}

TEST(NomeNoLog, ShowsLineBreaksAndControlCharactersEscaped) {
  struct Caso {
    QString nome, mostrado;
  };
  // CR, LF, tab, other control codes (0x1B, 0x7F, 0x85) and the Unicode line and paragraph
  // separators become escapes. Accented letters, backslashes and dots stay as they are.
  const Caso casos[] = {
      {"A.PRN", "A.PRN"},
      {QString::fromUtf8("Açaí x\\..\\y.PRN"), QString::fromUtf8("Açaí x\\..\\y.PRN")},
      {"a\r\nEP001 Timer - forjada.PRN", "a\\r\\nEP001 Timer - forjada.PRN"},
      {"t\tb.LCK", "t\\tb.LCK"},
      {QString("x") + QChar(0x1B) + "[2J" + QChar(0x7F) + QChar(0x85) + ".SQL", "x\\x1B[2J\\x7F\\x85.SQL"},
      {QString("l") + QChar(0x2028) + "p" + QChar(0x2029) + ".TST", "l\\u2028p\\u2029.TST"},
  };
  for (const Caso& c : casos) EXPECT_EQ(NomeNoLog(c.nome), c.mostrado) << c.mostrado.toStdString();
}

}  // namespace
