#include "data/funcoes/funcoes_log.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "data/funcoes/funcoes_arquivo.h"
#include "data/funcoes/md_log_cloud.h"
#include "platform/caminhos.h"
#include "platform/compartilhamento.h"
#include "platform/regional.h"
#include "platform/win1252.h"

namespace {

// The main log's open is retried this often, this far apart, while another process holds the file.
constexpr int kTentativasLog = 20;
constexpr auto kPausaTentativa = std::chrono::milliseconds(5);

std::mutex mutexPasta;
QString pastaLog;
std::atomic<int> terminalLog{0};

// One lock per log file (by its Linux path), made on first use and kept.
std::mutex& MutexDoArquivo(const QString& caminho) {
  static std::mutex mutexMapa;
  static std::map<QString, std::unique_ptr<std::mutex>> mutexes;
  std::lock_guard<std::mutex> trava(mutexMapa);
  std::unique_ptr<std::mutex>& m = mutexes[caminho];
  if (!m) m = std::make_unique<std::mutex>();
  return *m;
}

// Appends one ANSI line ended by CR LF; the open is tried `tentativas` times.
void AcrescentarLinha(const QString& caminho, const QString& linha, int tentativas) {
  std::lock_guard<std::mutex> trava(MutexDoArquivo(caminho));
  ArquivoExclusivo arquivo;
  for (int i = 0; i < tentativas; ++i) {
    if (i > 0) std::this_thread::sleep_for(kPausaTentativa);
    if (arquivo.Abrir(caminho, ArquivoExclusivo::Modo::Acrescentar, kPermissoesLog)) {
      arquivo.Escrever(ParaAnsi(linha) + "\r\n");
      return;
    }
  }
}

QString PastaDoPrograma() {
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
  if (pastaLog.isEmpty()) pastaLog = PastaDoPrograma() + QStringLiteral("Log/");
  return pastaLog;
}

void DefinirTerminalLog(int pdv) { terminalLog.store(pdv); }

void GravarLog(const QString& Mensagem) {
  try {
    const QString pasta = PastaLog();
    CriarDiretorio(pasta);
    const QDateTime agora = QDateTime::currentDateTime();
    AcrescentarLinha(CaminhoLocal(pasta + QStringLiteral("GerenciadorQuorinMobile.LOG")),
                     FormatarDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss "), agora) + Mensagem, kTentativasLog);
  } catch (...) {
  }
}

void GravarLogCategoria(const QString& Categoria, const QString& Mensagem) {
  GravarLogCategoria(Categoria, Mensagem, QDateTime::currentDateTime());
}

void GravarLogCategoria(const QString& Categoria, const QString& Mensagem, const QDateTime& Agora) {
  try {
    const QString pasta = CaminhoLocal(QStringLiteral("C:\\QuorinWin\\Log\\"));
    QDir().mkpath(pasta);
    const QString caminho =
        CaminhoLocal(pasta + QStringLiteral("GerencMobile_") + Agora.toString(QStringLiteral("yyyy-MM-dd")) + u'_' +
                     Categoria.trimmed() + QStringLiteral(".LOG"));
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
