/*
 * Sends one composed production ticket to its port and commits its marks, all inside a ForaDaTrava
 * scope, and turns each failure into a DesfechoEnvio. The port's known state in PortasSemResposta
 * decides how the port is opened. The caller's Reservar claims the marks only after the port is
 * open. The claim's Confirmar runs only after the pieces were written and the port closed. A
 * refused claim or commit is kept in conexao and checked through MD only once the scope has ended.
 */
#include "printing/tickets/envio_ticket_producao.h"

#include "data/excecao.h"
#include "data/funcoes/funcoes_log.h"
#include "data/janelas.h"
#include "data/modulo/md.h"
#include "platform/arquivo_porta.h"
#include "platform/espera_sem_trava.h"
#include "printing/falha_impressao.h"
#include "printing/impressoras/portas_sem_resposta.h"
#include "printing/impressoras/saida_impressora.h"
#include "printing/tickets/linhas_ocupadas.h"

TEnvioTicketProducao EnviarTicketProducao(const QString& Porta, std::int16_t Verificacao, const QList<QByteArray>& Pecas,
                                          const std::function<TReservaImpressos()>& Reservar) {
  TPortasSemResposta& portas = PortasSemResposta();
  const TPortasSemResposta::Estado estado = portas.EstadoDa(Porta);
  // A waiting port returns before any open is tried, with empty ItensMarcados, and nothing is
  // claimed.
  if (estado == TPortasSemResposta::Estado::Aguardando) return {DesfechoEnvio::PortaSemResposta, {}};

  TEnvioTicketProducao envio;
  std::optional<ErroBanco> conexao;  // a commit's error, for the lost-connection check under the lock
  {
    // The port's waits mark themselves; the claim and the commit count as the thread's work.
    ForaDaTrava fora;
    ArquivoPorta F;
    // A Livre port gets the full AbrirImpressao with Verificacao. A port that is due gets
    // TentarAbrirImpressao, which counts as opened when it returns no value.
    const bool aberta = estado == TPortasSemResposta::Estado::Livre ? AbrirImpressao(F, Porta, false, Verificacao)
                                                                     : !TentarAbrirImpressao(F, Porta).has_value();
    if (!aberta) {
      // The open failure is reported to PortasSemResposta before the ticket waits.
      portas.Falhou(Porta);
      return {DesfechoEnvio::PortaSemResposta, {}};
    }
    TReservaImpressos reserva;
    try {
      reserva = Reservar();
    } catch (const ErroMarcacaoImpressos& erro) {
      // Abandonar drops the open port with nothing written, so no partial ticket comes out.
      F.Abandonar();
      if (erro.LinhaOcupada()) {
        RegistrarLinhaOcupada(erro.Mensagem());
        envio.Desfecho = DesfechoEnvio::LinhaOcupada;
      } else {
        RegistrarFalhaImprimirDepto(erro.Mensagem());
        // Only a refused claim keeps its error for the connection check; a held row does not.
        conexao = erro.Erro();
        envio.Desfecho = DesfechoEnvio::Falhou;
      }
    } catch (const std::exception& erro) {
      F.Abandonar();
      RegistrarFalhaImprimirDepto(MensagemDoErro(erro));
      envio.Desfecho = DesfechoEnvio::Falhou;
    }
    // The outcome is still the default Impresso here only when Reservar returned without raising.
    if (envio.Desfecho == DesfechoEnvio::Impresso) {
      try {
        F.EscreverPecas(Pecas);
        F.Fechar();
      } catch (const std::exception& erro) {
        F.Abandonar();
        // The write error is logged only when Falhou returns true.
        if (portas.Falhou(Porta)) RegistrarFalhaTicketProducao(MensagemDoErro(erro));
        return {DesfechoEnvio::PortaSemResposta, {}};  // the claim rolls back as it goes
      }
      if (portas.Respondeu(Porta)) {
        GravarLog("Impressora da porta " + Porta + " voltou a responder.");
        GravaLogMemo("Impressora da porta " + Porta + " voltou a responder.");
      }
      try {
        // Confirmar runs after Fechar succeeded, so marks are committed only for a ticket whose
        // bytes all went out.
        envio.ItensMarcados = reserva.Confirmar();
        EncerrarLinhasOcupadas(envio.ItensMarcados);
      } catch (const ErroBanco& erro) {
        // The paper came out and its marks could not be committed: the connection is gone.
        RegistrarFalhaImprimirDepto(erro.Mensagem());
        conexao = erro;
        envio.Desfecho = DesfechoEnvio::Falhou;
      }
    }
  }
  // This runs after the ForaDaTrava scope, once F and reserva have been destroyed.
  if (conexao) MD->VerificarConexaoPerdida(*conexao);
  return envio;
}
