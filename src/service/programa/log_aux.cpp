#include "service/programa/log_aux.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "data/funcoes/funcoes_log.h"
#include "platform/caminhos.h"
#include "platform/compartilhamento.h"
#include "platform/erro_entrada_saida.h"
#include "platform/regional.h"
#include "platform/win1252.h"

void ListaLogAux::Adicionar(const QString& ps_Mensagem) {
  try {
    const QString linha =
        FormatarDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss.zzz"), QDateTime::currentDateTime()) + " - " + ps_Mensagem;
    std::lock_guard trava(mutex_);
    linhas_ << linha;
  } catch (...) {
  }
}

QStringList ListaLogAux::Linhas() const {
  std::lock_guard trava(mutex_);
  return linhas_;
}

bool ListaLogAux::Salvar(const QString& Arquivo) {
  QStringList linhas;
  {
    std::lock_guard trava(mutex_);
    linhas.swap(linhas_);
  }
  try {
    const QString caminho = CaminhoLocal(ArquivoLogAux(Arquivo));
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) {
      AvisarLogNaoGravado(caminho, QStringLiteral("a pasta não existe e não pôde ser criada"));
      return false;
    }
    QByteArray texto;
    for (const QString& linha : linhas) texto += ParaAnsi(linha) + "\r\n";
    // Written like every log: shared only for reading while it is written.
    ArquivoExclusivo arquivo;
    if (!arquivo.Abrir(caminho, ArquivoExclusivo::Modo::Substituir, kPermissoesLog)) {
      AvisarLogNaoGravado(caminho, TextoDoErroSistema(errno));
      return false;
    }
    if (arquivo.Escrever(texto)) return true;
    const QString motivo = TextoDoErroSistema(errno);
    // An empty or cut trace would read as all the request did: none is left instead.
    QFile::remove(caminho);
    AvisarLogNaoGravado(caminho, motivo);
    return false;
  } catch (...) {
    return false;
  }
}

QString ArquivoLogAux(const QString& Arquivo) {
  // Only the file's own name: a request name never reaches outside the trace folder.
  const QString nome = QFileInfo(QString(Arquivo).replace(u'\\', u'/')).fileName();
  return QStringLiteral("C:\\QuorinWin\\Log\\LogMobileExt\\log_") + nome + QStringLiteral(".txt");
}
