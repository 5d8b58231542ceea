/*
 * Tests the handling of lock request files, as the lock thread runs it one file at a time. The
 * first column selects lock, unlock, release-all or pre-sale. The handler keeps one record per
 * held lock and gives each lock a pooled transaction holding its row. It answers in a .RET file
 * when the request asks for a reply. The tests check which pocket may take or free which kind of
 * lock, how slots and rows are given back on refusal, and which malformed requests are dropped
 * silently. A last suite covers the answers given with no database at all.
 */
#include "service/travamento/travamento.h"

#include <QFileInfo>

#include "platform/espera_sem_trava.h"
#include "service/travamento_teste.h"

namespace {

// The fixture takes its locks through the same handler that the tests check, so every lock here is
// a real one.
class Travamento : public Travamentos {
 protected:
  // Drops a lock request and handles it as the lock thread does.
  void Pedir(const QString& nome, const QByteArray& linha) {
    Soltar(nome, linha);
    TratarTravamento(*md, kPastaRequisicoes, nome);
  }
  // Records are keyed by kind letter and control: "M" for tables (type 003), "C" for cards (004),
  // "P" for pre-sales. The lookup returns nullptr when there is none.
  const RegistroTravamento* Trava(const QString& tipo, int controle) const {
    return md->cdsTravamento.Localizar(tipo, controle);
  }
};

TEST_F(Travamento, GrantedTableLockAnswersAndHoldsTheRowUntilUnlock) {
  Soltar("pedido.lck", "1 05 0000000012 1 003\r\n");
  {
    QFile arquivo(Caminho("pedido.lck"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    // A fixed modification time makes the DataHora field of the log line predictable.
    arquivo.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QFileDevice::FileModificationTime);
  }
  TratarTravamento(*md, kPastaRequisicoes, "pedido.lck");

  // The request is deleted and answered under its base name in capitals with .RET.
  EXPECT_EQ(Arquivos(), QStringList{"PEDIDO.RET"});
  EXPECT_EQ(Retorno("PEDIDO.RET"), Bytes("1|05|0000000012|1|003|"));
  const RegistroTravamento* r = Trava("M", 12);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Pocket, 5);
  // The first lock takes slot 1 of an empty pool.
  EXPECT_EQ(r->Transacao, 1);
  EXPECT_LE(r->Inicio.secsTo(QDateTime::currentDateTime()), 5);
  EXPECT_EQ(LinhasCategoria("Travamento"),
            QStringList{"TratarTravamento >> Arquivo = pedido.lck >> DataHora = 05/03/2024 14:07:09 >> Operação = 1 "
                        ">> Pocket = 5 >> Travar >> Transacao = 11 | Controle = 12"});
  EXPECT_FALSE(MesaLivre(12));
  EXPECT_TRUE(MesaLivre(13));
  // Store 2's row of the same number stays writable, so the lock holds only the row of store 1.
  EXPECT_TRUE(OutroConsegue("update CADMESA set MES_DESCRICAO = 'x' where LOJ_CODIGO = 2 and MES_CODIGO = 12"));

  // An unlock whose fourth column is 1 answers. It also drops the record, frees the row and
  // returns the slot, so the whole pool is free again.
  Pedir("fim.LCK", "2 05 0000000012 1 003");
  EXPECT_EQ(Retorno("FIM.RET"), Bytes("2|05|0000000012|1|003|"));
  EXPECT_EQ(Trava("M", 12), nullptr);
  EXPECT_TRUE(MesaLivre(12));
  EXPECT_EQ(SlotsLivres(), kTamanhoPool);
  EXPECT_EQ(LinhasCategoria("Travamento").last().section(" >> Pocket = 5", 1),
            " >> Destravar >> Controle = 12 | Tipo = M >> Achou >> Transacao = 11 | Pocket = 5");
}

TEST_F(Travamento, SecondLockOfTheSamePocketIsGrantedWithoutAStatement) {
  // The second request is granted from the existing record, so the record count and the slots in
  // use both stay at 1.
  Pedir("a.LCK", "1 05 0000000012 1 003");
  Pedir("b.LCK", "1 05 0000000012 1 003");
  EXPECT_EQ(Retorno("B.RET"), Bytes("1|05|0000000012|1|003|"));
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 1);
  EXPECT_EQ(SlotsLivres(), kTamanhoPool - 1);
  EXPECT_TRUE(LinhasCategoria("Travamento").last().endsWith(
      " >> Pocket = 5 >> Registro Localizado >> Já está travado para esse pocket"));
}

TEST_F(Travamento, OtherPocketIsRefusedAndMayNotUnlockButPocket99May) {
  Pedir("a.LCK", "1 05 0000000012 1 003");
  Pedir("b.LCK", "1 06 0000000012 1 003");
  // Pocket 6 is refused with 0 because pocket 5 already holds table 12.
  EXPECT_EQ(Retorno("B.RET"), Bytes("1|06|0000000012|0|003|"));
  EXPECT_TRUE(LinhasCategoria("Travamento").last().endsWith(" >> Pocket = 6 >> Registro Localizado"));

  // The unlock is answered 1 yet changes nothing: the lock belongs to another pocket.
  Pedir("c.LCK", "2 06 0000000012 1 003");
  EXPECT_EQ(Retorno("C.RET"), Bytes("2|06|0000000012|1|003|"));
  EXPECT_NE(Trava("M", 12), nullptr);
  EXPECT_FALSE(MesaLivre(12));
  EXPECT_TRUE(LinhasCategoria("Travamento").last().endsWith(" >> Achou >> Pocket errado"));

  // Pocket 99 may unlock a lock held by any pocket.
  Pedir("d.LCK", "2 99 0000000012 1 003");
  EXPECT_EQ(Retorno("D.RET"), Bytes("2|99|0000000012|1|003|"));
  EXPECT_EQ(Trava("M", 12), nullptr);
  EXPECT_TRUE(MesaLivre(12));
  EXPECT_TRUE(LinhasCategoria("Travamento").last().endsWith(" >> Achou >> Transacao = 11 | Pocket = 99"));
}

TEST_F(Travamento, CardLockHoldsTheCardNotTheTableOfTheSameNumber) {
  Pedir("a.LCK", "1 05 0000000012 1 004");
  EXPECT_EQ(Retorno("A.RET"), Bytes("1|05|0000000012|1|004|"));
  EXPECT_NE(Trava("C", 12), nullptr);
  EXPECT_FALSE(CartaoLivre(12));
  EXPECT_TRUE(MesaLivre(12));
  // A table lock of the same number is a lock of its own.
  Pedir("b.LCK", "1 06 0000000012 1 003");
  EXPECT_EQ(Retorno("B.RET"), Bytes("1|06|0000000012|1|003|"));
  // Unlocking the card as a table finds nothing and keeps the card.
  Pedir("c.LCK", "2 05 0000000012 1 003");
  EXPECT_TRUE(LinhasCategoria("Travamento").last().endsWith(" >> Achou >> Pocket errado"));
  EXPECT_FALSE(CartaoLivre(12));
}

TEST_F(Travamento, PreSaleLockMakesItsAuxiliaryRowFirst) {
  ASSERT_EQ(ContarNoOutro("select count(*) from PREVENDACTRLAUX where PRV_CTRLALEAT = 777"), 0);
  // Pre-sale 777 has no auxiliary row yet, so the handler inserts one for store 1 before locking
  // it.
  Pedir("p.LCK", "4 05 0000000777 1 000");
  EXPECT_EQ(Retorno("P.RET"), Bytes("4|05|0000000777|1|000|"));
  EXPECT_EQ(ContarNoOutro("select count(*) from PREVENDACTRLAUX where LOJ_CODIGO = 1 and PRV_CTRLALEAT = 777"), 1);
  EXPECT_NE(Trava("P", 777), nullptr);
  EXPECT_FALSE(PreVendaLivre(777));

  // An existing row is locked as it is.
  Pedir("q.LCK", "4 05 0000000555 1 000");
  EXPECT_EQ(ContarNoOutro("select count(*) from PREVENDACTRLAUX where PRV_CTRLALEAT = 555"), 1);
  EXPECT_FALSE(PreVendaLivre(555));

  // Operations 5 and 6 each free the pre-sale; with reply flag 0 they write no reply. The pre-sale
  // is then locked again for the next round, and its reply is removed.
  for (const char* operacao : {"5", "6"}) {
    Pedir("u.LCK", QByteArray(operacao) + " 05 0000000777 0 000");
    EXPECT_FALSE(Existe("U.RET"));
    EXPECT_TRUE(PreVendaLivre(777));
    Pedir("p.LCK", "4 05 0000000777 0 000");
    QFile::remove(Caminho("P.RET"));
  }
}

TEST_F(Travamento, ReleaseAllFreesEveryLockOfThePocketOnlyAndAnswersNothing) {
  Pedir("a.LCK", "1 05 0000000012 1 003");
  Pedir("b.LCK", "1 05 0000000030 1 004");
  Pedir("c.LCK", "4 05 0000000555 1 000");
  Pedir("d.LCK", "1 07 0000000013 1 003");
  for (const QString& nome : Arquivos()) QFile::remove(Caminho(nome));

  // Control 0 and reply flag 1 do not matter to release-all: it answers nothing and frees pocket
  // 5's table, card and pre-sale, leaving pocket 7's table 13.
  Pedir("todos.LCK", "3 05 0000000000 1 003");
  EXPECT_TRUE(Arquivos().isEmpty());
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 1);
  EXPECT_NE(Trava("M", 13), nullptr);
  EXPECT_TRUE(MesaLivre(12));
  EXPECT_TRUE(CartaoLivre(30));
  EXPECT_TRUE(PreVendaLivre(555));
  EXPECT_FALSE(MesaLivre(13));
  EXPECT_EQ(SlotsLivres(), kTamanhoPool - 1);
}

TEST_F(Travamento, RowLockedByAnotherProgramIsRefusedAndItsSlotFreed) {
  FbTransacao dele(outro);
  // The other connection's uncommitted update holds row 12 until the cancel at the end.
  TConsulta(outro, dele, "update CADMESA set MES_DESCRICAO = 'caixa' where LOJ_CODIGO = 1 and MES_CODIGO = 12").ExecSQL();

  Pedir("a.LCK", "1 05 0000000012 1 003");
  // The lock statement fails on the held row, so the handler answers 0, keeps no record and gives
  // the slot back.
  EXPECT_EQ(Retorno("A.RET"), Bytes("1|05|0000000012|0|003|"));
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 0);
  EXPECT_EQ(SlotsLivres(), kTamanhoPool);
  EXPECT_TRUE(LinhasCategoria("Travamento").last().endsWith(" >> Travar >> Transacao = 11 >> Erro ao executar"));
  dele.Cancelar();
}

TEST_F(Travamento, TableOrCardThatDoesNotExistIsRefused) {
  // These controls have no row, so the lock cannot take one and is refused.
  Pedir("a.LCK", "1 05 0000000099 1 003");  // the store has no table 99
  EXPECT_EQ(Retorno("A.RET"), Bytes("1|05|0000000099|0|003|"));
  Pedir("b.LCK", "1 05 0000000077 1 004");  // nor card 77
  EXPECT_EQ(Retorno("B.RET"), Bytes("1|05|0000000077|0|004|"));
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 0);
  EXPECT_EQ(SlotsLivres(), kTamanhoPool);
  EXPECT_TRUE(LinhasCategoria("Travamento").last().endsWith(" >> Travar >> Transacao = 11 >> Erro ao executar"));
}

TEST_F(Travamento, FiftyLocksFillThePoolAndTheFiftyFirstIsRefusedWithoutLeaking) {
  for (int mesa = 1; mesa <= 50; ++mesa)
    Pedir("m.LCK", QString("1 05 %1 1 003").arg(mesa, 10, 10, QChar('0')).toUtf8()), QFile::remove(Caminho("M.RET"));
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 50);
  // Slots are taken in order, so table 50 holds slot 50.
  EXPECT_EQ(Trava("M", 50)->Transacao, 50);

  // With all fifty slots taken, table 51 is refused and nothing leaks: the record count stays at
  // 50 and row 51 stays free.
  Pedir("m.LCK", "1 05 0000000051 1 003");
  EXPECT_EQ(Retorno("M.RET"), Bytes("1|05|0000000051|0|003|"));
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 50);
  EXPECT_TRUE(MesaLivre(51));
  EXPECT_TRUE(LinhasCategoria("Travamento").last().endsWith(" >> Travar >> Transacao = 10 >> Erro ao executar"));
  QFile::remove(Caminho("M.RET"));

  // One unlock gives its slot back: the refused lock is granted now, in that slot.
  Pedir("u.LCK", "2 05 0000000007 0 003");
  Pedir("m.LCK", "1 05 0000000051 1 003");
  EXPECT_EQ(Retorno("M.RET"), Bytes("1|05|0000000051|1|003|"));
  EXPECT_EQ(Trava("M", 51)->Transacao, 7);
  EXPECT_FALSE(MesaLivre(51));

  // Release-all of pocket 5 empties the pool that the fifty locks had filled.
  Pedir("t.LCK", "3 05 0000000000 0 003");
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 0);
  EXPECT_EQ(SlotsLivres(), kTamanhoPool);
  EXPECT_TRUE(MesaLivre(1));
}

// Requests that come to nothing: the file is deleted, no reply is written and no lock is taken.
struct CasoSemEfeito {
  const char* nome;
  QByteArray conteudo;
  // escreveTrace tells whether the request got far enough to write one line to the lock log. Empty
  // files and a lone BOM write none.
  bool escreveTrace;
};

void PrintTo(const CasoSemEfeito& c, std::ostream* os) { *os << c.nome; }

class RequisicaoSemEfeito : public Travamento, public ::testing::WithParamInterface<CasoSemEfeito> {};

// Every case leaves the folder empty, takes no record and keeps every slot free.
TEST_P(RequisicaoSemEfeito, IsDeletedWithoutReplyOrLock) {
  const CasoSemEfeito c = GetParam();
  Pedir("x.LCK", c.conteudo);
  EXPECT_TRUE(Arquivos().isEmpty()) << Arquivos().join(",").toStdString();
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 0);
  EXPECT_EQ(SlotsLivres(), kTamanhoPool);
  EXPECT_EQ(LinhasCategoria("Travamento").size(), c.escreveTrace ? 1 : 0);
}

// The cases are: zero or negative pockets, zero, non-numeric or oversized controls, a short line,
// a line that is empty before the break, raw bytes and a non-numeric operation, all dropped. So is
// an unlock with reply flag 0 that has no lock to free.
INSTANTIATE_TEST_SUITE_P(
    Travamento, RequisicaoSemEfeito,
    ::testing::Values(CasoSemEfeito{"vazio", "", false}, CasoSemEfeito{"so_bom", "\xEF\xBB\xBF", false},
                      CasoSemEfeito{"pocket_zero", "1 00 0000000012 1 003", true},
                      CasoSemEfeito{"pocket_negativo", "1 -5 0000000012 1 003", true},
                      CasoSemEfeito{"controle_zero", "1 05 0000000000 1 003", true},
                      CasoSemEfeito{"controle_nao_numerico", "1 05 00000000AB 1 003", true},
                      CasoSemEfeito{"controle_grande_demais", "1 05 9999999999 1 003", true},
                      CasoSemEfeito{"linha_curta", "1 05", true}, CasoSemEfeito{"linha_vazia", "\r\nlixo", true},
                      CasoSemEfeito{"lixo", QByteArray("\xFF\xFE\x00\x01zz\x80", 7), true},
                      CasoSemEfeito{"operacao_nao_numerica", "X 05 0000000012 0 003", true},
                      CasoSemEfeito{"destravar_sem_retorno", "2 05 0000000012 0 003", true}),
    [](const ::testing::TestParamInfo<CasoSemEfeito>& info) { return std::string(info.param.nome); });

TEST_F(Travamento, ColumnsReadAsDefaultsWhereTheyAreNoNumber) {
  // A sale type that is no number is a table (3); a short line without it too.
  Pedir("a.LCK", "1 05 0000000012 1 abc");
  EXPECT_EQ(Retorno("A.RET"), Bytes("1|05|0000000012|1|003|"));
  Pedir("b.LCK", "1 05 0000000013");
  EXPECT_EQ(Retorno("B.RET"), Bytes("1|05|0000000013|1|003|"));
  EXPECT_NE(Trava("M", 13), nullptr);
  // Only the first line counts.
  Pedir("c.LCK", "1 05 0000000014 1 003\r\n2 05 0000000014 1 003\r\n");
  EXPECT_NE(Trava("M", 14), nullptr);
  // An unknown operation unlocks with no kind: it finds nothing, and answers when asked.
  Pedir("d.LCK", "7 05 0000000012 1 003");
  EXPECT_EQ(Retorno("D.RET"), Bytes("7|05|0000000012|1|003|"));
  EXPECT_NE(Trava("M", 12), nullptr);
  EXPECT_TRUE(LinhasCategoria("Travamento").last().endsWith(" >> Destravar >> Controle = 12 | Tipo =  >> Não Achou"));
}

TEST_F(Travamento, ReplyNamesChangeOnlyTheFileNameAndAnUnreadReplyIsNotReplaced) {
  // A folder whose name holds LCK keeps it.
  const QString pastaLck = kPastaRequisicoes + "LCKs\\";
  QDir().mkpath(CaminhoLocal(pastaLck));
  // "lck" is replaced only in the file name, giving RET_12.RET as the reply. A TMP_12 temporary is
  // used first, and none is left with content. The LCKs folder name is left as it is.
  GravarArquivo(CaminhoLocal(pastaLck) + "lck_12.lck", "1 05 0000000012 1 003");
  TratarTravamento(*md, pastaLck, "lck_12.lck");
  EXPECT_EQ(LerArquivo(CaminhoLocal(pastaLck) + "TMP_12.RET").size(), 0);
  EXPECT_EQ(LerArquivo(CaminhoLocal(pastaLck) + "RET_12.RET"), Bytes("1|05|0000000012|1|003|"));

  // A reply still there from before is not replaced: the new one stays under its temporary name.
  GravarArquivo(Caminho("B.RET"), "antiga");
  Pedir("b.LCK", "1 05 0000000013 1 003");
  EXPECT_EQ(Retorno("B.RET"), "antiga");
  EXPECT_EQ(Retorno("B.TMP"), Bytes("1|05|0000000013|1|003|"));
  // A stale temporary reply is replaced.
  Pedir("b.LCK", "2 05 0000000013 1 003");
  EXPECT_EQ(Retorno("B.TMP"), Bytes("2|05|0000000013|1|003|"));
}

TEST_F(Travamento, VanishedRequestDoesNothing) {
  // A request file that is gone by handling time writes no reply and no log line.
  TratarTravamento(*md, kPastaRequisicoes, "sumiu.LCK");
  EXPECT_TRUE(Arquivos().isEmpty());
  EXPECT_TRUE(LinhasCategoria("Travamento").isEmpty());
}

// Without a database (the start could not open it, so the pool was never prepared) every lock is
// answered as refused, the pre-sale's too, whose auxiliary row cannot be looked for.
struct CasoSemBanco {
  const char* nome;
  QByteArray linha;
  QString resposta;
};

void PrintTo(const CasoSemBanco& caso, std::ostream* os) { *os << caso.nome; }

// No connection is opened here. Each test builds its own module with only the store code set.
class TravamentoSemBanco : public ::testing::TestWithParam<CasoSemBanco> {
 protected:
  void SetUp() override { DefinirPastaLog(raiz.Caminho("Log/")); }
  void TearDown() override { DefinirPastaLog(QString()); }
  PastaDeTeste raiz;
};

TEST_P(TravamentoSemBanco, LockIsAnsweredRefused) {
  TMD md;
  md.iLOJ_CODIGO = 1;
  const QString pasta = CaminhoLocal(kPastaRequisicoes);
  GravarArquivo(pasta + "t.LCK", GetParam().linha + "\r\n");
  {
    // The handler is entered holding the module's lock, as the lock thread does.
    TravaLiberadaNasEsperas trava(md.Trava());
    TratarTravamento(md, kPastaRequisicoes, "t.LCK");
  }
  EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"T.RET"});
  // The reply starts with a UTF-8 byte order mark and ends with CRLF, and the result field is 0.
  EXPECT_EQ(LerArquivo(pasta + "T.RET"), "\xEF\xBB\xBF" + GetParam().resposta.toUtf8() + "\r\n");
  EXPECT_EQ(md.cdsTravamento.RecordCount(), 0);
}

// The pre-sale case uses type 003 and is still refused, because its auxiliary row cannot be looked
// up.
INSTANTIATE_TEST_SUITE_P(
    Casos, TravamentoSemBanco,
    ::testing::Values(CasoSemBanco{"Table", "1 05 0000000012 1 003", "1|05|0000000012|0|003|"},
                      CasoSemBanco{"Card", "1 05 0000000030 1 004", "1|05|0000000030|0|004|"},
                      CasoSemBanco{"PreSale", "4 05 0000000777 1 003", "4|05|0000000777|0|003|"}),
    [](const ::testing::TestParamInfo<CasoSemBanco>& info) { return std::string(info.param.nome); });

}  // namespace
