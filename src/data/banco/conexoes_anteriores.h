#pragma once
// The connections earlier copies of this program left on the database server. A copy that ended
// while its server's host did not answer (the restart after a lost connection, a copy killed by the
// service manager) leaves its connection on the server until the server's own TCP keepalive drops
// it (two hours by default), and with it the transactions that hold the handhelds' tables.
#include <QDateTime>
#include <QString>
#include <vector>

class FbConexao;

struct ConexaoAnterior {
  qint64 Anexo = 0;  // MON$ATTACHMENT_ID
  qint64 Pid = 0;    // MON$REMOTE_PID
  QString Endereco;  // MON$REMOTE_ADDRESS: address/port
  QDateTime Inicio;  // MON$TIMESTAMP
};

// Ends (DELETE FROM MON$ATTACHMENTS, which rolls back their transactions) the connections to the
// database of `conexao` that show the same process name as it (FbConexao::DefinirNomeProcesso),
// come from the same address (the port aside) and belong to another process (another remote pid);
// a connection of another name, of another machine, or of this process is never ended. Answers
// those ended. Raises ErroBanco.
std::vector<ConexaoAnterior> EncerrarConexoesAnteriores(FbConexao& conexao);
