/*
 * Runs one print request down its road. The type, the control number and the item list are checked
 * in that order, each refusal with its own failure code. The request item tables are then emptied
 * and loaded inside a pooled transaction. After that, the production-screen step and the
 * department step run one after the other. Every failure turns into a refused result, and an
 * exception that no inner handler catches is registered by the outer one as EP009.
 */
#include "printing/impr_lancto.h"

#include <limits>

#include "data/excecao.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/janelas.h"
#include "data/modulo/md.h"
#include "platform/conversao_inteiro.h"
#include "printing/carga/carga_itens_impressao.h"
#include "printing/falha_impressao.h"
#include "printing/leiaute_configuracao.h"
#include "printing/lista_itens_impressao.h"
#include "printing/memoria_requisicao.h"
#include "printing/transacao_pool.h"

ResultadoProducao TImprLancto::Executar(const QString& sTipo, const QString& sDataCaixa, const QString& sControle,
                                        const QString& sItens, bool bReimpressao, bool bVenda) {
  const TMemoriaRequisicao memoria;  // the settings this request reads, each asked once
  GravaLogAux("ImprLancto");
  GravaLogAux("sTipo = " + sTipo);
  try {
    if (sTipo != "1" && sTipo != "2" && sTipo != "6") {
      RegistrarFalhaImpressao(FalhaImpressao::EP005, "Erro: Tipo = " + sTipo,
                              " Erro: Verifique o tipo do arquivo [" + sTipo + "].");
      return ResultadoProducao::Recusada();
    }
    // A control text that does not read as a 32-bit whole number counts as 0, so "abc" is refused
    // with EP012 just like zero or a negative number.
    const int iControle = static_cast<int>(
        LerInteiro(sControle, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()).value_or(0));
    if (iControle < 1) {
      RegistrarFalhaImpressao(FalhaImpressao::EP012, "Erro: Controle = " + sControle,
                              " Erro: Verifique o código de Controle[" + sControle + "].");
      return ResultadoProducao::Recusada();
    }
    // An empty item text is refused without being validated, and ListaItensValidada answering none
    // is refused the same way, both with EP013.
    const std::optional<QString> lista = EstaVazio(sItens) ? std::nullopt : ListaItensValidada(sItens);
    if (!lista) {
      RegistrarFalhaImpressao(FalhaImpressao::EP013, QStringLiteral("Erro: Arquivo Vazio"),
                              QStringLiteral(" Erro: Arquivo Vazio."));
      return ResultadoProducao::Recusada();
    }

    // The configuration layout is read here, before the tables are touched, and only the pre-sale
    // loading uses it.
    const bool bTipoVendaSite = ConfiguracaoChaveValor();
    // Both request tables are emptied first, so the loading below starts from empty tables.
    MD->cdsImpressao.EmptyDataSet();
    MD->cdsImpressaoObs.EmptyDataSet();

    const TPedidoItensImpressao pedido{sDataCaixa, sControle, iControle, sItens, *lista, bReimpressao};
    QString sNomeTipoVenda;
    {
      // The transaction lives only in this block, so it is released before the screen and
      // department steps run and also when the loading throws.
      TTransacaoPool transacao;
      TCargaItensImpressao carga(pedido, transacao.Componente());
      if (sTipo == "1") {
        sNomeTipoVenda = bVenda ? carga.VendaBalcao() : carga.PreVenda(bTipoVendaSite);
      } else if (sTipo == "2") {
        sNomeTipoVenda = carga.Mesa();
      } else {
        sNomeTipoVenda = carga.Cartao();
      }
    }

    // A failure of the screen step is registered as EP007 and stops the road before any ticket
    // prints.
    try {
      etapas_.EnviarTRP();
    } catch (const std::exception& erro) {
      RegistrarFalhaImpressao(FalhaImpressao::EP007, "Erro: " + MensagemDoErro(erro), " Erro: " + MensagemDoErro(erro));
      return ResultadoProducao::Recusada();
    }
    try {
      // The department step's answer, printed or waiting, is returned as it is.
      return etapas_.ImprimirDepto(sNomeTipoVenda, bVenda);
    } catch (const std::exception& erro) {
      RegistrarFalhaImprimirDepto(MensagemDoErro(erro));
      return ResultadoProducao::Recusada();
    }
  } catch (const std::exception& erro) {
    RegistrarFalhaImpressao(FalhaImpressao::EP009, "Erro: " + MensagemDoErro(erro), " Erro: " + MensagemDoErro(erro),
                            "erro = " + MensagemDoErro(erro));
    return ResultadoProducao::Recusada();
  }
}
