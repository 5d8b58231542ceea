#include "printing/tickets/imprimir_depto.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

#include "data/excecao.h"
#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "printing/falha_impressao.h"
#include "printing/item_impressao.h"
#include "printing/tickets/agrupar_itens_impressao.h"
#include "printing/tickets/depto_controle.h"
#include "printing/tickets/linhas_ocupadas.h"
#include "printing/tickets/marcas_producao.h"
#include "printing/tickets/marcacao_impressos.h"
#include "printing/tickets/pdv_por_tipo_venda.h"
#include "printing/tickets/selecao_ticket_producao.h"
#include "printing/tickets/slots_departamento.h"

namespace {

const QString kFiltroDepartamentos = QStringLiteral("DPI_CODIGO > 0 AND VIT_IMPR = 'N' ");

void FiltrarDepartamentos() {
  MD->cdsImpressao.DefinirFiltro(kFiltroDepartamentos);
  MD->cdsImpressao.SetFiltered(true);
}

// The slots in printing order: a slot that holds copies of other departments' items comes after
// those departments' own slots, so that it knows which of their items printed; otherwise slot
// order. In a cycle of control departments the first slot left goes first.
std::vector<int> OrdemDosSlots(const TSlotsDepartamento& vagas, const QHash<int, int>& departamentoDoItem) {
  std::vector<int> pendentes;
  for (int slot = 1; slot <= vagas.Quantidade(); ++slot) pendentes.push_back(slot);
  std::vector<int> ordem;
  QSet<int> tentados;
  const auto pronto = [&](int slot) {
    const int proprio = vagas.Departamento(slot).toInt();
    for (int numero : NumerosDaLista(vagas.Itens(slot))) {
      const int origem = departamentoDoItem.value(numero);
      if (origem != proprio && !tentados.contains(origem)) return false;
    }
    return true;
  };
  while (!pendentes.empty()) {
    auto proximo = std::find_if(pendentes.begin(), pendentes.end(), pronto);
    if (proximo == pendentes.end()) proximo = pendentes.begin();
    ordem.push_back(*proximo);
    tentados.insert(vagas.Departamento(*proximo).toInt());
    pendentes.erase(proximo);
  }
  return ordem;
}

// The slot's item list with only the copies whose own department printed them in this try.
QString ListaDoSlot(const QString& itens, int departamento, const QHash<int, int>& departamentoDoItem,
                    const QSet<int>& impressos) {
  QStringList lista;
  for (int numero : NumerosDaLista(itens)) {
    if (departamentoDoItem.value(numero) == departamento || impressos.contains(numero)) lista << QString::number(numero);
  }
  return lista.join(u',');
}

}  // namespace

void MarcarItensImpressos(bool Venda, const std::function<bool()>& Marcar) {
  TTabelaMemoria& t = MD->cdsImpressao;
  t.DefinirFiltro("VIT_IMPR = 'N' ");
  t.SetFiltered(true);
  GravarLog("Impressao | RecordCount = " + QString::number(t.RecordCount()));
  TMarcacaoImpressos marcacao;
  for (t.First(); !t.Eof(); t.Next()) {
    if (!Marcar()) continue;
    const QString numero = QString::number(ItemImpressao("VIT_NumLancto").AsInteger());
    if (ItemDePreVenda(ItemImpressao("Tipo").AsInteger(), Venda)) {
      marcacao.PreVenda(QString::number(ItemImpressao("PRV_CONTROLE").AsInteger()), numero);
    } else {
      if (RetidoParaProducao(ItemImpressao("VIT_ESPERAPROD").AsString())) continue;
      marcacao.Venda(ItemImpressao("CAI_DATA").AsDateTime().date(), ItemImpressao("VEN_CONTROLE").AsInteger(), numero);
    }
  }
  EncerrarLinhasOcupadas(marcacao.Gravar());
}

ResultadoProducao ImprimirDepto(const QString& NomeTipoVenda, bool Venda, const TEtapasImprimirDepto& Etapas) {
  TTabelaMemoria& t = MD->cdsImpressao;
  const TTabelaDados::EstadoFiltro filtroAnterior = t.SalvarFiltro();
  FiltrarDepartamentos();

  // Items whose group rows a ticket of the rows' own department printed; the items the tickets
  // marked printed themselves; departments whose ticket failed for good, and those that wait.
  QSet<int> impressos;
  QSet<int> marcados;
  QStringList falhas;
  ResultadoProducao resultado;
  QList<int> itensDepartamento;  // every unprinted item with a department, in item order
  if (!t.IsEmpty()) {
    const QString indiceAnterior = t.IndexFieldNames();
    TSlotsDepartamento vagas;
    QHash<int, int> departamentoDoItem;
    t.SetIndexFieldNames("DPI_CODIGO;VIT_NUMLANCTO");
    for (t.First(); !t.Eof(); t.Next()) {
      const QString departamento = QString::number(ItemImpressao("DPI_CODIGO").AsInteger());
      if (vagas.Slot(departamento) == 0) vagas.Acrescentar(departamento);
      departamentoDoItem.insert(ItemImpressao("VIT_NUMLANCTO").AsInteger(), ItemImpressao("DPI_CODIGO").AsInteger());
    }

    const int proprios = vagas.Quantidade();
    for (int k = 1; k <= proprios; ++k) {
      const QString departamento = vagas.Departamento(k);
      t.DefinirFiltro(kFiltroDepartamentos + " AND DPI_CODIGO = " + departamento);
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
    for (t.First(); !t.Eof(); t.Next()) itensDepartamento << ItemImpressao("VIT_NUMLANCTO").AsInteger();
    t.First();
    const int controleImpressao = ItemImpressao("Tipo").AsInteger() == 1 && MD->bCFG_CTRLIMPRUNICOBALCAODELIVERY
                                      ? ItemImpressao("OIM_CONTROLE").AsInteger()
                                      : 0;
    AgruparItensImpressao(MD->bCFG_AGRUPARPRODUTODEPTO);

    for (const int slot : OrdemDosSlots(vagas, departamentoDoItem)) {
      const QString departamento = vagas.Departamento(slot);
      // A control department's copy of an item prints only with the item's own ticket of this try.
      const QString lista = ListaDoSlot(vagas.Itens(slot), departamento.toInt(), departamentoDoItem, impressos);
      if (lista.isEmpty()) continue;
      ResultadoTicketProducao r;
      try {
        r = Etapas.ImprimeItensPorDepto(departamento, lista, controleImpressao, NomeTipoVenda, Venda);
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
      if (r.Aguarda) {
        resultado.Aguardando.push_back({departamento, r.Titulo, r.PortaAguardada});
      } else if (r.Falhou) {
        falhas << departamento;
      }
    }
    t.SetIndexFieldNames(indiceAnterior);
  }

  QList<int> semDepartamento;  // the items the closing pass marks that have no department
  try {
    MarcarItensImpressos(Venda, [&] {
      const int numero = ItemImpressao("VIT_NUMLANCTO").AsInteger();
      if (marcados.contains(numero)) return false;  // its ticket marked it already
      if (ItemImpressao("DPI_CODIGO").AsInteger() <= 0) {
        semDepartamento << numero;
        return true;
      }
      return impressos.contains(numero);
    });
  } catch (const ErroMarcacaoImpressos& erro) {
    t.RestaurarFiltro(filtroAnterior);
    if (!erro.LinhaOcupada()) throw;
    // A row another transaction holds: the pass is tried again with the request.
    RegistrarLinhaOcupada(erro.Mensagem());
    resultado.Aguardando.push_back({QStringLiteral("0"), QString(), QString()});
    resultado.ItensAguardando << semDepartamento;
  } catch (...) {
    t.RestaurarFiltro(filtroAnterior);
    throw;
  }
  t.RestaurarFiltro(filtroAnterior);
  for (int numero : itensDepartamento)
    if (!impressos.contains(numero)) resultado.ItensAguardando << numero;
  std::sort(resultado.ItensAguardando.begin(), resultado.ItensAguardando.end());
  if (!resultado.Aguardando.empty() && !resultado.ItensAguardando.isEmpty()) {
    resultado.Desfecho = DesfechoProducao::Aguardando;
    return resultado;
  }
  // Departments that wait with nothing left to print (a control department whose copies' originals
  // printed): a later try would print nothing of theirs, so they failed.
  for (const DepartamentoAguardando& d : resultado.Aguardando) falhas << d.Departamento;
  // The on-screen line adds its own full stop.
  if (!falhas.isEmpty()) throw Excecao("Produção não impressa nos departamentos " + falhas.join(", "));
  return {};
}
