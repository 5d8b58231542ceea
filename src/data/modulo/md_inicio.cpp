// The data module's start (INI files, terminal number, single-instance marker, updater check,
// database, configuration, in-memory tables, configuration files of the mobile and kiosk services,
// transaction pool) and its shutdown.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdlib>
#include <optional>

#include "data/banco/conexoes_anteriores.h"
#include "data/funcoes/ajustes_programa.h"
#include "data/funcoes/arquivo_ativo.h"
#include "data/excecao.h"
#include "data/funcoes/funcoes_arquivo.h"
#include "data/funcoes/funcoes_log.h"
#include "data/funcoes/funcoes_processo.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "data/tabelas/tabelas_impressao.h"
#include "platform/caminhos.h"
#include "platform/espera_sem_trava.h"
#include "platform/regional.h"
#include "platform/win1252.h"

namespace {

const QString kPrograma = QStringLiteral("GerenciadorQuorinMobile");
const QString kToken = QStringLiteral("[IPSERVER]");

bool PastaExiste(const QString& pasta) { return QFileInfo(CaminhoLocal(pasta)).isDir(); }

// The encodings a text file is read in: a byte-order mark names UTF-8 or UTF-16, else ANSI.
struct TextoLido {
  QStringList linhas;
  QByteArray marca;
  std::optional<QStringConverter::Encoding> codificacao;  // none: ANSI
};

TextoLido LerLinhas(const QString& arquivo) {
  QFile f(CaminhoLocal(arquivo));
  if (!f.open(QIODevice::ReadOnly))
    throw Excecao("Cannot open file \"" + arquivo + "\". " + f.errorString());
  QByteArray bytes = f.readAll();
  TextoLido lido;
  QString texto;
  const std::pair<const char*, QStringConverter::Encoding> marcas[] = {
      {"\xEF\xBB\xBF", QStringConverter::Utf8},
      {"\xFF\xFE", QStringConverter::Utf16LE},
      {"\xFE\xFF", QStringConverter::Utf16BE}};
  for (const auto& [marca, codificacao] : marcas) {
    if (bytes.startsWith(marca)) {
      lido.marca = marca;
      lido.codificacao = codificacao;
      texto = QStringDecoder(codificacao).decode(bytes.mid(lido.marca.size()));
      break;
    }
  }
  if (!lido.codificacao) texto = DeAnsi(bytes);
  // Lines end with CR LF, LF or CR; a final line end opens no further line.
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  if (texto.endsWith(u'\n')) texto.chop(1);
  if (!texto.isEmpty() || bytes.size() > lido.marca.size()) lido.linhas = texto.split(u'\n');
  return lido;
}

void GravarLinhas(const QString& arquivo, const TextoLido& lido) {
  QString texto;
  for (const QString& linha : lido.linhas) texto += linha + QStringLiteral("\r\n");
  const QByteArray bytes =
      lido.codificacao ? lido.marca + QByteArray(QStringEncoder(*lido.codificacao).encode(texto)) : ParaAnsi(texto);
  // The new text is written beside the file and then takes its name, so a write that fails (a full
  // disk) leaves the file as it was instead of deleting it.
  QSaveFile f(CaminhoLocal(arquivo));
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw Excecao("Cannot create file \"" + arquivo + "\". " + f.errorString());
}

}  // namespace

QString TMD::NomeDoBanco(const QString& servidor) { return servidor + ":\\QuorinWin\\Dados\\" + "Quorin.fdb"; }

void TMD::EncerrarProgramaPadrao() {
  DataModuleDestroy();
  std::_Exit(0);
}

void TMD::Encerrar() {
  if (estado_ == EstadoInicio::Encerrado) return;
  estado_ = EstadoInicio::Encerrado;
  EncerrarPrograma();
}

void TMD::CriarTabelasMemoria() {
  cdsImpressao.CreateDataSet(CamposImpressao());
  cdsImpressaoObs.CreateDataSet(CamposImpressaoObs());
  cdsTravamento.Limpar();
}

void TMD::DataModuleCreate() {
  // 1-2. Paths and the first log line.
  QString pasta = PastaDoPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : PastaDoPrograma;
  if (!pasta.endsWith(u'/')) pasta += u'/';
  sPathExecApli = pasta;
  sPathLog = sPathExecApli + "Log/";
  DefinirPastaLog(sPathLog);
  estado_ = EstadoInicio::Iniciado;
  bConfiguracaoCarregada_ = false;
  GravarLog("Sistema Iniciado.");

  // 3. Server name.
  const QString quorinIni = sPathExecApli + "Quorin.Ini";
  const QString servidor = LerIni(quorinIni, "Configuracoes", "Servidor", QString());

  // 4-5. Terminal number.
  iPDV_CODIGO = 0;
  if (!QFileInfo(CaminhoLocal(ArquivoPdvQuorin())).isFile()) {
    Aviso("Arquivo " + ArquivoPdvQuorin() + " não encontrado." + u'\r' + u'\r' +
          "Carregue o sistema Quorin para configurá-lo.");
    Encerrar();
    return;
  }
  try {
    iPDV_CODIGO = Campo(QString(), LerIni(ArquivoPdvQuorin(), "Configuracoes", "NumPDV", "0")).AsInteger();
  } catch (const std::exception& erro) {
    ErroNaoTratado(erro);
    estado_ = EstadoInicio::SemMarcador;
    return;
  }
  DefinirTerminalLog(iPDV_CODIGO);
  if (iPDV_CODIGO < 1) {
    Aviso("O número de PDV deste terminal não está configurado. Abra o sistema GESTRIX para poder configurá-lo.");
    Encerrar();
    return;
  }

  // 6-7. Single instance.
  iPDVMarcador_ = static_cast<qint16>(iPDV_CODIGO);
  if (!CriarArquivoAtivo(iPDVMarcador_, kPrograma, ArqTravamento, QString())) {
    Aviso("O GERENCIADOR QUORINMOBILE JÁ ESTÁ CARREGADO. ");
    Encerrar();
    return;
  }
  bMarcadorCriado_ = true;
  EncerrarOutrasInstancias();

  // 8. Updater check.
  if (!VerificaAtivoQuorinUpdate()) return;

  // 9. Store code.
  bool numero = false;
  iLOJ_CODIGO = LerIni(quorinIni, "Configuracoes", "LojaPadrao", "0").trimmed().toInt(&numero);
  if (!numero) iLOJ_CODIGO = 0;
  if (iLOJ_CODIGO <= 0) {
    Aviso("Código da LOJA PADRÃO inválido. Por favor, entre \\n no sistema GESTRIX para configurá-lo.");
    estado_ = EstadoInicio::SemBanco;
    return;
  }

  // 10-11. Database. Without a configured password there is nothing to open it with. The reason
  // follows the message, so that a refused login does not read as a server that is away.
  if (ibdConexao.Conectada()) ibdConexao.Fechar();
  if (ibdConexaoImpressao.Conectada()) ibdConexaoImpressao.Fechar();
  const AjustesPrograma ajustes = LerAjustesPrograma(sPathExecApli);
  FbConexao::DefinirNomeProcesso(NomeProcessoConexoes(iPDVMarcador_));
  try {
    if (ajustes.SenhaBanco.isEmpty()) throw Excecao("no database password configured");
    ibdConexao.Abrir(NomeDoBanco(servidor), ajustes.UsuarioBanco, ajustes.SenhaBanco);
    ibdConexaoImpressao.Abrir(NomeDoBanco(servidor), ajustes.UsuarioBanco, ajustes.SenhaBanco);
  } catch (const std::exception& erro) {
    Aviso(QStringLiteral("Não foi possível abrir o banco de dados.") + u'\r' + u'\r' + MensagemDoErro(erro));
    estado_ = EstadoInicio::SemBanco;
    return;
  }
  EncerrarConexoesDeCopiasAnteriores();

  // 12-15. Configuration, in-memory tables, configuration files of the other services; under the
  // lock, as every use of what it guards (no other thread runs yet, so it is never waited for).
  try {
    TravaLiberadaNasEsperas trava(trava_);
    CarregarConfiguracoes();
    bConfiguracaoCarregada_ = true;
    CriarTabelasMemoria();
    if (PastaExiste("C:\\QuorinMobileServices")) ConfigurarQuorinMobile(servidor);
    if (gb_TrabalhaComTotem && PastaExiste("C:\\AutoAtendimentoOlvo")) ConfigurarAAOlvo(servidor);
  } catch (const std::exception& erro) {
    ErroNaoTratado(erro);
    estado_ = EstadoInicio::EmParte;
    return;
  }

  // 16. Transaction pool.
  VTInicializar();
}

QString TMD::NomeProcessoConexoes(int pdv) { return kPrograma + u'.' + ZerosEsquerda(QString::number(pdv), 3); }

void TMD::EncerrarConexoesDeCopiasAnteriores() {
  try {
    for (const ConexaoAnterior& anterior : EncerrarConexoesAnteriores(ibdConexao)) {
      GravarLog(QString("Conexão de uma cópia anterior encerrada no servidor: anexo %1, processo %2, endereço %3, "
                        "aberta em %4.")
                    .arg(anterior.Anexo)
                    .arg(anterior.Pid)
                    .arg(anterior.Endereco,
                         FormatarDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss"), anterior.Inicio)));
    }
  } catch (const std::exception& erro) {
    GravarLog("Não foi possível encerrar as conexões de cópias anteriores no servidor. Msg: " + MensagemDoErro(erro));
  }
}

void TMD::DataModuleDestroy() {
  if (estado_ == EstadoInicio::NaoIniciado || bDestruido_) return;
  bDestruido_ = true;
  if (ibdConexaoImpressao.Conectada()) ibdConexaoImpressao.Fechar();
  if (bMarcadorCriado_) ExcluirArquivoAtivo(iPDVMarcador_, kPrograma, ArqTravamento);
  GravarLog("Sistema Encerrado.");
}

bool TMD::LocalizarAlterarPalavra(const QString& sArquivo, const QString& sBusca, const QString& sTroca) {
  TextoLido lido = LerLinhas(sArquivo);
  bool mudou = false;
  for (QString& linha : lido.linhas) {
    if (!linha.contains(sBusca, Qt::CaseInsensitive)) continue;
    linha = SubstituirTexto(linha, sBusca, sTroca);
    mudou = true;
  }
  if (mudou) GravarLinhas(sArquivo, lido);
  return mudou;
}

void TMD::ConfigurarQuorinMobile(const QString& sIP) {
  bool mudou = false;
  if (PastaExiste("C:\\QuorinMobile") && LocalizarAlterarPalavra("C:\\QuorinMobile\\wsQuorin.INI", kToken, sIP))
    mudou = true;
  if (PastaExiste("C:\\QuorinMobileServices") &&
      LocalizarAlterarPalavra("C:\\QuorinMobileServices\\Web.config", kToken, sIP))
    mudou = true;
  if (mudou) Informacao("QuorinMobile configurado com sucesso.");
}

void TMD::ConfigurarAAOlvo(const QString& ps_Ip) {
  bool mudou = false;
  for (const char* pasta : {"C:\\AutoAtendimentoOlvo\\auto-atendimento-api", "C:\\AutoAtendimentoOlvo\\auto-atendimento-bff"}) {
    if (PastaExiste(pasta) && LocalizarAlterarPalavra(QString(pasta) + "\\.env", kToken, ps_Ip)) mudou = true;
  }
  if (mudou) Informacao("Auto-Atendimento Olvo configurado com sucesso.");
}
