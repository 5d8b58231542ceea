#pragma once
// The main data module: the one way into the installation's database, its configuration, and the
// in-memory tables of a request. One instance (MD) serves the whole program; every use of it from a
// thread happens under its lock (Trava), which callers take and which is not re-entrant.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <mutex>

#include "data/tabelas/cache_configuracoes.h"
#include "data/banco/consulta.h"
#include "data/banco/firebird.h"
#include "data/tabelas/item_agrupado.h"
#include "data/tabelas/tabela_memoria.h"
#include "data/tabelas/tabela_travamento.h"
#include "data/tabelas/tabela_venda.h"
#include "platform/compartilhamento.h"
#include "platform/moeda.h"

// Pool slot selectors: 1 main transaction, 2 auxiliary, slot + 10 for pooled slots 1 to 50.
constexpr quint8 kTransacaoPrincipal = 1;
constexpr quint8 kTransacaoAuxiliar = 2;
constexpr int kTamanhoPool = 50;

// The results of ExecutarSQL and Consultar: done, refused for a duplicate primary or unique key,
// any other failure.
constexpr quint8 kSqlConcluido = 1;
constexpr quint8 kSqlChaveDuplicada = 2;
constexpr quint8 kSqlFalhou = 3;

// Terminal printer data; of these only ECF_ARREDONDAMENTO is set and read.
struct tECFModelo {
  qint32 ECF_CODIGO = 0;
  qint16 ECF_MODELO = 0;
  QString ECF_DESCRICAOMODELO;
  bool ECF_TERMICA = false;
  bool ECF_MFD = false;
  qint16 ECF_ARREDONDAMENTO = 0;  // rounding of converted amounts: 0 truncate, 1 half up, 2 half to even
};

// Raised by CriarTransacao when no pool slot can be taken.
class ErroPoolTransacoes : public std::runtime_error {
 public:
  ErroPoolTransacoes() : std::runtime_error("Nenhuma transação livre no pool de transações.") {}
};

class TMD {
 public:
  TMD();
  ~TMD();
  TMD(const TMD&) = delete;
  TMD& operator=(const TMD&) = delete;

  // ---- Database access -------------------------------------------------------------------------
  FbConexao ibdConexao;
  FbTransacao ibtPrincipal{ibdConexao};
  FbTransacao ibtAuxiliar{ibdConexao};
  FbTransacao ibtVenda{ibdConexao};
  // The print road's own connection, opened at the start right after ibdConexao with the same
  // parameters and closed at the stop. The marks of printed items are claimed and committed on it,
  // by the print thread alone and outside the data-module lock, which does not guard it: a
  // statement of another thread never holds a printed ticket's marks open. Its lost connection is
  // handed to VerificarConexaoPerdida, under the lock, like the main one's.
  FbConexao ibdConexaoImpressao;

  void IniciarTransacao(quint8 ComponenteTransacao);
  void CancelarTransacao(quint8 ComponenteTransacao);
  void ConfirmarTransacao(quint8 ComponenteTransacao);
  // Commit retaining: the selected transaction's work is committed and it stays active.
  void ConfirmarTransacaoMantendo(quint8 ComponenteTransacao);
  bool TransacaoAtiva(quint8 ComponenteTransacao);
  std::unique_ptr<TConsulta> CriarDataSet(const QString& sSQL, quint8 ComponenteTransacao);
  // Result kSqlConcluido, kSqlChaveDuplicada, or kSqlFalhou for another database error or a
  // `transacao` of 4 or more.
  // `linhasAfetadas`, when given, receives the rows a successful statement changed (else 0).
  quint8 ExecutarSQL(const QString& sSQL, quint8 transacao, quint8 ComponenteTransacao,
                     quint64* linhasAfetadas = nullptr);
  quint8 Consultar(const QString& sSQL, std::unique_ptr<TConsulta>& Obj, quint8 ComponenteTransacao);
  quint8 TratarErro(long ErrCodigo, const QString& ErrMensagem);
  // The main-log line of a statement or query the server refused: "Erro ao executar a função "
  // + funcao + ". Msg: " + the message + " Intrução SQL: " + sSQL.
  static void RegistrarErroSQL(const char* funcao, const ErroBanco& erro, const QString& sSQL);

  // Transaction pool.
  void VTInicializar();
  int VTObterIndice();
  void VTLiberarIndice(int i);
  int CriarTransacao();
  void LiberarTransacao(int i);
  // Commits and frees every pooled transaction still taken (held handheld locks) at the stop.
  void FinalizarTransacoesDoPool();

  int GerarControle(int LOJ_CODIGO, const QString& Campo, int Controle, bool Sobrepor);
  int GerarControleData(int LOJ_CODIGO, const QDateTime& CAI_DATA, const QString& Campo, int Controle,
                        bool Sobrepor);
  int ExibirControleData(int LOJ_CODIGO, const QDateTime& CAI_DATA, const QString& Campo);
  void GravarLogPDVTXT(const QString& ps_Titulo, const QString& ps_Msg);

  // The data-module lock.
  std::mutex& Trava() { return trava_; }

  // What happens when the database connection is lost (the restart path): the request in hand is
  // answered (RespostaConexaoPerdida), the notice goes to the on-screen log, then the wait, the
  // restart script beside the program and the end of the program. Tests replace the last three.
  // The script is started without processing window messages: on the main thread (a configuration
  // refresh) the data-module lock is held, and a queued click would take it again.
  std::function<void(int milissegundos)> Esperar;
  std::function<void(const QString& script)> IniciarReinicio;
  std::function<void()> FinalizarPrograma;
  // The reply of the request the holder of the data-module lock is handling, written by the restart
  // path before its wait when a statement of that request meets the lost connection. Set and
  // cleared by that holder, under the lock; the restart path runs it at most once.
  std::function<void()> RespostaConexaoPerdida;
  // True when the database error says the connection to the server is lost.
  static bool ConexaoPerdida(const ErroBanco& erro);
  // Takes the restart path when `erro` says the connection is lost (the program then ends); else
  // returns. For the database steps the statements and queries do not run themselves (a commit).
  void VerificarConexaoPerdida(const ErroBanco& erro);

  // ---- Fields ----------------------------------------------------------------------------------
  QString sPathExecApli;  // the program's folder, ending with a separator
  QString sPathLog;       // sPathExecApli + "Log/"
  QDateTime dCAI_DATA;    // cash date of the card sale being printed
  QDateTime dMenorDataAberta;
  QDateTime dMaiorDataAberta;
  int iLOJ_CODIGO = 0;  // store code (LojaPadrao of Quorin.Ini)
  int iPDV_CODIGO = 0;  // terminal number: NumPDV at start, then the mirrored terminal when configured

  // Configuration values (from CONFIGGERAL, loaded at start and at each refresh).
  int iCFG_QTDECASASDEC = 0;
  QString sCFG_M1CABECCUP;
  QString sCFG_M1RODCUP;
  QString sCFG_M2RODCUP;
  QString sCFG_EMPRESARODCUP;
  QString sCFG_MESLEGTXSERVICO;
  QString sCFG_RODAPEPRODUCAO;
  bool bCFG_MESAREA = false;
  bool bCFG_MESPOSICAOCLI = false;
  bool bCFG_CTRLIMPRUNICOBALCAODELIVERY = false;
  bool bCFG_COMBIMPLINHADPI = false;
  bool bCFG_AGRUPARPRODUTODEPTO = false;
  bool bCFG_VONAOAGRUPARITEMCUPOM = false;
  bool gb_CFGVOIMPRIMIRQTDEPRODUCAO = false;
  bool gb_TrabalhaComTotem = false;  // the kiosk edition is on; loaded at start only

  QString sLOJ_RAZAOSOCIAL;
  QString sLOJ_ENDERECO;
  bool gb_PDVTrabNotaFiscCons = false;
  QString sMOE_SIMBOLO;   // symbol of the default currency
  QString sFUN_NOME;      // operator name read by the card pre-bill
  int iCAI_ABERTURA = 0;  // cash opening number
  int iLojaPadrao = 1;    // store code of the sale and terminal queries
  int iPDV_TVSCARTAO = 0;
  QList<QPair<QString, QString>> aMOE_EXIBIRTOTALCupom;  // (code, symbol) of the currencies shown on receipts

  // ---- Configuration (CONFIGGERAL, CADLOJA, CADMOEDA) ----------------------------------------
  // The configuration cache: built at start in the key/value layout only (closed in the legacy
  // layout), refreshed in place by AtualizarConfigGeral. Read a setting by key as
  //   MD->cdsConfiguracoes.FieldByName("CFG_IMPRMESTPORTA").AsString()   (or AsInteger, ...)
  // holding the data-module lock; a key the cache does not hold raises ErroDataset.
  CacheConfiguracoes cdsConfiguracoes;

  // CONFIGGERAL rows of the store iLOJ_CODIGO: above 1 means the key/value layout, else the
  // legacy wide row. 0 on any error (logged).
  int QtdeRegConfigGeral();
  // The load at start: cache (key/value layout), terminal number, the CFG_ fields, store name and
  // address, currencies. Errors it does not handle itself are let out to the caller.
  void CarregarConfiguracoes();
  // Builds the cache from the active rows of every store; a failure shows an information box.
  void CarregarConfig();
  // Rebuilds the cache from the rows of `dtconf`, which it takes over.
  void DtConfToCdsConf(std::unique_ptr<TConsulta> dtconf);
  // The refresh behind the main window's button, on the main thread. Takes the data-module lock
  // itself (the caller must not hold it); its boxes (an error it cannot get past, a missing
  // terminal INI file) are shown after the lock is released. It leaves what a request loads for
  // itself (iCAI_ABERTURA, sFUN_NOME, iLojaPadrao) as it is.
  void AtualizarConfigGeral();
  void CarregarMoedas();
  // Copies the legacy row's values into the key/value table CONFIG; nothing in the program calls it.
  bool CarregarNewConfigs();

  // What ends the program's message loop as soon as it runs (the load found no terminal INI file).
  // Tests replace it.
  std::function<void()> TerminarAplicacao{&TMD::TerminarAplicacaoPadrao};

  // The terminal INI file of the installation's point-of-sale program (section Configuracoes, NumPDV).
  static QString ArquivoPdvQuorin() { return QStringLiteral("C:\\QuorinWin\\PDVQuorin\\PDVQuorin.INI"); }

  // ---- Start-up and shutdown ------------------------------------------------------------------
  // For the program entry: make the data module, set MD, call DataModuleCreate() once on the main
  // thread (the QApplication must exist; the boxes of the start are modal), then go on making the
  // windows whatever the start reached (see Estado()). At the stop, after the worker threads ended
  // and FinalizarTransacoesDoPool(), call DataModuleDestroy() (the destructor runs it too, once).
  // When the start ends the program (missing terminal INI file, NumPDV 0, marker held by another
  // copy, update running), EncerrarPrograma runs: the shutdown, then the process ends with code 0.
  enum class EstadoInicio {
    NaoIniciado,  // DataModuleCreate not called
    Iniciado,     // every step done: database open, configuration loaded, pool ready
    SemBanco,     // bad store code or the database could not be opened; marker held
    SemMarcador,  // NumPDV not a number: no marker, no updater check, no database
    EmParte,      // an error in the configuration, in-memory tables or file patching
    Encerrado     // the program was told to end (EncerrarPrograma)
  };

  void DataModuleCreate();
  void DataModuleDestroy();
  EstadoInicio Estado() const { return estado_; }
  // True when the start ran but ended before the configuration was loaded (no database, a load
  // that failed): nothing may read the settings then, they were never read.
  bool SemConfiguracao() const { return estado_ != EstadoInicio::NaoIniciado && !bConfiguracaoCarregada_; }

  // The program's folder; empty means the executable's own (tests point it elsewhere).
  QString PastaDoPrograma;
  // Ends the program with exit code 0 after the shutdown. Tests replace it; the start returns
  // right after it.
  std::function<void()> EncerrarPrograma{[this] { EncerrarProgramaPadrao(); }};

  ArquivoExclusivo ArqTravamento;  // the single-instance marker, held from start to shutdown

  // The installation's database on a server: "<server>:\QuorinWin\Dados\Quorin.fdb".
  static QString NomeDoBanco(const QString& servidor);
  // The process name every database connection of this copy shows the server: the program's name,
  // "." and the terminal number of its single-instance marker in three digits
  // ("GerenciadorQuorinMobile.004"), the same for each start of the same terminal.
  static QString NomeProcessoConexoes(int pdv);
  // Step of the start right after the connection opens, before any other connection of this copy:
  // ends the connections that earlier copies of this program for the same terminal left from this
  // machine (EncerrarConexoesAnteriores), so that the rows their handhelds held are free at once;
  // one main-log line for each, or for a failure, and the start goes on.
  void EncerrarConexoesDeCopiasAnteriores();
  // Replaces the token in every line of a text file that holds it (compared without regard to case);
  // rewrites the file only then, lines ended by CR LF in the encoding read. Raises Excecao when the
  // file cannot be read. True when a line held the token.
  bool LocalizarAlterarPalavra(const QString& sArquivo, const QString& sBusca, const QString& sTroca);
  // The server name into the mobile service's and the kiosk's configuration files ("[IPSERVER]").
  void ConfigurarQuorinMobile(const QString& sIP);
  void ConfigurarAAOlvo(const QString& ps_Ip);
  // Step of the start that makes the in-memory tables of a print request and of the handheld
  // locks empty and open, in this order: cdsImpressao, cdsImpressaoObs, cdsTravamento; a failure
  // ends the start "in part".
  void CriarTabelasMemoria();

  // ---- Updater check (markers, message window) --------------------------------------------------
  ArquivoExclusivo ArqTravamento_QuorinUpdate;
  // The folder of the updater markers, ending with a separator: QUORIN_UPDATE_DIR when set (the
  // installed service's state folder, as its program folder is root's alone), else the program's.
  QString PastaAtualizacao() const;
  // The start's probe: returns only when no update runs; else shows the message and ends the program.
  bool VerificaAtivoQuorinUpdate();
  // Creates "ATIVO_QUORINUPDATE_" + suffix in PastaAtualizacao with its one line and keeps it open in
  // F; false when it cannot (the updater holds it).
  bool CriarAtivoQuorinUpdate(ArquivoExclusivo& F, const QString& sufixo);
  void ExcluirAtivoQuorinUpdate(ArquivoExclusivo& F, const QString& sufixo);
  // The repeated probe of the message window: both markers without a message; the program ends when
  // one is held.
  void RepetirVerificacaoQuorinUpdate();
  // Shows the message window modally; true when closed with OK (modal result 6).
  bool ExibirMensagemSistema(const QString& Texto, const QString& Tipo, bool Alto, bool LigarTimer);

  // The standard error box of an error nothing handled (also for the small data modules' creation).
  static void ErroNaoTratado(const std::exception& erro);

  // ---- Terminal, cash, currency and sale data ----------------------------------------------------
  // Look-ups run in the main transaction; a failed one is logged by Consultar and then reading its
  // fields raises ErroDataset to the caller.
  tECFModelo dDadosECF;

  // dMenorDataAberta / dMaiorDataAberta = first and last open cash date of the store iLOJ_CODIGO
  // (the zero date 30/12/1899 when none is open).
  void ObterIntervaloCaixaAberto();
  // iPDV_TVSCARTAO, the rounding mode, gb_PDVTrabNotaFiscCons, the open cash interval and
  // iCAI_ABERTURA (the terminal's highest open cash-register opening in that interval).
  void CarregarDadosPDV(int pdv);
  // Sum of the sale's non-cancelled items, each its subtotal or unit price x quantity, cut to cents.
  Moeda TotalVendaItem(int LOJ_CODIGO, const QDateTime& CAI_DATA, int VEN_CONTROLE);
  // The currency's rate of that day (factor FM, 1 when not set, and value), each to 4 decimals.
  bool CotacaoMoeda(int MOE_CODIGO, const QDateTime& Data, double& FM, double& Valor);
  // ValorReal / Valor x FM to 4 decimals (halves to even), then to cents by the terminal's rounding
  // mode (Arredondar, data/modulo/arredondar.h). False without a rate (ValorMoeda unchanged) or with a
  // rate of 0 or below (ValorMoeda 0).
  bool ConverterRealParaMoeda(int MOE_CODIGO, const QDateTime& Data, Moeda ValorReal, Moeda& ValorMoeda);
  // The sale-type site code of card sales (the arguments are not read).
  quint8 ObterTipoVendaSite(int TipoVenda, int TipoVendaManual);
  // The terminal configured for a sale type in store 1; this copy's terminal when none is.
  int RetornaPdvPorTipoVendaSite(int pi_CodiTipoVenda);
  // An employee's name (true when it is not blank); pi_Transacao selects the transaction.
  bool BuscaOperador(quint8 pi_Transacao, int pi_Codigo, QString& ps_nome);

  // The sale tables: the sale of store iLojaPadrao and its details, read in ibtVenda (the items'
  // details in ibtPrincipal). Opening raises the database's error to the caller.
  void AbrirVenda(const QDateTime& CAI_DATA, int VEN_CONTROLE);
  void FecharVenda();
  // cdsVendaItem: filter "VIT_CANCELADO = 'N'" switched on (the sale's items that are not cancelled).
  void FiltrarItensNaoCancelados();

  TTabelaVenda cdsVenda{"cdsVenda"};
  TTabelaVenda cdsVendaItem{"cdsVendaItem", cdsVenda, kChaveVenda};
  TTabelaVenda cdsVendaFinal{"cdsVendaFinal", cdsVenda, kChaveVenda};
  TTabelaVenda cdsVendaBalcao{"cdsVendaBalcao", cdsVenda, kChaveVenda};
  TTabelaVenda cdsVendaDelivery{"cdsVendaDelivery", cdsVenda, kChaveVenda};
  TTabelaVenda cdsVendaMesa{"cdsVendaMesa", cdsVenda, kChaveVenda};
  TTabelaVenda cdsVendaCartao{"cdsVendaCartao", cdsVenda, kChaveVenda};
  TTabelaVenda cdsVendaCredito{"cdsVendaCredito", cdsVenda, kChaveVenda};
  TTabelaVenda cdsVendaItemObs{"cdsVendaItemObs", cdsVendaItem, kChaveItem};
  TTabelaVenda cdsVendaItemTransfMesa{"cdsVendaItemTransfMesa", cdsVendaItem, kChaveItem};
  TTabelaVenda cdsVendaItemJuncao{"cdsVendaItemJuncao", cdsVendaItem, kChaveItem};
  TTabelaVenda cdsVendaItemTransfCartao{"cdsVendaItemTransfCartao", cdsVendaItem, kChaveItem};

  // ---- Receipt item grouping ------------------------------------------------------------------------
  // Rebuilds cdsItemAgrupado for the sale: equal plain items (product, level, unit price) as one
  // line, composite parts and combined items one line each; ordered by "Ordem", on its first row.
  // TipoVendaSite takes the VIT_TIPOVENDASITE of the last line appended (kept when there is none).
  void AgruparVendaItem(int LOJ_CODIGO, const QDateTime& CAI_DATA, int VEN_CONTROLE, int& TipoVendaSite);
  TTabelaItemAgrupado cdsItemAgrupado;

  // ---- Print road ------------------------------------------------------------------------------
  // The request item tables, created empty at the start with the fields of tabelas_impressao.h: the
  // items of the print request being handled and their catalogue observations. The item loading
  // empties and fills them for each request; the later steps read them through filters and indexes
  // of their own. The ticket groups table is made anew by each department distribution.
  TTabelaMemoria cdsImpressao{"cdsImpressao"};
  TTabelaMemoria cdsImpressaoObs{"cdsImpressaoObs"};
  TTabelaMemoria cdsVendaItemAgrupado{"cdsVendaItemAgrupado"};

  // ---- Handheld locks --------------------------------------------------------------------------
  // Lock table of the handhelds (created empty; filled and emptied by the lock thread under Trava()).
  TTabelaTravamento cdsTravamento;

 private:
  inline static const QStringList kChaveVenda{"LOJ_CODIGO", "CAI_DATA", "VEN_CONTROLE"};
  inline static const QStringList kChaveItem{"LOJ_CODIGO", "CAI_DATA", "VEN_CONTROLE", "VIT_NUMLANCTO"};

  struct Slot {
    bool Livre = false;
    std::unique_ptr<FbTransacao> Transacao;
  };

  FbTransacao* Selecionar(quint8 ComponenteTransacao);
  quint8 FalhaDeBanco(const char* funcao, const ErroBanco& erro, const QString& sSQL);
  void ReiniciarPorConexaoPerdida();
  int GerarContador(const QString& tabela, const QString& condicao, const QString& colunasInsert,
                    const QString& valoresInsert, const QString& Campo, int Controle, bool Sobrepor);

  // Configuration steps shared by the load and the refresh.
  bool AplicarRegraTerminal(int valor);
  void SemArquivoPdv();
  void AtribuirCamposConfiguracao(const std::function<Campo(const QString&)>& ler, bool comTotem);
  void CarregarDadosLoja();  // the store's name and address
  static void TerminarAplicacaoPadrao();

  // The boxes of the start and of the refresh: warning and information.
  static void Aviso(const QString& texto);
  static void Informacao(const QString& texto);
  static void MostrarErro(const QString& texto);

  // Start-up and updater steps.
  void EncerrarProgramaPadrao();
  void Encerrar();  // EncerrarPrograma once
  bool MarcadorQuorinUpdateLivre(const QString& sufixo);
  QStringList SufixosQuorinUpdate() const;
  EstadoInicio estado_ = EstadoInicio::NaoIniciado;
  bool bMarcadorCriado_ = false;
  bool bConfiguracaoCarregada_ = false;  // the start's configuration load ended without an error
  qint16 iPDVMarcador_ = 0;  // the terminal number the marker was created under
  bool bDestruido_ = false;

  std::array<Slot, kTamanhoPool> aTransacoes;
  std::mutex trava_;
};

// The program's one data module, set by the program entry.
extern TMD* MD;
