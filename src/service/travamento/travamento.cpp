#include "service/travamento/travamento.h"

#include <QFile>
#include <QScopeGuard>
#include <exception>
#include <functional>
#include <utility>

#include "data/funcoes/funcoes_log.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "platform/caminhos.h"
#include "platform/regional.h"
#include "service/travamento/requisicao_travamento.h"
#include "service/requisicoes_retidas.h"

namespace {

const QString kCategoriaTravamento = QStringLiteral("Travamento");
const QString kCategoriaExecucao = QStringLiteral("Execucao");

QString N(int valor) { return QString::number(valor); }

QString PastaLocal(const QString& Pasta) {
  QString pasta = CaminhoLocal(Pasta);
  if (!pasta.isEmpty() && !pasta.endsWith(u'/')) pasta += u'/';
  return pasta;
}

// Makes the pre-sale's auxiliary row exist, so that its lock statement has a row to hold.
void GarantirControleAuxiliar(TMD& md, int Controle) {
  const QString loja = N(md.iLOJ_CODIGO);
  std::unique_ptr<TConsulta> consulta;
  const quint8 resultado = md.Consultar(
      "SELECT PRV_CTRLALEAT FROM PREVENDACTRLAUX WHERE LOJ_CODIGO = " + loja + "  AND PRV_CTRLALEAT = " + N(Controle),
      consulta, kTransacaoPrincipal);
  if (resultado == kSqlConcluido && consulta->IsEmpty()) {
    md.ExecutarSQL("INSERT INTO    PREVENDACTRLAUX(LOJ_CODIGO, PRV_CTRLALEAT) VALUES (" + loja + "," + N(Controle) +
                       " " + ")",
                   3, kTransacaoPrincipal);
  }
}

// A pool slot taken for a lock: given back (its transaction rolled back) on every way out unless
// the lock keeps it.
class SlotDoTravamento {
 public:
  explicit SlotDoTravamento(TMD& md) : md_(md) {}
  ~SlotDoTravamento() {
    if (slot_ == 0) return;
    try {
      md_.CancelarTransacao(Selecao());
    } catch (...) {
      // The slot is given back all the same; its transaction goes with it.
    }
    md_.LiberarTransacao(slot_);
  }
  SlotDoTravamento(const SlotDoTravamento&) = delete;
  SlotDoTravamento& operator=(const SlotDoTravamento&) = delete;

  void Tomar() { slot_ = md_.CriarTransacao(); }
  // The lock holds the slot from now on.
  int Manter() { return std::exchange(slot_, 0); }
  int Numero() const { return slot_; }
  quint8 Selecao() const { return static_cast<quint8>(slot_ + 10); }

 private:
  TMD& md_;
  int slot_ = 0;  // 0: none taken
};

// The reply the request in hand gets when the connection to the database is lost while it is
// handled: the restart path writes it before its wait. Given up when the handling ends.
class RespostaSeConexaoPerdida {
 public:
  RespostaSeConexaoPerdida(TMD& md, std::function<void()> responder) : md_(md) {
    md_.RespostaConexaoPerdida = std::move(responder);
  }
  ~RespostaSeConexaoPerdida() { md_.RespostaConexaoPerdida = nullptr; }
  RespostaSeConexaoPerdida(const RespostaSeConexaoPerdida&) = delete;
  RespostaSeConexaoPerdida& operator=(const RespostaSeConexaoPerdida&) = delete;

 private:
  TMD& md_;
};

// A commit of a lock's transaction. One that meets the lost connection takes the restart path, as
// a statement would; any other failure reaches the caller.
void Confirmar(TMD& md, quint8 selecao, bool mantendo) {
  try {
    if (mantendo)
      md.ConfirmarTransacaoMantendo(selecao);
    else
      md.ConfirmarTransacao(selecao);
  } catch (const ErroBanco& erro) {
    md.VerificarConexaoPerdida(erro);
    throw;
  }
}

// Commits the transaction of a held lock, frees its slot and deletes its row. The slot and the row
// go also when the commit fails (the server went away): nothing holds that lock any more.
void Liberar(TMD& md, const RegistroTravamento& registro) {
  const RegistroTravamento copia = registro;
  const auto liberar = qScopeGuard([&] {
    md.LiberarTransacao(copia.Transacao);
    md.cdsTravamento.Apagar(copia.Tipo, copia.Controle);
  });
  Confirmar(md, static_cast<quint8>(copia.Transacao + 10), false);
}

// Operation 3: every lock of the pocket, each released even when an earlier one failed; the first
// failure is raised afterwards.
void LiberarDoPocket(TMD& md, int Pocket) {
  std::exception_ptr primeiraFalha;
  for (const RegistroTravamento& registro : md.cdsTravamento.DoPocket(static_cast<qint16>(Pocket))) {
    try {
      Liberar(md, registro);
    } catch (...) {
      if (!primeiraFalha) primeiraFalha = std::current_exception();
    }
  }
  if (primeiraFalha) std::rethrow_exception(primeiraFalha);
}

// Operations 1 and 4: the reply's result, 1 when the pocket holds the lock.
int Travar(TMD& md, const RequisicaoTravamento& req, const QString& tipo, QString& sLog) {
  if (const RegistroTravamento* registro = md.cdsTravamento.Localizar(tipo, req.Controle)) {
    sLog += " >> Registro Localizado";
    if (registro->Pocket != req.Pocket) return 0;
    sLog += " >> Já está travado para esse pocket";
    return 1;
  }
  const QString sSQL = InstrucaoTravamento(tipo, md.iLOJ_CODIGO, req.Controle);
  sLog += " >> Travar";
  SlotDoTravamento slot(md);
  quint8 resultado = 0;
  try {
    // Without a pool slot (none free, or no database since the start) there is nothing to lock
    // with: refused, also before the pre-sale's auxiliary row is looked for.
    slot.Tomar();
    if (tipo == u"P") GarantirControleAuxiliar(md, req.Controle);
    quint64 linhas = 0;
    resultado = md.ExecutarSQL(sSQL, 1, slot.Selecao(), &linhas);
    // A table, card or pre-sale that does not exist holds no row to lock: refused like a conflict.
    if (resultado == kSqlConcluido && linhas == 0) resultado = 0;
  } catch (const ErroPoolTransacoes&) {
    resultado = 0;
  }
  if (resultado == kSqlConcluido) {
    md.cdsTravamento.Acrescentar({static_cast<qint16>(req.Pocket), tipo, req.Controle,
                                  static_cast<qint16>(slot.Numero()), QDateTime::currentDateTime()});
    const int numero = slot.Manter();
    sLog += " >> Transacao = " + N(numero + 10) + " | Controle = " + N(req.Controle);
    return 1;
  }
  sLog += " >> Transacao = " + N(slot.Numero() + 10) + " >> Erro ao executar";
  return 0;
}

// Operations 2, 5, 6 and every unknown one: an unlock; the reply's result is always 1.
int Destravar(TMD& md, const RequisicaoTravamento& req, const QString& tipo, QString& sLog) {
  sLog += " >> Destravar >> Controle = " + N(req.Controle) + " | Tipo = " + tipo;
  const RegistroTravamento* registro = md.cdsTravamento.Localizar(tipo, req.Controle);
  if (!registro) {
    sLog += " >> Não Achou";
    return 1;
  }
  sLog += " >> Achou";
  if (registro->Pocket == req.Pocket || req.Pocket == 99) {
    const int slot = registro->Transacao;
    Liberar(md, *registro);
    sLog += " >> Transacao = " + N(slot + 10) + " | Pocket = " + N(req.Pocket);
  } else {
    sLog += " >> Pocket errado";
  }
  return 1;
}

// Deletes a request that was read; one that cannot be deleted is kept in `retidas` when given.
bool ApagarRequisicao(const QString& caminho, const LeituraRequisicao& leitura, const QString& operacao,
                      RequisicoesRetidas* retidas) {
  if (retidas) return retidas->Apagar(caminho, leitura.Modificacao, operacao);
  return QFile::remove(caminho);
}

void TratarRequisicaoTravamento(TMD& md, const QString& pasta, const QString& Arquivo, RequisicoesRetidas* retidas,
                                QString& sLog) {
  const QString caminho = pasta + Arquivo;
  const std::optional<LeituraRequisicao> leitura = LerRequisicao(caminho);
  if (!leitura) return;  // left for the next pass
  // One that stays is handled all the same, this once.
  ApagarRequisicao(caminho, *leitura, QStringLiteral("TratarTravamento"), retidas);
  if (leitura->Linhas.isEmpty()) return;

  const RequisicaoTravamento req = LerRequisicaoTravamento(leitura->Linhas.front());
  sLog = "TratarTravamento >> Arquivo = " + NomeNoLog(Arquivo) + " >> DataHora = " +
         FormatarDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss"), leitura->Modificacao) +
         " >> Operação = " + N(req.Operacao) + " >> Pocket = " + N(req.Pocket);
  const QString tipo = TipoDoTravamento(req.Operacao, req.TipoVenda);

  if (req.Operacao == 3) {
    LiberarDoPocket(md, req.Pocket);
    return;
  }
  if (req.Pocket <= 0 || req.Controle <= 0) return;

  const NomesRetorno nomes = NomesDoRetorno(pasta, Arquivo, QStringLiteral("LCK"));
  const auto responder = [&](int resultado) { GravarRetorno(nomes, LinhaRetornoTravamento(req, resultado)); };
  if (req.Operacao == 1 || req.Operacao == 4) {
    // A lock the lost connection stops is refused.
    const RespostaSeConexaoPerdida perdida(md, [&] { responder(0); });
    responder(Travar(md, req, tipo, sLog));
  } else if (req.Responder) {
    // An unlock answers 1 whatever it found; the lost connection ends the lock as well.
    const RespostaSeConexaoPerdida perdida(md, [&] { responder(1); });
    responder(Destravar(md, req, tipo, sLog));
  } else {
    Destravar(md, req, tipo, sLog);
  }
}

}  // namespace

QString InstrucaoTravamento(const QString& Tipo, int Loja, int Controle) {
  if (Tipo == u"C")
    return "UPDATE CADCARTAO    SET CAR_CODIGO = CAR_CODIGO WHERE LOJ_CODIGO = " + N(Loja) +
           "  AND CAR_CODIGO = " + N(Controle);
  if (Tipo == u"P")
    return "UPDATE    PREVENDACTRLAUX SET    PRV_CTRLALEAT = PRV_CTRLALEAT WHERE    LOJ_CODIGO    = " + N(Loja) +
           " AND " + "   PRV_CTRLALEAT = " + N(Controle);
  return "UPDATE CADMESA    SET MES_CODIGO = MES_CODIGO WHERE LOJ_CODIGO = " + N(Loja) + "  AND MES_CODIGO = " +
         N(Controle);
}

void TratarTravamento(TMD& md, const QString& Pasta, const QString& Arquivo, RequisicoesRetidas* retidas) {
  QString sLog;
  try {
    TratarRequisicaoTravamento(md, PastaLocal(Pasta), Arquivo, retidas, sLog);
  } catch (...) {
    if (!sLog.isEmpty()) GravarLogCategoria(kCategoriaTravamento, sLog);
    throw;
  }
  if (!sLog.isEmpty()) GravarLogCategoria(kCategoriaTravamento, sLog);
}

void TratarExecSQL(TMD& md, const QString& Pasta, const QString& Arquivo, const QString& ChaveSQL,
                   RequisicoesRetidas* retidas) {
  auto linha = [](const QString& texto) { GravarLogCategoria(kCategoriaExecucao, texto); };
  const QString pasta = PastaLocal(Pasta);
  const QString caminho = pasta + Arquivo;
  linha(NomeNoLog(Arquivo));
  const std::optional<LeituraRequisicao> leitura = LerRequisicao(caminho);
  if (!leitura) return;  // left for the next pass
  const bool apagou = ApagarRequisicao(caminho, *leitura, QStringLiteral("TratarExecSQL"), retidas);
  linha("Apagou arquivo = " + QString(apagou ? "Sim" : "Não"));
  // A request that stays in the folder would run again at every pass: it is not run.
  if (!apagou) return;
  if (leitura->Linhas.isEmpty()) return;

  const RequisicaoSQL req = LerRequisicaoSQL(leitura->Linhas.front());
  linha("Abriu arquivo");
  const bool temChave = !ChaveSQL.isEmpty();
  const QString sSQL = temChave ? Descriptografar(req.SQLCriptografado, ChaveSQL) : QString();
  if (temChave) linha("sSQL = " + sSQL);
  linha("iPocket = " + N(req.Pocket) + " | (Mesa/Cartao) = " + N(req.Controle) + " | iTipoVend = " + N(req.TipoVenda) +
        " | iControle = " + N(req.Controle));
  if (req.Pocket <= 0 || req.Controle <= 0) return;

  const auto responder = [&](int resultado) {
    linha("iRetorno = " + N(resultado));
    const bool gerou =
        GravarRetorno(NomesDoRetorno(pasta, Arquivo, QStringLiteral("SQL")), LinhaRetornoSQL(req, resultado));
    linha("Gerou retorno = " + QString(gerou ? "Sim" : "Não"));
  };
  // A statement the lost connection stops failed.
  const RespostaSeConexaoPerdida perdida(md, [&] { responder(3); });
  int resultado = 0;
  const QString tipo = req.TipoVenda == 4 ? QStringLiteral("C") : QStringLiteral("M");
  if (!temChave) {
    GravarLog("TratarExecSQL - Arquivo: " + NomeNoLog(Arquivo) +
              " Erro: chave das requisições de SQL remoto não configurada; requisição recusada.");
    resultado = 3;
  } else if (const RegistroTravamento* registro = md.cdsTravamento.Localizar(tipo, req.Controle)) {
    linha("Achou Travamento para esse controle");
    if (registro->Pocket == req.Pocket) {
      const quint8 selecao = static_cast<quint8>(registro->Transacao + 10);
      // A statement that would start, commit or roll back the lock's transaction is refused by the
      // data layer (kSqlFalhou).
      resultado = md.ExecutarSQL(sSQL, 0, selecao);
      if (resultado == kSqlConcluido && req.Confirmar) {
        // The commit ends the row lock with the work; the lock statement takes it again at once.
        Confirmar(md, selecao, true);
        md.ExecutarSQL(InstrucaoTravamento(tipo, md.iLOJ_CODIGO, req.Controle), 0, selecao);
      }
    } else {
      linha("Não achou travamento para esse pocket");
    }
  } else {
    linha("Não encontrou o pocket/mesa no travamento");
  }

  responder(resultado);
}
