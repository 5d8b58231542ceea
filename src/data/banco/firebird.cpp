/*
 * Wraps the Firebird object client API around one process-wide IMaster, fetched once with the
 * signal-shutdown refusal installed. FbConexao attaches with WIN1252 text, dialect 3 and the
 * shared process name. FbTransacao starts lazily on Obter and commits when destroyed. FbExecutar
 * prepares one statement and either executes it or reads every row into FbResultado values. Each
 * library call runs inside Chamar with a per-call Status under a ChamadaComPrazo or
 * AberturaComPrazo guard, so client exceptions surface as ErroBanco.
 */
#include "data/banco/firebird.h"

#include <firebird/Interface.h>

#include <atomic>
#include <mutex>

#include "data/banco/prazos_banco.h"
#include "platform/win1252.h"

using namespace Firebird;

namespace {

// The client library answers SIGINT and SIGTERM by cutting every connection at once. This program
// stops through its own ordinary stop on those signals, which still commits the work held under the
// handhelds' locks, so the library's own shutdown on a signal is refused.
int RecusarParadaPorSinal(const int motivo, const int, void*) { return motivo == fb_shutrsn_signal ? 1 : 0; }

IMaster* Mestre() {
  // A function-local static is initialised once even under concurrent first calls, so the shutdown
  // callback is registered before any connection is opened.
  static IMaster* mestre = [] {
    IMaster* master = fb_get_master_interface();
    ISC_STATUS_ARRAY status{};
    // The registration's status array is not examined, so the master is returned either way.
    fb_shutdown_callback(status, RecusarParadaPorSinal, fb_shut_confirmation, nullptr);
    return master;
  }();
  return mestre;
}

// The server's text for a status vector, one line per message as the client formats them.
QString TextoDoStatus(const ISC_STATUS* vetor) {
  QString texto;
  char linha[1024];
  const ISC_STATUS* p = vetor;
  // fb_interpret advances p one message at a time and returns 0 once the vector is exhausted.
  while (fb_interpret(linha, sizeof linha, &p) > 0) {
    if (!texto.isEmpty()) texto += "\r\n";
    texto += DeAnsi(QByteArray(linha));
  }
  return texto;
}

std::vector<long> CodigosDoStatus(const ISC_STATUS* vetor) {
  // The vector holds clusters of (kind, value); the error codes are the isc_arg_gds clusters.
  std::vector<long> codigos;
  for (const ISC_STATUS* p = vetor; *p != isc_arg_end;) {
    const ISC_STATUS tipo = *p++;
    if (tipo == isc_arg_cstring) {
      // A cstring cluster carries a length and a pointer, so it spans two slots after its kind,
      // while every other kind carries one.
      p += 2;
      continue;
    }
    if (tipo == isc_arg_gds) codigos.push_back(static_cast<long>(*p));
    ++p;
  }
  return codigos;
}

}  // namespace

void LancarErroFirebird(const void* status) {
  // The exception's status is read before it goes away, and LancarErroFirebird always throws.
  const ISC_STATUS* vetor = static_cast<const IStatus*>(status)->getErrors();
  throw ErroBanco(CodigosDoStatus(vetor), TextoDoStatus(vetor));
}

// A status object for one call, disposed of on every way out.
class Status {
 public:
  Status() : status_(Mestre()->getStatus()), wrapper_(status_) {}
  ~Status() { status_->dispose(); }
  // Taking the address of a Status yields the ThrowStatusWrapper, so each library call gets a
  // status that throws FbException on error.
  ThrowStatusWrapper* operator&() { return &wrapper_; }

 private:
  IStatus* status_;
  ThrowStatusWrapper wrapper_;
};

// Runs a call of the client library, turning its errors into ErroBanco.
template <typename F>
auto Chamar(F&& chamada) {
  try {
    // The call's own return value passes through. Any FbException becomes ErroBanco, since
    // LancarErroFirebird never returns.
    return chamada();
  } catch (const FbException& e) {
    LancarErroFirebird(e.getStatus());
  }
}

namespace {
std::mutex mutexNomeProcesso;
// The name is shared by all threads and read each time a connection is opened.
QString nomeProcesso;  // guarded by mutexNomeProcesso
}  // namespace

void FbConexao::DefinirNomeProcesso(const QString& nome) {
  std::lock_guard trava(mutexNomeProcesso);
  nomeProcesso = nome;
}

QString FbConexao::NomeProcesso() {
  std::lock_guard trava(mutexNomeProcesso);
  return nomeProcesso;
}

FbConexao::~FbConexao() { Fechar(); }

void FbConexao::Abrir(const QString& banco, const QString& usuario, const QString& senha) {
  // The previous attachment is closed first, so a failed open leaves the object unconnected.
  Fechar();
  Chamar([&] {
    Status status;
    IXpbBuilder* dpb = Mestre()->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    IProvider* provedor = Mestre()->getDispatcher();
    try {
      dpb->insertString(&status, isc_dpb_user_name, ParaAnsi(usuario).constData());
      dpb->insertString(&status, isc_dpb_password, ParaAnsi(senha).constData());
      dpb->insertString(&status, isc_dpb_lc_ctype, "WIN1252");
      dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
      dpb->insertInt(&status, isc_dpb_connect_timeout, SegundosAbertura());
      const QString nome = NomeProcesso();
      // An empty name sends no process name, and EncerrarConexoesAnteriores matches attachments on
      // this name.
      if (!nome.isEmpty()) dpb->insertString(&status, isc_dpb_process_name, ParaAnsi(nome).constData());
      const AberturaComPrazo prazo;
      anexo_ = provedor->attachDatabase(&status, ParaAnsi(banco).constData(), dpb->getBufferLength(&status),
                                        dpb->getBuffer(&status));
    } catch (...) {
      // The provider and the parameter builder are released on both the failing and the succeeding
      // path.
      provedor->release();
      dpb->dispose();
      throw;
    }
    provedor->release();
    dpb->dispose();
  });
}

void FbConexao::Fechar() {
  if (!anexo_) return;
  IAttachment* anexo = anexo_;
  // anexo_ is cleared before detaching, so after a failed detach the object reads as closed and
  // Anexo raises ErroSemConexao.
  anexo_ = nullptr;
  Status status;
  try {
    const ChamadaComPrazo prazo(anexo);
    anexo->detach(&status);
  } catch (const FbException&) {
    anexo->release();  // a dead connection cannot detach; drop our end of it
  }
}

IAttachment* FbConexao::Anexo() const {
  if (!anexo_) throw ErroSemConexao();
  return anexo_;
}

FbTransacao::~FbTransacao() {
  try {
    // Destruction commits pending work, and an ErroBanco from that commit is swallowed so the
    // destructor does not throw.
    Confirmar();
  } catch (const ErroBanco&) {
  }
  // After a failed commit the handle is still set, so it is released here.
  if (transacao_) transacao_->release();
}

void FbTransacao::Iniciar() {
  if (Ativa()) return;
  std::vector<unsigned char> tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version};
  // A wait of zero or less gives a no-wait transaction that conflicts at once. A positive wait of
  // 30 seconds appends the wait tag, the timeout tag, length 4 and the bytes 30,0,0,0.
  if (esperaBloqueio_ <= 0) {
    tpb.push_back(isc_tpb_nowait);
  } else {
    // The time-out is a clumplet: its tag, its length and the seconds as a little-endian integer.
    const auto segundos = static_cast<quint32>(esperaBloqueio_);
    tpb.insert(tpb.end(), {isc_tpb_wait, isc_tpb_lock_timeout, 4});
    for (int i = 0; i < 4; ++i) tpb.push_back(static_cast<unsigned char>((segundos >> (8 * i)) & 0xFF));
  }
  // Anexo raises ErroSemConexao before any library call when the connection is closed.
  IAttachment* anexo = conexao_.Anexo();
  Chamar([&] {
    Status status;
    const ChamadaComPrazo prazo(anexo);
    transacao_ = anexo->startTransaction(&status, static_cast<unsigned>(tpb.size()), tpb.data());
  });
}

void FbTransacao::Confirmar() {
  if (!Ativa()) return;
  Chamar([&] {
    Status status;
    const ChamadaComPrazo prazo(conexao_.anexo_);
    transacao_->commit(&status);
    // The handle is cleared only after commit succeeds, so a failed commit leaves the transaction
    // active.
    transacao_ = nullptr;
  });
}

void FbTransacao::ConfirmarMantendo() {
  if (!Ativa()) return;
  Chamar([&] {
    Status status;
    const ChamadaComPrazo prazo(conexao_.anexo_);
    // commitRetaining keeps the same handle open, so the transaction stays active and transacao_
    // is left set.
    transacao_->commitRetaining(&status);
  });
}

void FbTransacao::Cancelar() {
  if (!Ativa()) return;
  Chamar([&] {
    Status status;
    const ChamadaComPrazo prazo(conexao_.anexo_);
    transacao_->rollback(&status);
    transacao_ = nullptr;
  });
}

ITransaction* FbTransacao::Obter() {
  // The transaction starts on first use, so FbTransacao objects cost nothing until a statement
  // runs.
  Iniciar();
  return transacao_;
}

namespace {

QString LerBlob(IAttachment* anexo, ITransaction* transacao, ISC_QUAD id) {
  Status status;
  IBlob* blob = anexo->openBlob(&status, transacao, &id, 0, nullptr);
  QByteArray bytes;
  char pedaco[8192];
  unsigned lidos = 0;
  try {
    for (;;) {
      const int r = blob->getSegment(&status, sizeof pedaco, pedaco, &lidos);
      // RESULT_SEGMENT means the buffer filled before the segment ended, so reading continues
      // until another result ends the loop.
      if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
        bytes.append(pedaco, static_cast<qsizetype>(lidos));
        continue;
      }
      break;
    }
    blob->close(&status);
  } catch (...) {
    blob->release();
    throw;
  }
  // Blob bytes are taken as the connection's ANSI character set, the same as other text columns.
  return DeAnsi(bytes);
}

Valor LerColuna(IAttachment* anexo, ITransaction* transacao, IMessageMetadata* meta, unsigned i,
                const unsigned char* linha) {
  Status status;
  // Each column has a short null indicator at its own offset in the row message.
  if (*reinterpret_cast<const short*>(linha + meta->getNullOffset(&status, i))) return std::monostate{};
  const unsigned char* dado = linha + meta->getOffset(&status, i);
  // Firebird scales are negative, so NUMERIC(9,2) gives escala 2 and a stored 1234 means 12.34.
  const int escala = -meta->getScale(&status, i);
  IUtil* util = Mestre()->getUtilInterface();
  // The low bit of the type is the nullable flag, so it is masked before the switch.
  switch (meta->getType(&status, i) & ~1u) {
    case SQL_TEXT:
      return DeAnsi(QByteArray(reinterpret_cast<const char*>(dado), meta->getLength(&status, i)));
    case SQL_VARYING: {
      // A VARYING value is a two-byte length followed by that many bytes.
      const auto tamanho = *reinterpret_cast<const unsigned short*>(dado);
      return DeAnsi(QByteArray(reinterpret_cast<const char*>(dado + 2), tamanho));
    }
    case SQL_SHORT: return Decimal{*reinterpret_cast<const qint16*>(dado), escala};
    case SQL_LONG: return Decimal{*reinterpret_cast<const qint32*>(dado), escala};
    case SQL_INT64: return Decimal{*reinterpret_cast<const qint64*>(dado), escala};
    case SQL_FLOAT: return static_cast<double>(*reinterpret_cast<const float*>(dado));
    case SQL_DOUBLE: return *reinterpret_cast<const double*>(dado);
    case SQL_BOOLEAN: return *dado != 0;
    case SQL_TYPE_DATE: {
      unsigned a, m, d;
      util->decodeDate(*reinterpret_cast<const ISC_DATE*>(dado), &a, &m, &d);
      return QDate(static_cast<int>(a), static_cast<int>(m), static_cast<int>(d));
    }
    case SQL_TYPE_TIME: {
      unsigned h, mi, s, fracao;
      util->decodeTime(*reinterpret_cast<const ISC_TIME*>(dado), &h, &mi, &s, &fracao);
      // Firebird time fractions are ten-thousandths of a second, and dividing by 10 gives the
      // milliseconds QTime takes.
      return QTime(static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(fracao / 10));
    }
    case SQL_TIMESTAMP: {
      const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(dado);
      unsigned a, m, d, h, mi, s, fracao;
      util->decodeDate(ts->timestamp_date, &a, &m, &d);
      util->decodeTime(ts->timestamp_time, &h, &mi, &s, &fracao);
      return QDateTime(QDate(static_cast<int>(a), static_cast<int>(m), static_cast<int>(d)),
                       QTime(static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(fracao / 10)));
    }
    case SQL_BLOB: return LerBlob(anexo, transacao, *reinterpret_cast<const ISC_QUAD*>(dado));
    // Column types not listed here read as null.
    default: return std::monostate{};
  }
}

}  // namespace

namespace {
// An atomic function pointer lets the observer be set from any thread while statements run.
std::atomic<ObservadorComandos> observadorComandos{nullptr};
}  // namespace

void DefinirObservadorComandos(ObservadorComandos observador) { observadorComandos.store(observador); }

quint64 FbExecutar(FbConexao& conexao, FbTransacao& transacao, const QString& sql, FbResultado* resultado,
                   bool contarLinhas) {
  // The observer sees each text before it reaches the server, including texts that then fail.
  if (const ObservadorComandos observador = observadorComandos.load()) observador(sql);
  IAttachment* anexo = conexao.Anexo();
  ITransaction* tra = transacao.Obter();
  return Chamar([&] {
    quint64 afetadas = 0;
    Status status;
    const ChamadaComPrazo prazo(anexo);
    IStatement* comando = anexo->prepare(&status, tra, 0, ParaAnsi(sql).constData(), SQL_DIALECT_V6,
                                         IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = nullptr;
    IResultSet* cursor = nullptr;
    try {
      // The statement type is checked before execution, so a transaction-control text is rejected
      // and never runs.
      const unsigned tipo = comando->getType(&status);
      if (tipo == isc_info_sql_stmt_start_trans || tipo == isc_info_sql_stmt_commit ||
          tipo == isc_info_sql_stmt_rollback) {
        // Such a text would end or replace the transaction under our objects' feet.
        throw ErroBanco({}, "Comando de controle de transação não permitido: " + sql);
      }
      // Statements without a cursor are executed directly, and the server is asked for the changed
      // row count only when contarLinhas is set.
      if (!(comando->getFlags(&status) & IStatement::FLAG_HAS_CURSOR)) {
        comando->execute(&status, tra, nullptr, nullptr, nullptr, nullptr);
        if (contarLinhas) afetadas = comando->getAffectedRecords(&status);
      } else {
        meta = comando->getOutputMetadata(&status);
        const unsigned colunas = meta->getCount(&status);
        // With no resultado the cursor is still drained, but the rows are discarded.
        if (resultado) {
          resultado->nomes.clear();
          resultado->linhas.clear();
          for (unsigned i = 0; i < colunas; ++i) resultado->nomes.push_back(DeAnsi(meta->getAlias(&status, i)));
        }
        // One buffer of the message length is reused for every fetched row.
        std::vector<unsigned char> linha(meta->getMessageLength(&status));
        cursor = comando->openCursor(&status, tra, nullptr, nullptr, meta, 0);
        while (cursor->fetchNext(&status, linha.data()) == IStatus::RESULT_OK) {
          if (!resultado) continue;
          std::vector<Valor> valores;
          valores.reserve(colunas);
          // Values are decoded from the buffer before the next fetch overwrites it, and blobs are
          // read inside the same transaction.
          for (unsigned i = 0; i < colunas; ++i) valores.push_back(LerColuna(anexo, tra, meta, i, linha.data()));
          resultado->linhas.push_back(std::move(valores));
        }
        cursor->close(&status);
        cursor = nullptr;
        meta->release();
        meta = nullptr;
      }
      // On success, free ends the statement; the error path instead releases each object still
      // held.
      comando->free(&status);
    } catch (...) {
      if (cursor) cursor->release();
      if (meta) meta->release();
      comando->release();
      throw;
    }
    // Statements with a cursor always report 0 affected rows.
    return afetadas;
  });
}
