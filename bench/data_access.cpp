// Small queries and statements as the print road makes them, through the data module and through
// bare calls of the Firebird client, against the private server of scripts/fbserver.
//   QUORIN_FB_SERVER, QUORIN_DB_PASSWORD, QUORIN_TEST_DATA as for the tests.
#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "maquina.h"
#include "data/modulo/md.h"
#include "platform/espera_sem_trava.h"
#include "platform/win1252.h"
#include "support/banco_teste.h"

using namespace Firebird;

namespace {

constexpr int kLinhas = 200;
constexpr int kRepeticoes = 2000;

const char kTabela[] = R"(
create table ITEM_BENCH (VIT_NUMERO integer not null primary key, PRO_DESCRICAO varchar(60),
                         VIT_QTDE numeric(18,3), VIT_VALOR numeric(18,4), VIT_IMPRESSO char(1));
)";

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Medianas {
  double dataModule;
  double bare;
};

// Both sides called turn about, the order swapped at every round, so that a noisy moment of the
// machine falls on both alike; the median per call of each side, in microseconds.
template <typename A, typename B>
Medianas MedirIntercalado(A&& dataModule, B&& bare) {
  std::vector<double> tempos[2];
  tempos[0].reserve(kRepeticoes);
  tempos[1].reserve(kRepeticoes);
  QElapsedTimer relogio;
  auto medir = [&](int lado, int i) {
    relogio.start();
    if (lado == 0) dataModule(i); else bare(i);
    tempos[lado].push_back(static_cast<double>(relogio.nsecsElapsed()) / 1000.0);
  };
  for (int i = 0; i < kRepeticoes; ++i) {
    const int primeiro = i % 2;
    medir(primeiro, i);
    medir(1 - primeiro, i);
  }
  return {Mediana(tempos[0]), Mediana(tempos[1])};
}

QString Consulta(int i) {
  return QString("select VIT_NUMERO, PRO_DESCRICAO, VIT_QTDE, VIT_VALOR, VIT_IMPRESSO from ITEM_BENCH "
                 "where VIT_NUMERO = %1").arg(i % kLinhas + 1);
}
// The two sides mark different halves of the rows, so that neither waits on the other's row locks.
QString Comando(int i, int metade) {
  return QString("update ITEM_BENCH set VIT_IMPRESSO = 'S' where VIT_NUMERO = %1")
      .arg(metade * (kLinhas / 2) + i % (kLinhas / 2) + 1);
}

// The same work with the client's own objects: prepare, run or fetch every row, free.
class Bare {
 public:
  Bare(const QString& banco, const QString& senha)
      : master_(fb_get_master_interface()), status_(master_->getStatus()) {
    IXpbBuilder* dpb = master_->getUtilInterface()->getXpbBuilder(&status_, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status_, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&status_, isc_dpb_password, senha.toUtf8().constData());
    dpb->insertString(&status_, isc_dpb_lc_ctype, "WIN1252");
    IProvider* prov = master_->getDispatcher();
    att_ = prov->attachDatabase(&status_, banco.toUtf8().constData(), dpb->getBufferLength(&status_),
                                dpb->getBuffer(&status_));
    prov->release();
    dpb->dispose();
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    tra_ = att_->startTransaction(&status_, sizeof tpb, tpb);
  }
  ~Bare() {
    tra_->commit(&status_);
    att_->detach(&status_);
    status_.dispose();
  }
  void Consultar(const QString& sql) {
    IStatement* st = att_->prepare(&status_, tra_, 0, ParaAnsi(sql).constData(), 3,
                                   IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = st->getOutputMetadata(&status_);
    std::vector<unsigned char> buf(meta->getMessageLength(&status_));
    IResultSet* rs = st->openCursor(&status_, tra_, nullptr, nullptr, meta, 0);
    while (rs->fetchNext(&status_, buf.data()) == IStatus::RESULT_OK) {
    }
    rs->close(&status_);
    meta->release();
    st->free(&status_);
  }
  void Executar(const QString& sql) {
    IStatement* st = att_->prepare(&status_, tra_, 0, ParaAnsi(sql).constData(), 3,
                                   IStatement::PREPARE_PREFETCH_METADATA);
    st->execute(&status_, tra_, nullptr, nullptr, nullptr, nullptr);
    st->free(&status_);
  }

 private:
  IMaster* master_;
  ThrowStatusWrapper status_;
  IAttachment* att_ = nullptr;
  ITransaction* tra_ = nullptr;
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  ImprimirMaquina();
  QString dados;
  for (int i = 1; i <= kLinhas; ++i) {
    dados += QString("insert into ITEM_BENCH values (%1, 'X-Burguer %1', 1.000, 23.9000, 'N');\n").arg(i);
  }
  const QString banco = banco_teste::Criar("bench", {kTabela, dados});

  TMD md;
  TravaLiberadaNasEsperas trava(md.Trava());  // held around the data access, as the program's threads do
  md.ibdConexao.Abrir(banco, "SYSDBA", banco_teste::Senha());
  md.VTInicializar();
  const int slot = md.CriarTransacao();
  const quint8 sel = static_cast<quint8>(slot + 10);
  Bare bare(banco, banco_teste::Senha());

  for (int i = 0; i < 200; ++i) {  // warm the server's caches for both
    std::unique_ptr<TConsulta> q;
    md.Consultar(Consulta(i), q, sel);
    bare.Consultar(Consulta(i));
  }
  const Medianas consulta = MedirIntercalado(
      [&](int i) {
        std::unique_ptr<TConsulta> q;
        md.Consultar(Consulta(i), q, sel);
      },
      [&](int i) { bare.Consultar(Consulta(i)); });
  const Medianas comando = MedirIntercalado([&](int i) { md.ExecutarSQL(Comando(i, 0), 0, sel); },
                                            [&](int i) { bare.Executar(Comando(i, 1)); });
  md.LiberarTransacao(slot);

  std::printf("median per call over %d calls of each side, called turn about (microseconds)\n", kRepeticoes);
  std::printf("  Consultar    data module %8.1f   bare client %8.1f   ratio %.2f\n", consulta.dataModule, consulta.bare,
              consulta.dataModule / consulta.bare);
  std::printf("  ExecutarSQL  data module %8.1f   bare client %8.1f   ratio %.2f\n", comando.dataModule, comando.bare,
              comando.dataModule / comando.bare);
  return 0;
}
