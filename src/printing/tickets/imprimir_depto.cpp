#include "printing/tickets/imprimir_depto.h"

#include <QSet>

#include "data/excecao.h"
#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "printing/falha_impressao.h"
#include "printing/item_impressao.h"
#include "printing/tickets/agrupar_itens_impressao.h"
#include "printing/tickets/depto_controle.h"
#include "printing/tickets/marcacao_impressos.h"
#include "printing/tickets/pdv_por_tipo_venda.h"
#include "printing/tickets/slots_departamento.h"

namespace {

const QString kFiltroDepartamentos = QStringLiteral("DPI_CODIGO > 0 AND VIT_IMPR = 'N' ");

bool NaoImpresso(const TTabelaDados& t, const TTabelaDados::Linha& l) { return t.CampoDe(l, "VIT_IMPR").AsString() == u"N"; }

void FiltrarDepartamentos() {
  MD->cdsImpressao.DefinirFiltro(kFiltroDepartamentos, [](const TTabelaDados& t, const TTabelaDados::Linha& l) {
    return t.CampoDe(l, "DPI_CODIGO").AsInteger() > 0 && NaoImpresso(t, l);
  });
  MD->cdsImpressao.SetFiltered(true);
}

}  // namespace

void MarcarItensImpressos(bool Venda, const std::function<bool()>& Marcar) {
  TTabelaMemoria& t = MD->cdsImpressao;
  t.DefinirFiltro("VIT_IMPR = 'N' ", NaoImpresso);
  t.SetFiltered(true);
  GravarLog("Impressao | RecordCount = " + QString::number(t.RecordCount()));
  TMarcacaoImpressos marcacao;
  for (t.First(); !t.Eof(); t.Next()) {
    if (!Marcar()) continue;
    const QString numero = QString::number(ItemImpressao("VIT_NumLancto").AsInteger());
    if (ItemImpressao("Tipo").AsInteger() == 1 && !Venda) {
      marcacao.PreVenda(QString::number(ItemImpressao("PRV_CONTROLE").AsInteger()), numero);
    } else {
      const QString espera = ItemImpressao("VIT_ESPERAPROD").AsString().trimmed();
      if (!espera.isEmpty() && espera != u"N") continue;
      marcacao.Venda(ItemImpressao("CAI_DATA").AsDateTime().date(), ItemImpressao("VEN_CONTROLE").AsInteger(), numero);
    }
  }
  marcacao.Gravar();
}

void ImprimirDepto(const QString& NomeTipoVenda, bool Venda, const TEtapasImprimirDepto& Etapas) {
  TTabelaMemoria& t = MD->cdsImpressao;
  const TTabelaDados::EstadoFiltro filtroAnterior = t.SalvarFiltro();
  FiltrarDepartamentos();

  // Items whose group rows a ticket of the rows' own department printed; the items the tickets
  // marked printed themselves; departments whose ticket failed.
  QSet<int> impressos;
  QSet<int> marcados;
  QStringList falhas;
  if (!t.IsEmpty()) {
    const QString indiceAnterior = t.IndexFieldNames();
    TSlotsDepartamento vagas;
    t.SetIndexFieldNames("DPI_CODIGO;VIT_NUMLANCTO");
    for (t.First(); !t.Eof(); t.Next()) {
      const QString departamento = QString::number(ItemImpressao("DPI_CODIGO").AsInteger());
      if (vagas.Slot(departamento) == 0) vagas.Acrescentar(departamento);
    }

    const int proprios = vagas.Quantidade();
    for (int k = 1; k <= proprios; ++k) {
      const QString departamento = vagas.Departamento(k);
      const int codigo = departamento.toInt();
      t.DefinirFiltro(kFiltroDepartamentos + " AND DPI_CODIGO = " + departamento,
                      [codigo](const TTabelaDados& tabela, const TTabelaDados::Linha& l) {
                        return tabela.CampoDe(l, "DPI_CODIGO").AsInteger() == codigo && NaoImpresso(tabela, l);
                      });
      t.SetIndexFieldNames("VIT_NUMLANCTO");
      QStringList numeros;
      for (t.First(); !t.Eof(); t.Next()) {
        const QString numero = QString::number(ItemImpressao("VIT_NUMLANCTO").AsInteger());
        if (!numeros.contains(numero)) numeros << numero;
      }
      vagas.AcrescentarItens(k, numeros);
      t.Last();  // the department's item with the highest number gives the terminal
      AdicionarDeptoControle(vagas, departamento, numeros,
                             PdvPorTipoVenda(ItemImpressao("VIT_TIPOVENDASITE").AsInteger()));
    }

    FiltrarDepartamentos();
    t.SetIndexFieldNames("VIT_NUMLANCTO;DPI_CODIGO");
    t.First();
    const int controleImpressao = ItemImpressao("Tipo").AsInteger() == 1 && MD->bCFG_CTRLIMPRUNICOBALCAODELIVERY
                                      ? ItemImpressao("OIM_CONTROLE").AsInteger()
                                      : 0;
    AgruparItensImpressao(MD->bCFG_AGRUPARPRODUTODEPTO);

    for (int slot = 1; slot <= vagas.Quantidade(); ++slot) {
      const QString departamento = vagas.Departamento(slot);
      ResultadoTicketProducao r;
      try {
        r = Etapas.ImprimeItensPorDepto(departamento, vagas.Itens(slot), controleImpressao, NomeTipoVenda, Venda);
      } catch (const std::exception& erro) {
        // A slot that raises (its printer look-up, its settings, its ticket) is a failed department
        // like one whose port never opens: none of its items counts as printed, and the other slots
        // go on, so that what they print is marked below and not printed again at the next try.
        RegistrarFalhaImprimirDepto(MensagemDoErro(erro));
        r = ResultadoTicketProducao{};
        r.Falhou = true;
      }
      for (int numero : r.ItensImpressos) impressos.insert(numero);
      marcados.unite(r.ItensMarcados);
      if (r.Falhou) falhas << departamento;
    }
    t.SetIndexFieldNames(indiceAnterior);
  }

  try {
    MarcarItensImpressos(Venda, [&] {
      const int numero = ItemImpressao("VIT_NUMLANCTO").AsInteger();
      if (marcados.contains(numero)) return false;  // its ticket marked it already
      if (ItemImpressao("DPI_CODIGO").AsInteger() <= 0) return true;
      return impressos.contains(numero);
    });
  } catch (...) {
    t.RestaurarFiltro(filtroAnterior);
    throw;
  }
  t.RestaurarFiltro(filtroAnterior);
  // The on-screen line adds its own full stop.
  if (!falhas.isEmpty()) throw Excecao("Produção não impressa nos departamentos " + falhas.join(", "));
}
