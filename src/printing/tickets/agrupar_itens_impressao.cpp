/*
 * Builds the ticket groups table from the print items: one group row per item or, with grouping,
 * plain items of one product and level folded into a single row. AgruparItensImpressao walks
 * MD->cdsImpressao in order and, for each item, either calls AdicionarItemAgrupado, which appends
 * a row copied field by field from the current item, or adds the item to the last plain row of its
 * product and level. Both narrow MD->cdsImpressaoObs to the current item before testing its
 * observations.
 */
#include "printing/tickets/agrupar_itens_impressao.h"

#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "data/tabelas/tabelas_impressao.h"
#include "printing/item_impressao.h"

namespace {

// Longest VIT_NUMLANCTOIMPRESSAO list a merge may write: "1001,1002,1003,1004" has 19 characters,
// and adding 1005 would make 24, so item 1005 opens a new plain row.
constexpr int kLarguraLista = 20;

// Shows on cdsImpressaoObs the catalogue observations of an item.
void FiltrarObservacoes(int numero) {
  MD->cdsImpressaoObs.DefinirFiltro("VIT_NUMLANCTO = " + QString::number(numero));
  MD->cdsImpressaoObs.SetFiltered(true);
}

bool Cancelado(const Campo& c) { return c.AsString().toUpper() == u"S"; }

// The current group row is plain: no combination, no composition, not cancelled, no observation of
// any kind.
bool GrupoSimples() {
  const TTabelaMemoria& g = MD->cdsVendaItemAgrupado;
  // Mirrors the item test in AgruparItensImpressao, read from the group row; ObsPersonalizada
  // stands for the catalogue observations of the item that made the row.
  return g.FieldByName("VIT_COMBINADO").AsInteger() <= 0 && g.FieldByName("VIT_COMPOSTO").AsInteger() <= 0 &&
         !Cancelado(g.FieldByName("VIT_CANCELADO")) && EstaVazio(g.FieldByName("VIT_OBSERVACAO").AsString()) &&
         !g.FieldByName("ObsPersonalizada").AsBoolean();
}

// Goes to the last plain row the table shows; false when it shows none.
bool UltimoGrupoSimples() {
  TTabelaMemoria& g = MD->cdsVendaItemAgrupado;
  // Walks backward from the last row; RecNo() == 1 stops the walk at the first row, and an empty
  // view fails at once.
  for (g.Last(); !g.IsEmpty(); g.Prior()) {
    if (GrupoSimples()) return true;
    if (g.RecNo() == 1) break;
  }
  return false;
}

}  // namespace

void AdicionarItemAgrupado() {
  TTabelaMemoria& g = MD->cdsVendaItemAgrupado;
  const int numero = ItemImpressao("VIT_NUMLANCTO").AsInteger();
  FiltrarObservacoes(numero);
  const bool temObservacoes = !MD->cdsImpressaoObs.IsEmpty();
  g.Append();
  for (const DefinicaoCampo& campo : g.Campos()) {
    const QString& nome = campo.nome;
    // ObsPersonalizada, VIT_NUMLANCTOIMPRESSAO and PRV_CONTROLE are tested before TemCampo, so the
    // group row gets them even when MD->cdsImpressao has no field of that name.
    if (nome.compare("ObsPersonalizada", Qt::CaseInsensitive) == 0) {
      g.SetAsBoolean(nome, temObservacoes);
    } else if (nome.compare("VIT_NUMLANCTOIMPRESSAO", Qt::CaseInsensitive) == 0) {
      g.SetAsString(nome, QString::number(numero));
    } else if (nome.compare("PRV_CONTROLE", Qt::CaseInsensitive) == 0) {
      const QString texto = ItemImpressao(nome).AsString();
      // An empty control text leaves the field unset, so it stays null.
      if (!texto.isEmpty()) g.SetAsString(nome, texto);
    } else if (!MD->cdsImpressao.TemCampo(nome)) {
      continue;  // not filled
    } else if (nome.compare("VIT_COMBINADO", Qt::CaseInsensitive) == 0 ||
               nome.compare("VIT_COMPOSTO", Qt::CaseInsensitive) == 0) {
      g.SetAsString(nome, QString::number(ItemImpressao(nome).AsInteger()));
    } else {
      switch (campo.tipo) {
        case TipoCampo::Inteiro:
        case TipoCampo::InteiroPequeno:
          g.SetAsInteger(nome, ItemImpressao(nome).AsInteger());
          break;
        case TipoCampo::Real:
          g.SetAsFloat(nome, ItemImpressao(nome).AsFloat());
          break;
        case TipoCampo::Moeda:
          g.SetAsCurrency(nome, ItemImpressao(nome).AsCurrency());
          break;
        case TipoCampo::Data:
        case TipoCampo::Hora:
          g.SetAsDateTime(nome, ItemImpressao(nome).AsDateTime());
          break;
        case TipoCampo::Texto:
          g.SetAsString(nome, ItemImpressao(nome).AsString());
          break;
        case TipoCampo::Logico:
          g.SetAsBoolean(nome, ItemImpressao(nome).AsBoolean());
          break;
      }
    }
  }
  g.Post();
}

void AgruparItensImpressao(bool bAgrupar) {
  TTabelaMemoria& g = MD->cdsVendaItemAgrupado;
  g.SetFiltered(false);
  g.CreateDataSet(CamposVendaItemAgrupado());
  g.SetIndexFieldNames("PRO_CODIGO;PNI_NIVEL");

  TTabelaMemoria& itens = MD->cdsImpressao;
  for (itens.First(); !itens.Eof(); itens.Next()) {
    if (!bAgrupar) {
      AdicionarItemAgrupado();
      continue;
    }
    const int numero = ItemImpressao("VIT_NUMLANCTO").AsInteger();
    FiltrarObservacoes(numero);
    const bool simples = ItemImpressao("VIT_COMBINADO").AsInteger() <= 0 &&
                         ItemImpressao("VIT_COMPOSTO").AsInteger() <= 0 && !Cancelado(ItemImpressao("VIT_CANCELADO")) &&
                         EstaVazio(ItemImpressao("VIT_Observacao").AsString()) && MD->cdsImpressaoObs.IsEmpty();
    if (!simples) {
      AdicionarItemAgrupado();
      continue;
    }
    const int produto = ItemImpressao("PRO_CODIGO").AsInteger();
    const int nivel = ItemImpressao("PNI_NIVEL").AsInteger();
    // Narrows the group table to this item's product and level, so UltimoGrupoSimples searches
    // only among those rows.
    g.DefinirFiltro(QString("PRO_CODIGO = %1 AND PNI_NIVEL = %2").arg(produto).arg(nivel));
    g.SetFiltered(true);
    // The plain row still open for more items is the last one made.
    const bool achou = UltimoGrupoSimples();
    const QString lista = achou ? g.FieldByName("VIT_NUMLANCTOIMPRESSAO").AsString() : QString();
    const QString novaLista = lista.isEmpty() ? QString::number(numero) : lista + ',' + QString::number(numero);
    // A new row is also made when no plain row exists yet; the filter is dropped first, so the
    // append and the next item see the whole table.
    if (!achou || novaLista.size() > kLarguraLista) {
      g.SetFiltered(false);
      AdicionarItemAgrupado();
      continue;
    }
    g.Edit();
    g.SetAsFloat("VIT_QTDE", g.FieldByName("VIT_QTDE").AsFloat() + ItemImpressao("VIT_QTDE").AsFloat());
    g.SetAsString("VIT_NUMLANCTOIMPRESSAO", novaLista);
    g.Post();
    g.SetFiltered(false);
  }
  // Otherwise the last item's observation filter would stay on MD->cdsImpressaoObs.
  MD->cdsImpressaoObs.SetFiltered(false);
}
