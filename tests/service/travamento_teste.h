#pragma once
// A data module on a fresh database with tables, cards and pre-sales to lock, the request folder
// "C:\quorinwin\Arquivos\" in a throw-away drive root, and the other connection standing in for the
// installation's other programs.
#include <QDate>
#include <QDir>
#include <QFile>
#include <ostream>
#include <vector>

#include "data/funcoes/funcoes_texto.h"
#include "platform/caminhos.h"
#include "platform/execucao.h"
#include "platform/win1252.h"
#include "support/arquivos_teste.h"
#include "support/md_teste.h"
#include "support/texto_teste.h"

inline const QString kPastaRequisicoes = QStringLiteral("C:\\quorinwin\\Arquivos\\");
inline const QString kChaveTeste = QStringLiteral("Chave-De-Teste-23-Carac");  // 23 characters

// The scrambling the handhelds' service applies (the inverse of Descriptografar).
inline QString Criptografar(const QString& texto, const QString& chave) {
  QString saida;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const int t = UnicodeParaWin1252(texto[i].unicode(), '?');
    const int c = UnicodeParaWin1252(chave[i % chave.size()].unicode(), '?');
    saida += QChar(Win1252ParaUnicode(static_cast<unsigned char>((t + c) & 0xFF)));
  }
  return saida;
}

// A handheld's lock of table 12 for pocket 5 and a remote statement inside that lock (committed at
// once) that sets the table's description to `descricao`, in that order, with the names and bytes of
// their replies.
struct PedidoComResposta {
  QString nome;
  QByteArray linha;
  QString retorno;
  QByteArray resposta;
};
inline std::vector<PedidoComResposta> TravaESQLDoPocket5(const QString& descricao) {
  const QString sql =
      "update CADMESA set MES_DESCRICAO = '" + descricao + "' where LOJ_CODIGO = 1 and MES_CODIGO = 12";
  return {{"t.LCK", "1 05 0000000012 1 003\r\n", "T.RET", "\xEF\xBB\xBF" "1|05|0000000012|1|003|\r\n"},
          {"s.SQL", ("05 0000000012 1 003 " + Criptografar(sql, kChaveTeste) + "#\r\n").toUtf8(), "S.RET",
           "\xEF\xBB\xBF" "05|0000000012|1|003|\r\n"}};
}

class Travamentos : public MDTeste {
 protected:
  QStringList ScriptsExtras() const override {
    QString script;
    for (int mesa = 1; mesa <= 60; ++mesa)
      script += QString("insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (1, %1);\n").arg(mesa);
    script += "insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (2, 12);\n";
    script += "insert into CADCARTAO (LOJ_CODIGO, CAR_CODIGO) values (1, 30);\n";
    script += "insert into CADCARTAO (LOJ_CODIGO, CAR_CODIGO) values (1, 12);\n";
    script += "insert into PREVENDACTRLAUX (LOJ_CODIGO, PRV_CTRLALEAT) values (1, 555);\n";
    return {script};
  }

  void SetUp() override {
    MDTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    pasta = CaminhoLocal(kPastaRequisicoes);
    QDir().mkpath(pasta);
  }

  // Drops a request into the folder.
  void Soltar(const QString& nome, const QByteArray& conteudo) { GravarArquivo(pasta + nome, conteudo); }
  QString Caminho(const QString& nome) const { return pasta + nome; }
  bool Existe(const QString& nome) const { return QFile::exists(pasta + nome); }
  QByteArray Retorno(const QString& nome) const { return LerArquivo(pasta + nome); }
  QStringList Arquivos() const { return QDir(pasta).entryList(QDir::Files, QDir::Name); }

  // Makes a request of the folder undeletable (or deletable again); false when this file system
  // cannot.
  bool Imutavel(const QString& nome, bool ligar) const {
    PedidoExecucao pedido("chattr", {ligar ? "+i" : "-i", Caminho(nome)});
    pedido.tempoLimiteMs = 30000;
    const ResultadoExecucao chattr = ExecutarAteOFim(pedido);
    return chattr.terminou && chattr.codigo == 0;
  }

  // A lock reply's bytes: byte-order mark, the line, CR LF.
  static QByteArray Bytes(const QString& linha) { return "\xEF\xBB\xBF" + linha.toUtf8() + "\r\n"; }


  // True when the other connection's no-wait statement succeeds (it is committed then).
  bool OutroConsegue(const QString& sql) {
    FbTransacao transacao(outro);
    try {
      TConsulta(outro, transacao, sql).ExecSQL();
      transacao.Confirmar();
      return true;
    } catch (const ErroBanco&) {
      transacao.Cancelar();
      return false;
    }
  }
  bool MesaLivre(int mesa) {
    return OutroConsegue(QString("update CADMESA set MES_DESCRICAO = 'outro' where LOJ_CODIGO = 1 and MES_CODIGO = %1").arg(mesa));
  }
  bool CartaoLivre(int cartao) {
    return OutroConsegue(
        QString("update CADCARTAO set CAR_DESCRICAO = 'outro' where LOJ_CODIGO = 1 and CAR_CODIGO = %1").arg(cartao));
  }
  bool PreVendaLivre(int controle) {
    return OutroConsegue(
        QString("update PREVENDACTRLAUX set PRV_CTRLALEAT = PRV_CTRLALEAT where LOJ_CODIGO = 1 and PRV_CTRLALEAT = %1")
            .arg(controle));
  }

  PastaDeTeste raiz;  // made before SetUp: QUORIN_ROOT points into it
  QString pasta;      // the request folder's Linux path, ending with "/"
};
