// The request folder as whoever may write into it leaves it: links, named pipes, names that spell
// Windows paths out of the folder, stale temporary reply names, requests of gigabytes.
#include <QFileInfo>

#include <functional>

#include "service/threads/thread_teste.h"
#include "service/travamento/thread_travamento.h"
#include "service/travamento/travamento.h"
#include "service/travamento_teste.h"
#include "support/cano_teste.h"

namespace {

class PastaHostil : public Travamentos {
 protected:
  bool TravaNoTeste() const override { return false; }  // the passes take it
  // Runs a pass; false when a named pipe held it.
  bool Passar(const std::function<void()>& passada) { return AcabouSemSerSegurado(passada, canos_); }
  bool PassarTravamento() {
    return Passar([this] { TThreadTravamento(kPastaRequisicoes, *md, kChaveTeste).Passada(); });
  }
  void Cano(const QString& caminho) {
    ASSERT_TRUE(CriarCano(caminho));
    canos_ << caminho;
  }
  void Ligacao(const QString& nome, const QString& alvo) { ASSERT_TRUE(QFile::link(alvo, Caminho(nome))); }
  QStringList Entradas() const {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
  // A file beside the request folder's drive folders, outside the request folder.
  QString Fora(const QString& nome) const { return CaminhoLocal("C:\\quorinwin\\") + nome; }

  QStringList canos_;
};

TEST_F(PastaHostil, AReplyIsNeverWrittenThroughALinkUnderItsNames) {
  GravarArquivo(Fora("alvo.txt"), "intacto");
  // A stale temporary name that links out of the folder: removed, the reply made anew.
  Ligacao("P06.TMP", Fora("alvo.txt"));
  Soltar("p06.LCK", "1 05 0000000012 1 003\r\n");
  // A final name that links out of the folder: never replaced, the reply stays under its
  // temporary name.
  Ligacao("Q07.RET", Fora("alvo.txt"));
  Soltar("q07.LCK", "1 05 0000000013 1 003\r\n");
  ASSERT_TRUE(PassarTravamento());
  EXPECT_EQ(Retorno("P06.RET"), Bytes("1|05|0000000012|1|003|"));
  EXPECT_EQ(Retorno("Q07.TMP"), Bytes("1|05|0000000013|1|003|"));
  EXPECT_TRUE(QFileInfo(Caminho("Q07.RET")).isSymLink());
  EXPECT_EQ(LerArquivo(Fora("alvo.txt")), "intacto");
  EXPECT_EQ(Entradas(), (QStringList{"P06.RET", "Q07.RET", "Q07.TMP"}));
}

TEST_F(PastaHostil, OnlyTheOrdinaryFilesOfTheFolderAreLockAndRemoteSqlRequests) {
  GravarArquivo(Fora("trava.txt"), "1 05 0000000012 1 003\r\n");
  Ligacao("l.LCK", Fora("trava.txt"));
  Ligacao("s.SQL", Fora("trava.txt"));
  Cano(Caminho("c.LCK"));
  Cano(Caminho("c.SQL"));
  ASSERT_TRUE(PassarTravamento()) << "the pass was held by a named pipe";
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 0);
  EXPECT_TRUE(MesaLivre(12));
  EXPECT_EQ(Entradas(), (QStringList{"c.LCK", "c.SQL", "l.LCK", "s.SQL"}));
  EXPECT_TRUE(LinhasCategoria("ThreadExecArquivo").isEmpty());
  EXPECT_TRUE(LinhasCategoria("Travamento").isEmpty());

  // Between the listing and the reading an entry can become anything: the reader itself refuses.
  for (const char* nome : {"l.LCK", "c.LCK"}) {
    ASSERT_TRUE(Passar([&] {
      TravaLiberadaNasEsperas trava(md->Trava());
      TratarTravamento(*md, kPastaRequisicoes, nome);
    })) << nome;
  }
  for (const char* nome : {"s.SQL", "c.SQL"}) {
    ASSERT_TRUE(Passar([&] {
      TravaLiberadaNasEsperas trava(md->Trava());
      TratarExecSQL(*md, kPastaRequisicoes, nome, kChaveTeste);
    })) << nome;
  }
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 0);
  EXPECT_EQ(Entradas(), (QStringList{"c.LCK", "c.SQL", "l.LCK", "s.SQL"}));
  EXPECT_EQ(LerArquivo(Fora("trava.txt")), "1 05 0000000012 1 003\r\n");
}

// A name is the one entry it names in the folder, never read as the Windows path it spells.
TEST_F(PastaHostil, ANameThatSpellsAPathOutOfTheFolderStaysInIt) {
  QDir().mkpath(Caminho("x"));
  Cano(Fora("outside.LCK"));
  Soltar("x\\..\\..\\outside.LCK", "1 05 0000000012 1 003\r\n");
  Soltar("x\\..\\..\\sonda.TST", "sonda");
  ASSERT_TRUE(PassarTravamento()) << "the pass was held by the pipe outside the folder";
  ASSERT_TRUE(Passar([] { TThreadTeste(kPastaRequisicoes).Passada(); }));
  EXPECT_EQ(Retorno("X\\..\\..\\OUTSIDE.RET"), Bytes("1|05|0000000012|1|003|"));
  EXPECT_EQ(Retorno("x\\..\\..\\sonda.RET"), "sonda");
  EXPECT_FALSE(MesaLivre(12));
  EXPECT_EQ(Entradas(), (QStringList{"X\\..\\..\\OUTSIDE.RET", "x", "x\\..\\..\\sonda.RET"}));
  EXPECT_EQ(QDir(Fora("")).entryList(QDir::Files | QDir::System, QDir::Name), QStringList{"outside.LCK"});
}

// A lock or remote-SQL request is read as its first line, and at most its first 64 KiB: a request of
// gigabytes (a sparse file) costs no more than that.
TEST_F(PastaHostil, AHugeLockRequestIsReadAsItsFirst64KiB) {
  constexpr qint64 kGrande = qint64(2) << 30;
  struct Caso {
    const char* nome;
    QByteArray inicio;
    const char* resposta;
  };
  const Caso casos[] = {
      // No line end in the first 64 KiB: those are its line.
      {"a.LCK", "1 05 0000000012 1 003", "A.RET"},
      // Its first line, and nothing of the gigabytes after it.
      {"b.LCK", "1 05 0000000013 1 003\r\n", "B.RET"},
  };
  for (const Caso& c : casos) {
    Soltar(c.nome, c.inicio);
    QFile arquivo(Caminho(c.nome));
    ASSERT_TRUE(arquivo.resize(kGrande)) << c.nome;
  }
  ASSERT_TRUE(PassarTravamento());
  EXPECT_EQ(Retorno("A.RET"), Bytes("1|05|0000000012|1|003|"));
  EXPECT_EQ(Retorno("B.RET"), Bytes("1|05|0000000013|1|003|"));
  EXPECT_EQ(Entradas(), (QStringList{"A.RET", "B.RET"}));
}

}  // namespace
