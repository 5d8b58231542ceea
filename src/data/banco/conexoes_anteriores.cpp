/*
 * Finds the other attachments that share this connection's remote process name but have another
 * remote pid. It keeps those whose client address matches this connection's own once the port is
 * cut off. Each kept attachment is deleted from MON$ATTACHMENTS in one transaction, committed once
 * at the end, and the ended ones are returned in attachment-id order.
 */
#include "data/banco/conexoes_anteriores.h"

#include "data/banco/consulta.h"
#include "data/banco/firebird.h"

namespace {

// The server writes the client's address with its port: "10.0.0.5/50212", "fe80::1/50212".
QString EnderecoSemPorta(const QString& endereco) {
  // The last slash is used, so an IPv6 address with colons keeps everything before the port, and
  // an address with no slash is returned whole.
  const qsizetype barra = endereco.lastIndexOf(u'/');
  return barra < 0 ? endereco : endereco.left(barra);
}

}  // namespace

std::vector<ConexaoAnterior> EncerrarConexoesAnteriores(FbConexao& conexao) {
  // The monitoring tables are one snapshot for the whole transaction, so the rows read are the
  // rows deleted.
  FbTransacao transacao(conexao);
  TConsulta mesmas(conexao, transacao,
                   QStringLiteral("SELECT A.MON$ATTACHMENT_ID AS ANEXO, A.MON$REMOTE_PID AS PID, "
                                  "A.MON$REMOTE_ADDRESS AS ENDERECO, A.MON$TIMESTAMP AS INICIO, "
                                  "P.MON$REMOTE_ADDRESS AS ENDERECO_PROPRIO "
                                  "FROM MON$ATTACHMENTS P JOIN MON$ATTACHMENTS A "
                                  "ON A.MON$REMOTE_PROCESS = P.MON$REMOTE_PROCESS "
                                  "AND A.MON$ATTACHMENT_ID <> P.MON$ATTACHMENT_ID "
                                  "AND A.MON$REMOTE_PID <> P.MON$REMOTE_PID "
                                  "WHERE P.MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                                  "ORDER BY A.MON$ATTACHMENT_ID"));
  mesmas.Open();
  std::vector<ConexaoAnterior> encerradas;
  for (mesmas.First(); !mesmas.Eof(); mesmas.Next()) {
    const QString endereco = mesmas.FieldByName("ENDERECO").AsString();
    const QString proprio = mesmas.FieldByName("ENDERECO_PROPRIO").AsString();
    // When this connection reports no remote address, every row is skipped and nothing is ended.
    if (proprio.isEmpty() || EnderecoSemPorta(endereco) != EnderecoSemPorta(proprio)) continue;
    ConexaoAnterior anterior{mesmas.FieldByName("ANEXO").AsInt64(), mesmas.FieldByName("PID").AsInt64(), endereco,
                             mesmas.FieldByName("INICIO").AsDateTime()};
    TConsulta encerrar(conexao, transacao,
                       "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " + QString::number(anterior.Anexo));
    encerrar.ExecSQL();
    // Only rows whose delete ran without raising are recorded as ended.
    encerradas.push_back(anterior);
  }
  // One commit makes every delete take effect together.
  transacao.Confirmar();
  return encerradas;
}
