// The updater check of the start: the two markers the updater holds while it updates the server or
// this terminal, and the message window shown while an update runs.
#include <QDateTime>
#include <QFile>

#include <cstdlib>

#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "data/mensagem_sistema.h"
#include "platform/caminhos.h"
#include "platform/win1252.h"

namespace {

const QString kPrefixo = QStringLiteral("ATIVO_QUORINUPDATE_");
const QString kAguarde = QStringLiteral("Aguarde a finalização do processo e tente novamente mais tarde.");

// The date-time as the platform writes a floating-point value in a text file: days since
// 30/12/1899, 15 significant digits in exponent notation, 23 characters with a leading blank.
QString DataHoraComoReal(const QDateTime& momento) {
  const double dias = static_cast<double>(QDate(1899, 12, 30).daysTo(momento.date())) +
                      momento.time().msecsSinceStartOfDay() / 86400000.0;
  const QString texto = QString::asprintf("%.14E", dias);
  const qsizetype e = texto.indexOf(u'E');
  const int expoente = texto.mid(e + 1).toInt();
  return (dias < 0 ? QString() : QStringLiteral(" ")) + texto.left(e) + u'E' + (expoente < 0 ? u'-' : u'+') +
         QString::number(std::abs(expoente)).rightJustified(4, u'0');
}

}  // namespace

QString TMD::PastaAtualizacao() const {
  QString pasta = qEnvironmentVariable("QUORIN_UPDATE_DIR");
  if (pasta.isEmpty()) return sPathExecApli;
  if (!pasta.endsWith(u'/')) pasta += u'/';
  return pasta;
}

bool TMD::CriarAtivoQuorinUpdate(ArquivoExclusivo& F, const QString& sufixo) {
  try {
    const QString nome = CaminhoLocal(PastaAtualizacao() + kPrefixo + sufixo);
    // The updater may hold the file without a lock of ours; any writer elsewhere counts as holding it.
    if (ArquivoTravadoPorOutro(nome)) return false;
    if (!F.Abrir(nome, ArquivoExclusivo::Modo::Substituir)) return false;
    if (!F.Escrever(ParaAnsi("ATIVADO EM " + DataHoraComoReal(QDateTime::currentDateTime())) + "\r\n")) {
      F.Fechar();
      return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

void TMD::ExcluirAtivoQuorinUpdate(ArquivoExclusivo& F, const QString& sufixo) {
  if (!F.Fechar()) return;
  QFile::remove(CaminhoLocal(PastaAtualizacao() + kPrefixo + sufixo));
}

QStringList TMD::SufixosQuorinUpdate() const {
  return {QStringLiteral("ATUALIZACAO_SERVIDOR"),
          QStringLiteral("ATUALIZACAO_TERMINAL.") + ZerosEsquerda(QString::number(iPDV_CODIGO), 3)};
}

bool TMD::MarcadorQuorinUpdateLivre(const QString& sufixo) {
  if (!CriarAtivoQuorinUpdate(ArqTravamento_QuorinUpdate, sufixo)) return false;
  ExcluirAtivoQuorinUpdate(ArqTravamento_QuorinUpdate, sufixo);
  return true;
}

bool TMD::VerificaAtivoQuorinUpdate() {
  const QStringList sufixos = SufixosQuorinUpdate();
  const QStringList onde{QStringLiteral("SERVIDOR"), QStringLiteral("TERMINAL")};
  for (int i = 0; i < sufixos.size(); ++i) {
    if (MarcadorQuorinUpdateLivre(sufixos[i])) continue;
    ExibirMensagemSistema("Não é possível abrir o sistema pois uma atualização do QuorinUpdate está sendo realizada no " +
                              onde[i] + "." + u'\r' + u'\r' + kAguarde,
                          QStringLiteral("ERRO"), false, true);
    Encerrar();
    return false;
  }
  return true;
}

void TMD::RepetirVerificacaoQuorinUpdate() {
  for (const QString& sufixo : SufixosQuorinUpdate()) {
    if (!MarcadorQuorinUpdateLivre(sufixo)) {
      Encerrar();
      return;
    }
  }
}

bool TMD::ExibirMensagemSistema(const QString& Texto, const QString& Tipo, bool Alto, bool LigarTimer) {
  PedidoMensagemSistema pedido{Texto, Tipo, Alto, LigarTimer, [this] {
                                 RepetirVerificacaoQuorinUpdate();
                                 return estado_ == EstadoInicio::Encerrado;  // only reached where ending returns (tests)
                               }};
  return MensagemSistemaAtual().Exibir(pedido) == MensagemSistema::kResultadoSim;
}
