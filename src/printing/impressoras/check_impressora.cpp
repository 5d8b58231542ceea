/*
 * Turns a printer record's port text into an installed printer and asks that printer for its
 * status. CriarCheckImpressora strips a host part from the name and matches it against the
 * installed printers. It then makes the match the process's current printer and reads its Windows
 * port, which DefinirPortaEModo sorts into serial, network or spooler. VerificarStatus reads the
 * POS status over that port. ImpressoraPronta runs both outside the thread's lock, and
 * PortaOuImpressoraMestre falls back on the master printer when the answer is no.
 */
#include "printing/impressoras/check_impressora.h"

#include "data/excecao.h"
#include "data/funcoes/funcoes_texto.h"
#include "platform/erro_entrada_saida.h"
#include "platform/espera_sem_trava.h"
#include "printing/ajuste_configuracao.h"
#include "printing/impressoras/carregar_impressora.h"

namespace {

// The printer name a port text stands for.
QString NomeDaImpressora(const QString& NomeImpressora) {
  QString nome = NomeImpressora;
  const QString local = QStringLiteral("\\\\localhost\\");
  // "\\localhost\Cozinha" gives "Cozinha". "\\srv\Caixa" loses its leading "\\" and then
  // everything through the next backslash, giving "Caixa". A name containing "COM" in any case
  // keeps any server part.
  if (nome.toUpper().contains(local.toUpper())) {
    nome.remove(local, Qt::CaseInsensitive);
  } else if (!nome.toUpper().contains(QStringLiteral("COM"))) {
    const qsizetype par = nome.indexOf(QStringLiteral("\\\\"));
    if (par >= 0) nome.remove(par, 2);
    const qsizetype barra = nome.indexOf(u'\\');
    if (barra >= 0) nome.remove(0, barra + 1);
  }
  return nome;
}

}  // namespace

void DefinirPortaEModo(TCheckImpressora& check, const QString& portaWindows, const QString& PortaTCP) {
  QString porta = portaWindows;
  if (porta.contains(u':')) {
    porta.remove(u':');
    check.SetPorta(porta);
    check.SetModo(TPortMode::tp_com);
  } else if (porta.contains(u'.')) {
    if (porta.contains(QStringLiteral("IP_"), Qt::CaseInsensitive)) {
      porta.remove(QStringLiteral("IP_"), Qt::CaseInsensitive);
    } else if (const qsizetype sublinhado = porta.indexOf(u'_'); sublinhado >= 0) {
      porta.truncate(sublinhado);
    }
    if (!PortaTCP.isEmpty()) porta += u':' + PortaTCP;
    check.SetPorta(porta);
    check.SetModo(TPortMode::tp_ethernet);
  } else {
    check.SetPorta(porta);
    check.SetModo(TPortMode::tp_spooler);
  }
}

ImpressoraAberta AbrirImpressoraPadrao() { return AbrirImpressora(ImpressoraAtual()); }

QString ObterPortaImpressora() { return PortaDoUriDispositivo(AbrirImpressoraPadrao().uriDispositivo); }

std::unique_ptr<TCheckImpressora> CriarCheckImpressora(const QString& NomeImpressora, const QString& PortaTCP,
                                                       QString& Erro) {
  std::unique_ptr<TCheckImpressora> check;
  try {
    const QString nome = NomeDaImpressora(NomeImpressora);
    QString listado;
    for (const QString& instalada : ImpressorasInstaladas()) {
      // The first installed name equal without regard to case is kept, in its installed spelling.
      if (instalada.compare(nome, Qt::CaseInsensitive) == 0) {
        listado = instalada;
        break;
      }
    }
    if (listado.isEmpty()) return nullptr;
    // Selecting the printer changes process-wide state, so AbrirImpressoraPadrao and
    // ObterPortaImpressora now open this printer.
    SelecionarImpressoraAtual(listado);
    const QString porta = ObterPortaImpressora();
    check = std::make_unique<TCheckImpressora>();
    check->SetNome(listado);
    DefinirPortaEModo(*check, porta, PortaTCP);
  } catch (const std::exception& e) {
    // An exception thrown before the checker is made leaves it null, so the caller gets none along
    // with the message.
    Erro = MensagemDoErro(e);
  }
  return check;
}

bool TCheckImpressora::VerificarStatus(QString& Mensagem) {
  if (FPorta.isEmpty()) return false;
  SetLocal(true);
  LeitorStatusPos leitor;
  leitor.DefinirPorta(FModo == TPortMode::tp_ethernet ? QStringLiteral("TCP:") + FPorta : FPorta);
  ConjuntoStatusPos status;
  try {
    status = leitor.LerStatusImpressora();
  } catch (const ErroEntradaSaida&) {
    Mensagem.clear();
    leitor.Desativar();
    return false;
  }
  // The reader is deactivated on the read-failure path above and here before the status is judged.
  leitor.Desativar();
  if (status.Vazio()) return true;
  Mensagem.clear();
  // Flags are scanned in enum order from the first up to stTampaAberta, so the message lists them
  // in that order.
  for (int i = 0; i <= static_cast<int>(StatusPos::stTampaAberta); ++i) {
    const auto s = static_cast<StatusPos>(i);
    if (status.Contem(s)) Mensagem += NomeStatusPos(s) + QStringLiteral(", ");
  }
  return false;
}

bool ImpressoraPronta(const QString& Porta) {
  // The print system and the printer are asked without the data module: nothing here touches it.
  EsperaForaDaTrava fora;
  QString erro;
  QString mensagem;
  const std::unique_ptr<TCheckImpressora> check = CriarCheckImpressora(Porta, QString(), erro);
  // The status message is discarded, and only the yes/no answer counts.
  return check && check->VerificarStatus(mensagem);
}

QString PortaOuImpressoraMestre(const QString& Porta) {
  // The setting is read first, so with it off no printer is asked. With it on, a ready printer
  // keeps its own port.
  if (ValorConfiguracao("CFG_TRABIMPRMESTRA") != u"S" || ImpressoraPronta(Porta))
    return Porta;
  tImpressora mestra;
  // A master that is not found, or is found without a port, falls back on the given Porta.
  if (CarregarImpressoraMestre(mestra) && !EstaVazio(mestra.Porta)) return mestra.Porta;
  return Porta;
}
