#include "printing/tickets/cupom_producao.h"

#include <QSet>

#include "data/excecao.h"
#include "data/funcoes/funcoes_log.h"
#include "data/funcoes/funcoes_texto.h"
#include "printing/impressoras/cabecalho_rodape.h"
#include "printing/falha_impressao.h"
#include "printing/impressoras/funcoes_compartilhadas.h"
#include "printing/impressoras/saida_impressora.h"
#include "printing/tickets/selecao_ticket_producao.h"

namespace {

bool ParteDeComposicao(const TLinhaGrupoProducao& r) { return r.VIT_COMPOSTO > 0 && r.VIT_COMPOSTOPRINCIPAL != u"S"; }

}  // namespace

TCupomProducao::TCupomProducao(const TImpressoraDepartamento& Impressora, const TAjustesCupomProducao& Ajustes,
                               Etapas etapas)
    : impressora_(Impressora), ajustes_(Ajustes), etapas_(std::move(etapas)) {}

void TCupomProducao::Linha(const QString& texto) { ImprimirLinha(linhaAtual_ + 1, 0, linhaAtual_, porta_, texto); }

void TCupomProducao::NaLinhaAtual(const QString& texto) { ImprimirLinha(linhaAtual_, 0, linhaAtual_, porta_, texto); }

void TCupomProducao::LinhaTracos() { Linha(impressora_.Prefixo + Replicar(QStringLiteral("-"), 24)); }

bool TCupomProducao::FecharLinha(const TLinhaGrupoProducao& proxima, bool esgotada) {
  if (!ParteDeComposicao(proxima)) marcaDesmembrar_ = proxima.PRO_IMPRDEPTODESMEMBRARVO == u"S";

  const bool comeca = combinacaoAnterior_ == 0 && !esgotada && proxima.VIT_COMBINADO > 0;
  const bool termina = combinacaoAnterior_ > 0 && (esgotada || proxima.VIT_COMBINADO != combinacaoAnterior_);
  if (comeca || termina) {
    if (ajustes_.LinhaCombinacao)
      LinhaTracos();
    else
      Linha(impressora_.Prefixo + u' ');
  }
  combinacaoAnterior_ = proxima.VIT_COMBINADO;

  if (impressora_.PorItem) {
    if (proxima.VIT_NUMLANCTOPRINCIPAL == 0) {
      if (proxima.VIT_COMPOSTO == 0) return true;
      if (proxima.VIT_COMPOSTO < 0) return false;
      return proxima.VIT_COMPOSTO != ultimoItem_;
    }
    if (proxima.VIT_NUMLANCTOPRINCIPAL > 0 && proxima.VIT_NUMLANCTOPRINCIPAL != principalGrupo_) return true;
    if (proxima.VIT_COMPOSTO > 0) return false;
    const bool desmembrar = proxima.PRO_IMPRDEPTODESMEMBRARVO == u"S";
    const bool termina = desmembrar || marcaDesmembrar_;
    marcaDesmembrar_ = desmembrar;
    return termina;
  }

  if (ajustes_.LinhaComposicao) {
    const bool principalComposicao = proxima.VIT_COMPOSTO > 0 && proxima.VIT_COMPOSTOPRINCIPAL == u"S";
    const bool avulsa = proxima.VIT_COMPOSTO == 0 && proxima.VIT_NUMLANCTOPRINCIPAL == 0;
    if (principalComposicao || avulsa) LinhaTracos();
  }
  return false;
}

void TCupomProducao::FinalizarCupomProducao() {
  const tImpressora& imp = impressora_.Imp;
  NaLinhaAtual(imp.DExpandido);
  if (!EstaVazio(fechamento_)) Linha(fechamento_);
  for (int i = 0; i < impressora_.Beeps; ++i) NaLinhaAtual(imp.Beep + u' ');
  Linha(QString());
  const bool termica = imp.Termica == u"S";
  if (termica) {
    AvancarBobinaTermica(porta_, linhaAtual_, imp.AjusteBobina);
  } else if (ajustes_.RodapeLoja) {
    ImprimirCabecalhoLoja(porta_, linhaAtual_, imp, ajustes_.Loja);
  } else {
    ImprimirLinha(linhaAtual_ + imp.AjusteBobina, 0, linhaAtual_, porta_, QStringLiteral(" "));
  }
  if (!imp.CMDGuilhotina.isEmpty() && (termica || !ajustes_.RodapeLoja)) {
    Linha(imp.CMDGuilhotina);
    Linha(QStringLiteral("."));
  }
  porta_.Fechar();
}

ResultadoTicketProducao TCupomProducao::Imprimir(const std::vector<TLinhaGrupoProducao>& Linhas, int ControleImpressao,
                                                 bool Venda, bool Totem) {
  ResultadoTicketProducao resultado;
  if (Linhas.empty()) return resultado;

  TAjustesLinhasProducao ajustesLinhas;
  ajustesLinhas.Prefixo = impressora_.Prefixo;
  ajustesLinhas.Expandido = !impressora_.Imp.AExpandido.isEmpty();
  ajustesLinhas.PosicaoCliente = ajustes_.Cabecalho.PosicaoCliente;
  ajustesLinhas.ImprimirQuantidade = ajustes_.ImprimirQuantidade;
  ajustesLinhas.Agrupar = ajustes_.Agrupar;
  ajustesLinhas.Espera = ajustes_.Espera;
  ajustesLinhas.PorItem = impressora_.PorItem;
  ajustesLinhas.MascaraQtde = ajustes_.MascaraQtde;
  TLinhasItemProducao linhasItem(ajustesLinhas, etapas_.DescricaoComposicao);

  QSet<int> principais;
  for (const TLinhaGrupoProducao& r : Linhas) principais.insert(r.VIT_NUMLANCTOPRINCIPAL);

  combinacaoAnterior_ = Linhas.front().VIT_COMBINADO;
  linhaAtual_ = 0;
  marcaDesmembrar_ = false;
  fechamento_.clear();
  const std::size_t n = Linhas.size();
  std::size_t atual = 0;
  while (atual < n) {
    if (!AbrirImpressao(porta_, impressora_.Imp.Porta, true, impressora_.Imp.Verificacao)) {
      resultado.Falhou = true;
      return resultado;
    }
    const std::size_t inicio = atual;
    try {
      int garcom = Linhas[atual].GAR_CODIGO;
      etapas_.Cabecalho(impressora_.Titulo, porta_, linhaAtual_, impressora_.Imp, fechamento_, garcom, false,
                        ControleImpressao, Venda, Totem, ajustes_.Cabecalho);
      for (;;) {
        const TLinhaGrupoProducao& r = Linhas[atual];
        if (r.GAR_CODIGO != garcom) {
          garcom = r.GAR_CODIGO;
          etapas_.Cabecalho(impressora_.Titulo, porta_, linhaAtual_, impressora_.Imp, fechamento_, garcom, true,
                            ControleImpressao, Venda, Totem, ajustes_.Cabecalho);
        }
        for (const QString& texto :
             linhasItem.Compor(r, atual == 0, marcaDesmembrar_, etapas_.Observacoes(r.VIT_NUMLANCTO)))
          Linha(texto);
        ultimoItem_ = r.VIT_NUMLANCTO;
        principalGrupo_ = principais.contains(r.VIT_NUMLANCTO) ? r.VIT_NUMLANCTO : r.VIT_NUMLANCTOPRINCIPAL;
        ++atual;
        const bool esgotada = atual >= n;
        const bool fimDoCupom = FecharLinha(esgotada ? Linhas.back() : Linhas[atual], esgotada);
        if (esgotada || (impressora_.PorItem && fimDoCupom)) break;
      }
      FinalizarCupomProducao();
    } catch (const std::exception& e) {
      const QString mensagem = MensagemDoErro(e);
      GravarLog("[ER008] ImprimeItensPorDepto - Exception: " + mensagem);
      GravaLogMemoFalhaImpressao(QStringLiteral("ER008"), mensagem);
      try {
        porta_.Fechar();
      } catch (const std::exception&) {
      }
      resultado.Falhou = true;
      return resultado;
    }
    for (std::size_t i = inicio; i < atual; ++i) resultado.ItensImpressos << NumerosDaLista(Linhas[i].VIT_NUMLANCTOIMPRESSAO);
  }
  return resultado;
}
