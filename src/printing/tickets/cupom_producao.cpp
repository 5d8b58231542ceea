/*
 * Composes and sends a department's production tickets. Imprimir walks the selected rows and has
 * Compor build each ticket in a memory port, with the header from Etapas::Cabecalho, item lines
 * from TLinhasItemProducao, a FecharLinha step after each row and the tail. It then hands the
 * bytes to EnviarTicketProducao with a claim over the ticket's row range. FinsDosCupons computes
 * those ranges beforehand by replaying the per-item end test, so both walks must decide alike.
 */
#include "printing/tickets/cupom_producao.h"

#include <QSet>

#include "data/excecao.h"
#include "data/funcoes/funcoes_texto.h"
#include "printing/impressoras/cabecalho_rodape.h"
#include "printing/falha_impressao.h"
#include "printing/impressoras/funcoes_compartilhadas.h"
#include "printing/impressoras/saida_impressora.h"
#include "printing/tickets/envio_ticket_producao.h"
#include "printing/tickets/selecao_ticket_producao.h"

namespace {

bool ParteDeComposicao(const TLinhaGrupoProducao& r) { return r.VIT_COMPOSTO > 0 && r.VIT_COMPOSTOPRINCIPAL != u"S"; }

// The split mark as the next row sets it before its separators.
void MarcaParaProxima(const TLinhaGrupoProducao& proxima, bool& marcaDesmembrar) {
  // Composition part rows leave the mark as it was, so they keep the mark set by the row before
  // them.
  if (!ParteDeComposicao(proxima)) marcaDesmembrar = proxima.PRO_IMPRDEPTODESMEMBRARVO == u"S";
}

// Per-item mode: whether the ticket ends before the next row, after the row whose item is ultimoItem
// and whose group main item is principalGrupo; may set the split mark.
bool FimDoCupomPorItem(const TLinhaGrupoProducao& proxima, int ultimoItem, int principalGrupo, bool& marcaDesmembrar) {
  // A next row without a main item ends the ticket when VIT_COMPOSTO is 0 and continues it when
  // that is negative; when positive, it continues only if it equals the item just printed.
  if (proxima.VIT_NUMLANCTOPRINCIPAL == 0) {
    if (proxima.VIT_COMPOSTO == 0) return true;
    if (proxima.VIT_COMPOSTO < 0) return false;
    return proxima.VIT_COMPOSTO != ultimoItem;
  }
  // A next row naming another positive group main ends the ticket; otherwise a composition row
  // continues it, and any other row ends it on its own split flag or the mark.
  if (proxima.VIT_NUMLANCTOPRINCIPAL > 0 && proxima.VIT_NUMLANCTOPRINCIPAL != principalGrupo) return true;
  if (proxima.VIT_COMPOSTO > 0) return false;
  const bool desmembrar = proxima.PRO_IMPRDEPTODESMEMBRARVO == u"S";
  const bool termina = desmembrar || marcaDesmembrar;
  marcaDesmembrar = desmembrar;
  return termina;
}

// The items some row of the selection names as its main item.
QSet<int> Principais(const std::vector<TLinhaGrupoProducao>& Linhas) {
  QSet<int> principais;
  for (const TLinhaGrupoProducao& r : Linhas) principais.insert(r.VIT_NUMLANCTOPRINCIPAL);
  return principais;
}

// The group main item of a printed row: its own item when another row depends on it.
int PrincipalDoGrupo(const TLinhaGrupoProducao& r, const QSet<int>& principais) {
  // E.g. when item 8 names item 7 as main, row 7 gives 7 and row 8 gives 7, so both form one
  // group; a row no other row names gives its own main number.
  return principais.contains(r.VIT_NUMLANCTO) ? r.VIT_NUMLANCTO : r.VIT_NUMLANCTOPRINCIPAL;
}

}  // namespace

TCupomProducao::TCupomProducao(const TImpressoraDepartamento& Impressora, const TAjustesCupomProducao& Ajustes,
                               Etapas etapas)
    : impressora_(Impressora), ajustes_(Ajustes), etapas_(std::move(etapas)) {}

void TCupomProducao::Linha(const QString& texto) { ImprimirLinha(linhaAtual_ + 1, 0, linhaAtual_, porta_, texto); }

void TCupomProducao::NaLinhaAtual(const QString& texto) { ImprimirLinha(linhaAtual_, 0, linhaAtual_, porta_, texto); }

void TCupomProducao::LinhaTracos() { Linha(impressora_.Prefixo + Replicar(QStringLiteral("-"), 24)); }

bool TCupomProducao::FecharLinha(const TLinhaGrupoProducao& proxima, bool esgotada) {
  MarcaParaProxima(proxima, marcaDesmembrar_);

  // A combination opens when none is open and the next row has one; it closes when one is open and
  // there is no next row or a different combination. E.g. combinations 0, 4, 4, 0 get one
  // separator before the first 4 and one after the second.
  const bool comeca = combinacaoAnterior_ == 0 && !esgotada && proxima.VIT_COMBINADO > 0;
  const bool termina = combinacaoAnterior_ > 0 && (esgotada || proxima.VIT_COMBINADO != combinacaoAnterior_);
  if (comeca || termina) {
    if (ajustes_.LinhaCombinacao)
      LinhaTracos();
    else
      Linha(impressora_.Prefixo + u' ');
  }
  combinacaoAnterior_ = proxima.VIT_COMBINADO;

  // Per-item mode skips the composition dashes.
  if (impressora_.PorItem) return FimDoCupomPorItem(proxima, ultimoItem_, principalGrupo_, marcaDesmembrar_);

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
  // The cut is sent only when the printer is thermal or prints no store footer, so a non-thermal
  // printer ending with the store header gets no cut.
  if (!imp.CMDGuilhotina.isEmpty() && (termica || !ajustes_.RodapeLoja)) {
    Linha(imp.CMDGuilhotina);
    Linha(QStringLiteral("."));
  }
  porta_.Fechar();
}

std::vector<std::size_t> TCupomProducao::FinsDosCupons(const std::vector<TLinhaGrupoProducao>& Linhas) const {
  const std::size_t n = Linhas.size();
  if (!impressora_.PorItem) return {n};
  // The walk of Imprimir over the rows, without printing.
  const QSet<int> principais = Principais(Linhas);
  std::vector<std::size_t> fins;
  // A local split mark that starts false, as Imprimir resets marcaDesmembrar_, and is carried
  // across tickets as that member is.
  bool marca = false;
  for (std::size_t i = 0; i < n; ++i) {
    const bool esgotada = i + 1 >= n;
    // At the last row, proxima is that row itself, as in Compor, and the end is recorded anyway;
    // two standalone items give ends 1 and 2.
    const TLinhaGrupoProducao& proxima = esgotada ? Linhas.back() : Linhas[i + 1];
    MarcaParaProxima(proxima, marca);
    const bool fim = FimDoCupomPorItem(proxima, Linhas[i].VIT_NUMLANCTO, PrincipalDoGrupo(Linhas[i], principais), marca);
    if (esgotada || fim) fins.push_back(i + 1);
  }
  return fins;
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

  const QSet<int> principais = Principais(Linhas);
  const std::vector<std::size_t> fins = FinsDosCupons(Linhas);

  // Starting from the first row's combination keeps a ticket that opens inside a combination from
  // getting an opening separator after its first row.
  combinacaoAnterior_ = Linhas.front().VIT_COMBINADO;
  linhaAtual_ = 0;
  // Reset once per call, not per ticket: the split mark and previous combination carry from one
  // ticket into the next, as in FinsDosCupons.
  marcaDesmembrar_ = false;
  fechamento_.clear();
  const std::size_t n = Linhas.size();
  std::size_t atual = 0;
  for (std::size_t cupom = 0; atual < n; ++cupom) {
    const std::size_t inicio = atual;
    QList<QByteArray> pecas;
    try {
      porta_.AbrirNaMemoria();
      Compor(Linhas, atual, linhasItem, principais, ControleImpressao, Venda, Totem);
      pecas = porta_.TomarPecas();
    } catch (const std::exception& e) {
      porta_.Abandonar();
      RegistrarFalhaTicketProducao(MensagemDoErro(e));
      resultado.Falhou = true;
      return resultado;
    }
    const std::size_t fim = cupom < fins.size() ? fins[cupom] : n;
    const auto reservar = [&]() { return etapas_.Reservar ? etapas_.Reservar(inicio, fim) : TReservaImpressos(); };
    const TEnvioTicketProducao envio =
        EnviarTicketProducao(impressora_.Imp.Porta, impressora_.Imp.Verificacao, pecas, reservar);
    if (envio.Desfecho != DesfechoEnvio::Impresso) {
      resultado.Falhou = true;
      // Only the Falhou outcome is final; any other failed outcome leaves the slot waiting, with
      // the port named only for PortaSemResposta.
      resultado.Aguarda = envio.Desfecho != DesfechoEnvio::Falhou;
      if (envio.Desfecho == DesfechoEnvio::PortaSemResposta) resultado.PortaAguardada = impressora_.Imp.Porta;
      return resultado;
    }
    // Rows [inicio, atual) are those Compor printed, and each row's list may name several items.
    for (std::size_t i = inicio; i < atual; ++i) resultado.ItensImpressos << NumerosDaLista(Linhas[i].VIT_NUMLANCTOIMPRESSAO);
    resultado.ItensMarcados.unite(envio.ItensMarcados);
  }
  return resultado;
}

void TCupomProducao::Compor(const std::vector<TLinhaGrupoProducao>& Linhas, std::size_t& atual,
                            TLinhasItemProducao& linhasItem, const QSet<int>& principais, int ControleImpressao,
                            bool Venda, bool Totem) {
  const std::size_t n = Linhas.size();
  // The header takes the first row's waiter; a later row with another waiter prints a waiter
  // section, not a new header.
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
    // atual == 0 is true only for the first of all the rows, not for the first row of each ticket.
    for (const QString& texto : linhasItem.Compor(r, atual == 0, marcaDesmembrar_, etapas_.Observacoes(r.VIT_NUMLANCTO)))
      Linha(texto);
    // Recorded before FecharLinha, so the per-item end test compares the next row with this one.
    ultimoItem_ = r.VIT_NUMLANCTO;
    principalGrupo_ = PrincipalDoGrupo(r, principais);
    ++atual;
    const bool esgotada = atual >= n;
    // FecharLinha also runs after the last row, so an open combination gets its closing separator
    // before the tail.
    const bool fimDoCupom = FecharLinha(esgotada ? Linhas.back() : Linhas[atual], esgotada);
    if (esgotada || (impressora_.PorItem && fimDoCupom)) break;
  }
  FinalizarCupomProducao();
}
