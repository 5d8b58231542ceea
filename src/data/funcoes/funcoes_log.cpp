/*
 * Writes the program's log lines. GravarLog appends to GerenciadorQuorinMobile.LOG in the log
 * folder; GravarLogCategoria appends to a daily file per category and also hands the message to
 * MDLogCloud. Both go through AcrescentarLinha, which serialises writers of one file inside the
 * process with a per-file mutex and opens the file exclusively against other processes. No public
 * writer lets an exception out, and a file that cannot be written is reported on standard error at
 * most once a minute.
 */
#include "data/funcoes/funcoes_log.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "data/funcoes/funcoes_arquivo.h"
#include "data/funcoes/md_log_cloud.h"
#include "platform/caminhos.h"
#include "platform/compartilhamento.h"
#include "platform/erro_entrada_saida.h"
#include "platform/regional.h"
#include "platform/win1252.h"

namespace {

// The main log's open is retried this often, this far apart, while another process holds the file.
constexpr int kTentativasLog = 20;
// With 20 tries 5 ms apart, the main log waits at most about 95 ms (19 pauses) for another process
// to release the file.
constexpr auto kPausaTentativa = std::chrono::milliseconds(5);
// A log file that cannot be written is said on standard error at most this often.
constexpr auto kIntervaloAvisoLog = std::chrono::minutes(1);

std::mutex mutexPasta;
QString pastaLog;
std::atomic<int> terminalLog{0};

// One lock per log file (by its Linux path), made on first use and kept.
std::mutex& MutexDoArquivo(const QString& caminho) {
  // The map lock is held only to find or make the entry. The returned mutex lives as long as the
  // process, because entries are never erased and unique_ptr keeps its address fixed while the map
  // grows.
  static std::mutex mutexMapa;
  static std::map<QString, std::unique_ptr<std::mutex>> mutexes;
  std::lock_guard<std::mutex> trava(mutexMapa);
  std::unique_ptr<std::mutex>& m = mutexes[caminho];
  if (!m) m = std::make_unique<std::mutex>();
  return *m;
}

// One line on standard error, in UTF-8, written out at once.
void EscreverErroPadrao(const QString& linha) {
  std::fprintf(stderr, "%s\n", qUtf8Printable(linha));
  std::fflush(stderr);
}

// Appends one ANSI line ended by CR LF; the open is tried `tentativas` times. A line that could
// not be written is said on standard error.
void AcrescentarLinha(const QString& caminho, const QString& linha, int tentativas) {
  std::lock_guard<std::mutex> trava(MutexDoArquivo(caminho));
  ArquivoExclusivo arquivo;
  for (int i = 0; i < tentativas; ++i) {
    // The pause comes only between tries, never before the first.
    if (i > 0) std::this_thread::sleep_for(kPausaTentativa);
    if (arquivo.Abrir(caminho, ArquivoExclusivo::Modo::Acrescentar, kPermissoesLog)) {
      // A failed write is not retried: it is reported and the function returns.
      if (!arquivo.Escrever(ParaAnsi(linha) + "\r\n")) AvisarLogNaoGravado(caminho, TextoDoErroSistema(errno));
      return;
    }
  }
  AvisarLogNaoGravado(caminho, TextoDoErroSistema(errno));
}

QString PastaDoPrograma() {
  // The folder comes from the /proc/self/exe link, so it is the executable's real folder whatever
  // the current directory is.
  const QString executavel = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  return QFileInfo(executavel).absolutePath() + u'/';
}

}  // namespace

void DefinirPastaLog(const QString& pasta) {
  std::lock_guard<std::mutex> trava(mutexPasta);
  pastaLog = pasta;
}

QString PastaLog() {
  std::lock_guard<std::mutex> trava(mutexPasta);
  // When none was defined, the default is set on first read and kept; a later DefinirPastaLog
  // still replaces it.
  if (pastaLog.isEmpty()) pastaLog = PastaDoPrograma() + QStringLiteral("Log/");
  return pastaLog;
}

void DefinirTerminalLog(int pdv) { terminalLog.store(pdv); }

void GravarLog(const QString& Mensagem) {
  try {
    const QString pasta = PastaLog();
    const QString caminho = CaminhoLocal(pasta + QStringLiteral("GerenciadorQuorinMobile.LOG"));
    try {
      // CriarDiretorio makes one level only, so a log folder whose parent is missing ends here
      // with a report instead of a log line.
      CriarDiretorio(pasta);
    } catch (const std::exception&) {
      AvisarLogNaoGravado(caminho, QStringLiteral("a pasta não existe e não pôde ser criada"));
      return;
    }
    const QDateTime agora = QDateTime::currentDateTime();
    AcrescentarLinha(caminho, FormatarDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss "), agora) + Mensagem,
                     kTentativasLog);
  } catch (...) {
  }
}

void GravarLogEErroPadrao(const QString& Mensagem) {
  GravarLog(Mensagem);
  EscreverErroPadrao(Mensagem);
}

void AvisarLogNaoGravado(const QString& Arquivo, const QString& Motivo) {
  try {
    static std::mutex mutexAvisos;
    static std::map<QString, std::chrono::steady_clock::time_point> ultimoAviso;
    const auto agora = std::chrono::steady_clock::now();
    {
      std::lock_guard<std::mutex> trava(mutexAvisos);
      const auto anterior = ultimoAviso.find(Arquivo);
      // The interval is kept per file: a second failure on the same file within a minute is
      // dropped, while a failure on another file is still reported.
      if (anterior != ultimoAviso.end() && agora - anterior->second < kIntervaloAvisoLog) return;
      ultimoAviso[Arquivo] = agora;
    }
    EscreverErroPadrao(QStringLiteral("Não foi possível gravar o log ") + Arquivo + QStringLiteral(": ") + Motivo);
  } catch (...) {
  }
}

void GravarLogCategoria(const QString& Categoria, const QString& Mensagem) {
  GravarLogCategoria(Categoria, Mensagem, QDateTime::currentDateTime());
}

void GravarLogCategoria(const QString& Categoria, const QString& Mensagem, const QDateTime& Agora) {
  try {
    const QString pasta = CaminhoLocal(QStringLiteral("C:\\QuorinWin\\Log\\"));
    // mkpath makes every missing level; its result is not checked, and a folder that still does
    // not exist shows up as a failed open in AcrescentarLinha.
    QDir().mkpath(pasta);
    const QString caminho =
        CaminhoLocal(pasta + QStringLiteral("GerencMobile_") + Agora.toString(QStringLiteral("yyyy-MM-dd")) + u'_' +
                     Categoria.trimmed() + QStringLiteral(".LOG"));
    // The cloud log gets the message whether or not the local write below succeeds.
    MDLogCloud.LogCloud_InseBD(terminalLog.load(), QString(), QString(), QStringLiteral("Gerenciador"), Mensagem);
    AcrescentarLinha(caminho, FormatarDataHora(QStringLiteral("hh:nn:ss.zzz "), Agora) + Mensagem, 1);
  } catch (...) {
  }
}

QString NomeNoLog(const QString& Nome) {
  QString saida;
  saida.reserve(Nome.size());
  for (const QChar c : Nome) {
    const char16_t u = c.unicode();
    if (c.category() != QChar::Other_Control && u != 0x2028 && u != 0x2029) {
      saida += c;
    } else if (u == u'\r') {
      saida += QStringLiteral("\\r");
    } else if (u == u'\n') {
      saida += QStringLiteral("\\n");
    } else if (u == u'\t') {
      saida += QStringLiteral("\\t");
    } else if (u <= 0xFF) {
      saida += QStringLiteral("\\x") + QString::number(static_cast<uint>(u), 16).toUpper().rightJustified(2, u'0');
    } else {
      saida += QStringLiteral("\\u") + QString::number(static_cast<uint>(u), 16).toUpper().rightJustified(4, u'0');
    }
  }
  return saida;
}
