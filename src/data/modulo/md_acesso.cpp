// The data module's database access: transactions, statements, queries, the pool and the counters.
#include <QDateTime>
#include <QRegularExpression>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

#include "data/banco/data_sql.h"
#include "data/funcoes/funcoes_log.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/janelas.h"
#include "data/modulo/md.h"
#include "platform/espera_sem_trava.h"
#include "platform/processos.h"

TMD* MD = nullptr;

namespace {

constexpr long kChaveDuplicada = 335544665;      // violation of a primary or unique key constraint
constexpr long kIndiceUnicoDuplicado = 335544349;  // a unique index (not a constraint) refused the row

const char kFalhaNaRede[] = "Unable to complete network request to host";

bool SelecionaPool(quint8 c) { return c >= 11 && c <= 10 + kTamanhoPool; }

// Column names handed to the counters go into SQL texts: only plain identifiers are accepted.
bool IdentificadorValido(const QString& nome) {
  static const QRegularExpression padrao("^[A-Za-z_][A-Za-z0-9_$]*$");
  return padrao.match(nome).hasMatch();
}

}  // namespace

TMD::TMD() {
  // The in-memory tables are the lock's to guard (their writes check it in the test builds).
  for (TTabelaMemoria* tabela : {&cdsImpressao, &cdsImpressaoObs, &cdsVendaItemAgrupado})
    tabela->travaExigida.Definir(trava_);
  cdsTravamento.travaExigida.Definir(trava_);
  Esperar = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  // Hidden and not waited for, as ExecutarPrograma would, but without its processing of the
  // window's messages on the main thread: the lock is held here.
  IniciarReinicio = [](const QString& script) { FecharProcesso(IniciarComando("/bin/sh " + AspasShell(script))); };
  FinalizarPrograma = [] { std::_Exit(0); };
}

TMD::~TMD() {
  DataModuleDestroy();
  for (Slot& slot : aTransacoes) slot.Transacao.reset();
}

FbTransacao* TMD::Selecionar(quint8 c) {
  if (c == kTransacaoPrincipal) return &ibtPrincipal;
  if (c == kTransacaoAuxiliar) return &ibtAuxiliar;
  if (SelecionaPool(c)) return aTransacoes[c - 11].Transacao.get();
  return nullptr;
}

void TMD::IniciarTransacao(quint8 c) {
  if (FbTransacao* t = Selecionar(c)) {
    t->Cancelar();
    t->Iniciar();
  }
}

void TMD::CancelarTransacao(quint8 c) {
  if (FbTransacao* t = Selecionar(c)) t->Cancelar();
}

void TMD::ConfirmarTransacao(quint8 c) {
  if (FbTransacao* t = Selecionar(c)) t->Confirmar();
}

void TMD::ConfirmarTransacaoMantendo(quint8 c) {
  if (FbTransacao* t = Selecionar(c)) t->ConfirmarMantendo();
}

bool TMD::TransacaoAtiva(quint8 c) {
  FbTransacao* t = Selecionar(c);
  return t && t->Ativa();
}

std::unique_ptr<TConsulta> TMD::CriarDataSet(const QString& sSQL, quint8 c) {
  FbTransacao* t = Selecionar(c);
  // A pool slot that holds no transaction (free, or given back) is no transaction to run on; the
  // main one must not take its work. Not a database-server error: it reaches the caller.
  if (!t && SelecionaPool(c)) throw std::logic_error("A transação do pool não foi criada.");
  return std::make_unique<TConsulta>(ibdConexao, t ? *t : ibtPrincipal, sSQL);
}

quint8 TMD::TratarErro(long ErrCodigo, const QString&) {
  return ErrCodigo == kChaveDuplicada || ErrCodigo == kIndiceUnicoDuplicado ? kSqlChaveDuplicada : kSqlFalhou;
}

// The client on Linux reports a server lost under an open connection with these codes instead: the
// network errors, and the server ending the connection as it stops while a statement runs
// ("connection shutdown").
bool TMD::ConexaoPerdida(const ErroBanco& erro) {
  if (erro.Mensagem().contains(kFalhaNaRede)) return true;
  for (long codigo : erro.Codigos()) {
    if (codigo == 335544721 || codigo == 335544726 || codigo == 335544727 || codigo == 335544856) return true;
  }
  return false;
}

void TMD::VerificarConexaoPerdida(const ErroBanco& erro) {
  if (ConexaoPerdida(erro)) ReiniciarPorConexaoPerdida();
}

void TMD::ReiniciarPorConexaoPerdida() {
  // The handheld waiting for the request in hand gets its answer before anything else.
  if (const std::function<void()> responder = std::exchange(RespostaConexaoPerdida, nullptr)) {
    try {
      responder();
    } catch (...) {
      // A reply that cannot be written does not stop the restart.
    }
  }
  GravaLogMemo("Falha na Rede, o Gerenciador será reiniciado para corrigir o erro de conexão. Aguarde...");
  Esperar(4000);
  IniciarReinicio(sPathExecApli + "reiniciar_gerenciador_mobile.bat");
  FinalizarPrograma();
}

void TMD::RegistrarErroSQL(const char* funcao, const ErroBanco& erro, const QString& sSQL) {
  GravarLog(QString("Erro ao executar a função %1. Msg: %2 Intrução SQL: %3").arg(funcao, erro.Mensagem(), sSQL));
}

quint8 TMD::FalhaDeBanco(const char* funcao, const ErroBanco& erro, const QString& sSQL) {
  RegistrarErroSQL(funcao, erro, sSQL);
  VerificarConexaoPerdida(erro);
  return TratarErro(erro.Codigo(), erro.Mensagem());
}

quint8 TMD::ExecutarSQL(const QString& sSQL, quint8 transacao, quint8 ComponenteTransacao,
                        quint64* linhasAfetadas) {
  ExigirTrava(trava_, "TMD::ExecutarSQL");
  if (linhasAfetadas) *linhasAfetadas = 0;
  if (transacao >= 4) return kSqlFalhou;
  quint8 resultado = kSqlConcluido;
  try {
    if (transacao == 1 || transacao == 3) IniciarTransacao(ComponenteTransacao);
    std::unique_ptr<TConsulta> comando = CriarDataSet(sSQL, ComponenteTransacao);
    comando->ExecSQL(linhasAfetadas != nullptr);
    if (linhasAfetadas) *linhasAfetadas = comando->RowsAffected();
  } catch (const ErroBanco& erro) {
    resultado = FalhaDeBanco("ExecutarSQL", erro, sSQL);
  }
  if (resultado == kSqlConcluido && (transacao == 2 || transacao == 3)) ConfirmarTransacao(ComponenteTransacao);
  return resultado;
}

quint8 TMD::Consultar(const QString& sSQL, std::unique_ptr<TConsulta>& Obj, quint8 ComponenteTransacao) {
  ExigirTrava(trava_, "TMD::Consultar");
  Obj = CriarDataSet(sSQL, ComponenteTransacao);
  try {
    Obj->Open();
    Obj->Last();
    Obj->First();
    return kSqlConcluido;
  } catch (const ErroBanco& erro) {
    return FalhaDeBanco("Consultar", erro, sSQL);
  }
}

void TMD::VTInicializar() {
  for (Slot& slot : aTransacoes) {
    slot.Livre = true;
    slot.Transacao.reset();
  }
}

int TMD::VTObterIndice() {
  for (int i = 0; i < kTamanhoPool; ++i) {
    if (aTransacoes[i].Livre) {
      aTransacoes[i].Livre = false;
      return i + 1;
    }
  }
  throw ErroPoolTransacoes();
}

void TMD::VTLiberarIndice(int i) {
  if (i >= 1 && i <= kTamanhoPool) aTransacoes[i - 1].Livre = true;
}

int TMD::CriarTransacao() {
  const int i = VTObterIndice();
  aTransacoes[i - 1].Transacao = std::make_unique<FbTransacao>(ibdConexao);
  return i;
}

void TMD::LiberarTransacao(int i) {
  if (i < 1 || i > kTamanhoPool) return;
  Slot& slot = aTransacoes[i - 1];
  std::unique_ptr<FbTransacao> transacao = std::move(slot.Transacao);
  slot.Livre = true;
  transacao.reset();  // an active transaction commits as it goes
}

void TMD::FinalizarTransacoesDoPool() {
  for (int i = 1; i <= kTamanhoPool; ++i) {
    if (aTransacoes[i - 1].Transacao) LiberarTransacao(i);
  }
}

int TMD::GerarContador(const QString& tabela, const QString& condicao, const QString& colunasInsert,
                       const QString& valoresInsert, const QString& Campo, int Controle, bool Sobrepor) {
  if (!IdentificadorValido(Campo)) {
    GravarLog(QString("Campo de controle inválido: %1").arg(Campo));
    return -1;
  }
  const QString leitura = QString("SELECT %1 FROM %2 WHERE %3").arg(Campo, tabela, condicao);
  auto lerValor = [&](bool& existe) {
    std::unique_ptr<TConsulta> q;
    existe = false;
    if (Consultar(leitura, q, kTransacaoAuxiliar) != kSqlConcluido || q->IsEmpty()) return 0;
    existe = true;
    return q->FieldByName(Campo).AsInteger();
  };

  bool existe = false;
  lerValor(existe);
  if (existe) {
    ConfirmarTransacao(kTransacaoAuxiliar);
  } else {
    ExecutarSQL(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunasInsert, valoresInsert), 3,
                kTransacaoAuxiliar);
  }

  QString atualizacao;
  int provisorio = 0;
  if (Controle == 0 && !Sobrepor) {
    atualizacao = QString("UPDATE %1 SET %2 = %2 + 1 WHERE %3").arg(tabela, Campo, condicao);
  } else {
    const int atual = lerValor(existe);
    if (Controle > atual || Sobrepor) {
      atualizacao = QString("UPDATE %1 SET %2 = %3 WHERE %4").arg(tabela, Campo).arg(Controle).arg(condicao);
      provisorio = Controle;
    } else {
      provisorio = atual;
    }
  }

  bool falhou = false;
  if (!atualizacao.isEmpty()) {
    const QString inicio = QTime::currentTime().toString("HH:mm:ss");
    while (ExecutarSQL(atualizacao, 1, kTransacaoAuxiliar) != kSqlConcluido) {
      if (DiferencaSegundos(inicio, QTime::currentTime().toString("HH:mm:ss")) > 30) {
        falhou = true;
        break;
      }
    }
  }

  int resultado = provisorio;
  if (falhou) {
    resultado = -1;
  } else if (provisorio == 0) {
    resultado = lerValor(existe);
    if (!existe) resultado = -1;
  }
  if (resultado < 0) resultado = -1;
  ConfirmarTransacao(kTransacaoAuxiliar);
  return resultado;
}

int TMD::GerarControle(int LOJ_CODIGO, const QString& Campo, int Controle, bool Sobrepor) {
  return GerarContador("CONTROLE", QString("LOJ_CODIGO = %1").arg(LOJ_CODIGO), "LOJ_CODIGO",
                       QString::number(LOJ_CODIGO), Campo, Controle, Sobrepor);
}

int TMD::GerarControleData(int LOJ_CODIGO, const QDateTime& CAI_DATA, const QString& Campo, int Controle,
                           bool Sobrepor) {
  return GerarContador("CONTROLEDATA",
                       QString("LOJ_CODIGO = %1 AND CAI_DATA = %2").arg(LOJ_CODIGO).arg(DataTextoSQL(CAI_DATA)),
                       "LOJ_CODIGO, CAI_DATA", QString("%1, %2").arg(LOJ_CODIGO).arg(DataTextoSQL(CAI_DATA)), Campo,
                       Controle, Sobrepor);
}

int TMD::ExibirControleData(int LOJ_CODIGO, const QDateTime& CAI_DATA, const QString& Campo) {
  if (!IdentificadorValido(Campo)) return 0;
  std::unique_ptr<TConsulta> q;
  const QString sql = QString("SELECT %1 FROM CONTROLEDATA WHERE LOJ_CODIGO = %2 AND CAI_DATA = %3")
                          .arg(Campo)
                          .arg(LOJ_CODIGO)
                          .arg(DataTextoSQL(CAI_DATA));
  if (Consultar(sql, q, kTransacaoPrincipal) != kSqlConcluido || q->IsEmpty()) return 0;
  return q->FieldByName(Campo).AsInteger();
}

void TMD::GravarLogPDVTXT(const QString& ps_Titulo, const QString& ps_Msg) {
  GravarLog(ps_Titulo + " | " + ps_Msg);
}
