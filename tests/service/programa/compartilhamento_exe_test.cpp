// The real program behind the request folder's Samba share as the README's install guide writes it,
// a private smbd on loopback, and requests written through real SMB clients (the Samba client
// library): each answered, byte for byte, as when written on this machine; a request written
// slowly through one open taken once, whole, after its close. The share's files are written as the
// user the test and the program run as (the guide's `force user`): root in CI, since smbd needs
// root to act as that user.
#include <gtest/gtest.h>

#include <QDir>

#include "service/programa/programa_real_teste.h"
#include "support/samba_teste.h"

namespace {

class CompartilhamentoSamba : public ProgramaReal {
 protected:
  void SetUp() override {
    const QString motivo = SambaProprio::Indisponivel();
    if (!motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
    InstalarNoServidorDeTeste("compartilhamento", {}, 1);
    // The guide's layout: the request folder is "C:\QuorinWin\Arquivos\" of the shared folder.
    QDir(pasta.Raiz() + "/c/quorinwin").removeRecursively();
    requisicoes = pasta.Raiz() + "/c/QuorinWin/Arquivos/";
    QDir().mkpath(requisicoes);
    Iniciar();
    EsperarPronto();
    QString erro;
    ASSERT_TRUE(samba.Iniciar(erro)) << erro.toStdString();
    cliente = std::make_unique<ClienteSmb>(samba);
  }
  void TearDown() override {
    cliente.reset();
    samba.Parar();
    ProgramaReal::TearDown();
  }

  // Writes the request through the share and reads its reply back through it.
  QByteArray PedirPeloCompartilhamento(const QString& nome, const QByteArray& bytes, const QString& retorno) {
    const auto resposta = cliente->Pedir(nome, bytes, retorno);
    EXPECT_TRUE(resposta) << nome.toStdString() << ": " << cliente->Erro().toStdString();
    return resposta ? resposta->bytes : QByteArray();
  }
  // What a printer port received, read as the program writes it.
  QString Porta(const QString& nome) const { return DeAnsi(LerArquivo(impressoras + nome + ".txt")); }

  SambaProprio samba{pasta.Raiz(), pasta.Caminho("samba")};
  std::unique_ptr<ClienteSmb> cliente;
};

TEST_F(CompartilhamentoSamba, RequestsWrittenThroughTheShareAreAnsweredAsWhenWrittenHere) {
  EXPECT_EQ(PedirPeloCompartilhamento("PDV01.TST", "", "PDV01.RET"), QByteArray()) << "the probe";

  EXPECT_EQ(PedirPeloCompartilhamento("P05.LCK", "1 05 0000000012 1 003\r\n", "P05.RET"),
            Bytes("1|05|0000000012|1|003|"));
  EXPECT_EQ(PedirPeloCompartilhamento(
                "S05.SQL",
                LinhaSQL("05 0000000012 1 003",
                         "UPDATE CADMESA SET MES_DESCRICAO = 'PELA REDE' WHERE LOJ_CODIGO = 1 AND MES_CODIGO = 12"),
                "S05.RET"),
            Bytes("05|0000000012|1|003|"));
  EXPECT_EQ(Contar("select count(*) from CADMESA where MES_DESCRICAO = 'PELA REDE'"), 1) << "committed at once";
  EXPECT_EQ(PedirPeloCompartilhamento("P05.LCK", "2 05 0000000012 1 003\r\n", "P05.RET"),
            Bytes("2|05|0000000012|1|003|"));

  // A table's production request: one ticket per department, once.
  ASSERT_TRUE(cliente->Gravar("MESA12.PRN", "2|2024/03/05|1001|1,2,3,4,|N|S|")) << cliente->Erro().toStdString();
  ASSERT_TRUE(cliente->Sumiu("MESA12.PRN")) << Log().right(2000).toStdString();
  for (const char* departamento : {"cozinha", "bar", "expedicao"})
    EXPECT_EQ(Porta(departamento).count("MESA: 12-VARANDA CTRL: 501"), 1) << departamento;
  EXPECT_EQ(Log().count("Arquivo = MESA12.PRN"), 1);

  // Written slowly through one open, with a pause longer than the print thread's: taken once, whole.
  ASSERT_TRUE(cliente->GravarDevagar("CARTAO.PRN", "6|2024/03/05|1002|1,", "2,3,|N|S|", 1500))
      << cliente->Erro().toStdString();
  ASSERT_TRUE(cliente->Sumiu("CARTAO.PRN")) << Log().right(2000).toStdString();
  EXPECT_EQ(Log().count("Arquivo = CARTAO.PRN"), 1);
  for (const char* departamento : {"cozinha", "bar", "expedicao"})
    EXPECT_EQ(Porta(departamento).count("CARTAO: 101 CTRL: 701"), 1) << departamento;
  const QString tickets = Porta("cozinha") + Porta("bar");
  for (const char* item : {"PIZZA CALABRESA", "CHOPP 300ML", "BATATA FRITA"})
    EXPECT_EQ(tickets.count(item), 1) << item << " not printed once";
  ASSERT_TRUE(cliente->GravarDevagar("LENTO.LCK", "1 05 00000", "00101 1 004\r\n", 500)) << cliente->Erro().toStdString();
  EXPECT_EQ(cliente->Esperar("LENTO.RET").value_or("(none)"), Bytes("1|05|0000000101|1|004|"));
  EXPECT_EQ(LinhasCategoria("Travamento").filter("Arquivo = LENTO.LCK").size(), 1);
  EXPECT_EQ(QDir(requisicoes).entryList(QDir::Files), QStringList()) << "nothing left, no .err";
}

TEST_F(CompartilhamentoSamba, AThousandLockAndUnlockRequestsInARowAreEachAnswered) {
  int respondidas = 0;
  QStringList erradas;
  for (int i = 0; i < 1000; ++i) {
    const int operacao = i % 2 == 0 ? 1 : 2;
    const QString linha = QString("%1 07 0000000012 1 003\r\n").arg(operacao);
    const auto resposta = cliente->Pedir("H07.LCK", linha.toUtf8(), "H07.RET");
    if (!resposta) {
      erradas << QString("%1: %2").arg(i).arg(cliente->Erro());
      continue;
    }
    ++respondidas;
    if (resposta->bytes != Bytes(QString("%1|07|0000000012|1|003|").arg(operacao)))
      erradas << QString("%1: %2").arg(i).arg(QString::fromUtf8(resposta->bytes));
  }
  EXPECT_EQ(respondidas, 1000);
  EXPECT_TRUE(erradas.isEmpty()) << erradas.mid(0, 10).join("\n").toStdString();
}

}  // namespace
