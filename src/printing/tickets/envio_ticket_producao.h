#pragma once
// Sending a production ticket composed beforehand to its printer: from its port's open to the
// commit of its marks, outside the data-module lock (platform/espera_sem_trava.h: ForaDaTrava, the
// port's waits marked on their own), in which nothing reads the database through the data module or
// any memory the lock guards.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "data/banco/erros_banco.h"
#include "printing/tickets/marcacao_impressos.h"

enum class DesfechoEnvio {
  Impresso,          // on paper and its marks committed
  PortaSemResposta,  // the port did not open, or stopped taking bytes: the ticket waits for it
  LinhaOcupada,      // the claim met a row another transaction holds: the ticket waits for it
  Falhou,            // a failure that does not pass (a claim or a commit the server refused)
};

struct TEnvioTicketProducao {
  DesfechoEnvio Desfecho = DesfechoEnvio::Impresso;
  QSet<int> ItensMarcados;
};

// Sends the pieces of a composed ticket to Porta. A port known not to answer
// (printing/impressoras/portas_sem_resposta.h) and not due for its try is not tried: the ticket
// waits at once. Otherwise the port is opened (AbrirImpressao, one try with its lines, no pause: the
// ticket's next try comes with its request's, so that no pause holds the print thread; a known port
// that is due gets one try without lines), then the marks are claimed (Reservar: a claim that
// raises closes the port with nothing written, a print queue's job cancelled), the pieces written
// and the port closed, and the claim committed. A failure is logged at its first time only: the
// port's open lines (EP999) or its write error (ER008) when the port was not known to fail, a claim
// that meets a held row (EP008) while the same items have not met one since; its end is logged
// once more ("... voltou a responder.", "Itens marcados como impressos: ..."). Raises nothing but
// the lost connection, which takes the restart path once the lock is taken again.
TEnvioTicketProducao EnviarTicketProducao(const QString& Porta, std::int16_t Verificacao, const QList<QByteArray>& Pecas,
                                          const std::function<TReservaImpressos()>& Reservar);
