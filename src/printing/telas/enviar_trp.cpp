/*
 * Writes the print request's unprinted items to the production-screen queue table TRP. Executar
 * filters MD->cdsImpressao, takes a pool transaction and calls EnviarItem for each record in
 * VIT_NUMLANCTO order. EnviarItem picks the item's screen list, balanced once per partnered
 * screen, and stops at a row already queued. EnviarParaTela then queues the item row and its
 * observation rows through GravarLinha, which only builds INSERT text in pendentes_ and records
 * its key. GravarLinhasPendentes writes pendentes_ before each new balancing decision and at the
 * end, then GravarInicioProducao stamps table items and the transaction commits. seqAux_, venda_
 * and the group trackers are per-item state that must be set before a row is built.
 */
#include "printing/telas/enviar_trp.h"

#include <QDateTime>
#include <QStringList>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "data/banco/data_sql.h"
#include "data/banco/texto_sql.h"
#include "data/funcoes/funcoes_log.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/janelas.h"
#include "data/modulo/md.h"
#include "platform/regional.h"
#include "printing/ajuste_configuracao.h"
#include "printing/descricao_composicao_producao.h"
#include "printing/hora_impressao.h"
#include "printing/item_impressao.h"
#include "printing/leiaute_configuracao.h"
#include "printing/listas_in_sql.h"
#include "printing/memoria_requisicao.h"
#include "printing/observacoes_item.h"
#include "printing/telas/balanceamento_trp.h"
#include "printing/telas/lista_trp.h"
#include "printing/telas/registros_trp.h"

namespace {

// Widths of the queue's text columns.
constexpr int kLarguraDescricao = 130;
constexpr int kLarguraUnidade = 3;
constexpr int kLarguraInformacao = 80;
// Characters of the rows sent in one block (the server takes statements of up to 64 KB).
constexpr qsizetype kTamanhoBloco = 30000;

// A queue statement the database refused (already in the main log with its error).
class LinhaRecusada : public std::runtime_error {
 public:
  // Thrown by GravarLinhaSozinha and caught by Executar's catch-all, which rolls back and swallows
  // it, so it never leaves EnviarTRP.
  LinhaRecusada() : std::runtime_error("linha recusada pela fila de produção") {}
};

// The values of the item's sale, by its kind.
struct ValoresVenda {
  // Stays 0 for any Tipo other than 1, 3 or 4, and the row's TRP_TIPOVENDA is then 0.
  int tipoVenda = 0;
  int controle = 0;
  int ctrlVenda = 0;
  int ctrlVenda2 = 0;
  // Set only for Tipo 1, where it is PRV_CONTROLE (0 when the sale has no pre-sale).
  int senha = 0;
  QString informacao;
};

// Reads the current cdsImpressao record. Example: Tipo 1 with PRV_CONTROLE 0 and VBA_CTRLALEAT 57
// gives ctrlVenda 57 and senha 0. With PRV_CONTROLE 12 it gives ctrlVenda 12 and senha 12.
ValoresVenda LerValoresVenda() {
  ValoresVenda v;
  v.controle = ItemImpressao("VEN_CONTROLE").AsInteger();
  switch (ItemImpressao("Tipo").AsInteger()) {
    case 1: {
      v.tipoVenda = 1;
      const int preVenda = ItemImpressao("PRV_CONTROLE").AsInteger();
      v.ctrlVenda = preVenda > 0 ? preVenda : ItemImpressao("VBA_CTRLALEAT").AsInteger();
      v.senha = preVenda;
      v.informacao = ItemImpressao("VEN_INFADICIONAL").AsString();
      break;
    }
    case 3:
      v.tipoVenda = 3;
      v.ctrlVenda = ItemImpressao("VME_CONTROLE").AsInteger();
      v.ctrlVenda2 = ItemImpressao("MES_CODIGO").AsInteger();
      break;
    case 4: {
      v.tipoVenda = 4;
      v.ctrlVenda = ItemImpressao("VCA_CONTROLE").AsInteger();
      v.ctrlVenda2 = ItemImpressao("CAR_CODIGO").AsInteger();
      const QString informacao = ItemImpressao("VEN_INFADICIONAL").AsString();
      if (!EstaVazio(informacao)) {
        // Only non-empty information gets the CFG_CARINFLEGENDA prefix; otherwise informacao stays
        // empty.
        v.informacao = ValorConfiguracao("CFG_CARINFLEGENDA") + ' ' + informacao;
      }
      break;
    }
    default:
      break;
  }
  return v;
}

// Builds the row description from the product name, its level and a composite prefix. Example:
// "PIZZA", level "GRANDE", composite type "s" (toUpper accepts lower case), no COP_CODIGO: the
// result is "SEM PIZZA/GRANDE". When COP_CODIGO is above 0, the DescricaoComposicaoProducao text
// replaces the letter prefix.
QString DescricaoItem() {
  QString descricao = ItemImpressao("PRO_DESCRICAO").AsString().trimmed();
  const QString nivel = ItemImpressao("PNI_DESCRICAO").AsString();
  if (!EstaVazio(nivel)) descricao += '/' + nivel;
  if (ItemImpressao("VIT_COMPOSTO").AsInteger() > 0) {
    const int operacao = ItemImpressao("COP_CODIGO").AsInteger();
    if (operacao > 0) {
      descricao = DescricaoComposicaoProducao(operacao) + ' ' + descricao;
    } else {
      const QString tipo = ItemImpressao("VIT_COMPOSTOTIPO").AsString().toUpper();
      if (tipo == u"C") descricao = "COM " + descricao;
      else if (tipo == u"S") descricao = "SEM " + descricao;
      else if (tipo == u"E") descricao = "EXTRA " + descricao;
      else if (tipo == u"M") descricao = "MENOS " + descricao;
    }
  }
  // The cut comes after the prefix is added, so a long prefix pushes the end of the product name
  // out. The 130-character column limit in GravarLinha never binds for item rows.
  return descricao.left(40);
}

// One object per EnviarTRP call, so balancing decisions, duplicate keys, pending rows and stamps
// last exactly one request.
class EnvioTRP {
 public:
  void Executar();

 private:
  enum class TipoLinha { Item, ObservacaoDigitada, ObservacaoCadastro };

  void EnviarItem();
  void EnviarParaTela(const QString& tela, const QString& descricao);
  void NumerarLinha();
  void GravarLinha(TipoLinha tipo, const QString& tela, const QString& descricao);
  void MarcarInicioProducao();
  void GravarInicioProducao();
  void GravarLinhasPendentes();
  void GravarLinhaSozinha(const QString& sql, const QString& tela, int item);
  // Pool slot plus 10, the same offset MontarListaTRP and TRegistrosTRP add to the Transacao they
  // receive. So those calls get slot_ and direct MD calls get Selecao().
  quint8 Selecao() const { return static_cast<quint8>(slot_ + 10); }

  // When true, every row also carries VIT_TIPOVENDASITE.
  bool comSite_ = false;
  // Taken once, so every row's TRP_HRPRODUCAOINI and every item stamp show the same time.
  QDateTime inicio_;
  // 0 means no slot is held; the catch block relies on this to decide whether to roll back.
  int slot_ = 0;
  // The screen the balancing chose for each screen with partners, decided once per request.
  std::map<int, int> balanceadas_;
  // Group numbers of the previous row's item, which NumerarLinha compares with the current item's.
  int combinadoAnterior_ = 0;
  int compostoAnterior_ = 0;
  // TRP_SEQAUX of the row being built; it is also part of the duplicate key.
  qint16 seqAux_ = 0;
  // The current item's sale values; GravarLinha, MarcarInicioProducao and the duplicate test read
  // it.
  ValoresVenda venda_;
  TRegistrosTRP registros_;
  // The rows made and not yet sent, each with its screen and item.
  struct LinhaPendente {
    QString sql;
    QString tela;
    int item = 0;
  };
  // Emptied only by GravarLinhasPendentes after every block went through.
  std::vector<LinhaPendente> pendentes_;
  // The table items whose rows get the request's production start, by sale (quoted cash date, control).
  std::map<std::pair<QString, int>, QStringList> inicioProducao_;
};

void EnvioTRP::Executar() {
  GravaLogAux("EnviarTRP");
  try {
    comSite_ = ConfiguracaoChaveValor();
    GravaLogAux("Analisou ConfigGeral");
    inicio_ = AgoraImpressao();
    GravaLogAux("PRV_CONTROLE = " + ItemImpressao("PRV_CONTROLE").AsString());
    const QString trpPdv = ValorConfiguracao("CFG_TRPPDV");
    GravaLogAux("CFG_TRPPDV = " + trpPdv);

    TTabelaMemoria& itens = MD->cdsImpressao;
    // The filter is cleared first so that the first count logged covers all records.
    itens.SetFiltered(false);
    GravaLogAux("MD.cdsImpressao.recordCount = " + QString::number(itens.RecordCount()));
    const bool semTela = trpPdv == u"S";
    // With CFG_TRPPDV "S" the filter keeps items without a screen, because their list comes from
    // RELTRPPDV.
    itens.DefinirFiltro(semTela ? QStringLiteral("VIT_IMPR = 'N' ") : QStringLiteral("TRP_CODIGO > 0 AND VIT_IMPR = 'N' "));
    itens.SetFiltered(true);
    GravaLogAux("Filter = " + itens.Filter());
    GravaLogAux("MD.cdsImpressao.recordCount = " + QString::number(itens.RecordCount()));

    // Any failure before this line leaves slot_ at 0, so the catch block skips the rollback.
    slot_ = MD->CriarTransacao();
    GravaLogAux("Criou Trans");
    MD->IniciarTransacao(Selecao());
    GravaLogAux("Iniciou Trans");

    if (!itens.IsEmpty()) {
      // Ordering by VIT_NUMLANCTO keeps the items of a combined or composite group next to each
      // other, which the numbering in NumerarLinha depends on.
      itens.SetIndexFieldNames("VIT_NUMLANCTO");
      combinadoAnterior_ = 0;
      compostoAnterior_ = 0;
      for (itens.First(); !itens.Eof(); itens.Next()) EnviarItem();
    }

    // Rows go first, then stamps, then the commit. A refused row raises here and skips both.
    GravarLinhasPendentes();
    GravarInicioProducao();
    MD->ConfirmarTransacao(Selecao());
    GravaLogAux("confirmou");
    // slot_ is zeroed before the release, so a release that throws does not make the catch block
    // cancel an already committed transaction.
    MD->LiberarTransacao(std::exchange(slot_, 0));
    GravaLogAux("liberou");
  } catch (...) {
    // The rows are undone and the slot goes back on every path, also when the rollback fails
    // (the server went away); only that failure leaves, for the caller's EP007.
    std::exception_ptr falhaDesfazer;
    // Failures after the commit find slot_ at 0 and only log.
    if (slot_ > 0) {
      try {
        MD->CancelarTransacao(Selecao());
      } catch (...) {
        falhaDesfazer = std::current_exception();
      }
      // The slot is released even when the cancel failed.
      MD->LiberarTransacao(std::exchange(slot_, 0));
    }
    GravaLogAux("exception");
    // Any other failure, including LinhaRecusada, is swallowed here after the log line.
    if (falhaDesfazer) std::rethrow_exception(falhaDesfazer);
  }
  GravaLogAux("EnviarTRP - fim");
}

void EnvioTRP::EnviarItem() {
  const int tela = ItemImpressao("TRP_CODIGO").AsInteger();
  const int produto = ItemImpressao("PRO_CODIGO").AsInteger();
  const QString trpPdv = ValorConfiguracao("CFG_TRPPDV");
  GravaLogAux("Item = " + QString::number(produto));
  GravaLogAux("TRP = " + QString::number(tela));
  GravaLogAux("CFG_TRPPDV = " + trpPdv);
  // Matches the filter: without CFG_TRPPDV "S" a screen below 1 is skipped. With "S" the screen
  // may be 0, and MontarListaTRP then lists no screen of its own.
  if (tela < 1 && trpPdv != u"S") return;

  const int site = ItemImpressao("VIT_TIPOVENDASITE").AsInteger();
  QStringList lista;
  if (PossuiBalanceamentoTRP(tela, slot_)) {
    GravaLogAux("TRPTrabBalaCarga");
    auto decisao = balanceadas_.find(tela);
    if (decisao == balanceadas_.end()) {
      GravarLinhasPendentes();  // the screens' loads count the rows this request has made so far
      // Decided once per screen. Example: if screen 5 with partner 7 yields 7 for the first item,
      // every later item of screen 5 in this request goes to 7.
      decisao = balanceadas_.emplace(tela, BalancearTRP(tela, slot_)).first;
    }
    // The chosen screen may be the item's own screen when balancing keeps it.
    MontarListaTRP(lista, decisao->second, produto, site, slot_);
  } else {
    MontarListaTRP(lista, tela, produto, site, slot_);
  }

  QString entradas;
  for (const QString& entrada : lista) entradas += entrada + "\r\n";
  GravaLogAux("Montou lista = " + entradas);
  venda_ = LerValoresVenda();
  GravaLogAux("Depois do case de variaveis");
  // An empty list queues nothing and leaves seqAux_ and the group trackers untouched.
  if (lista.isEmpty()) return;

  for (int i = 0; i < lista.size(); ++i) {
    GravaLogAux("slControles = " + QString::number(i));
    // Called once per screen. A group item advances the number at each further screen, while a
    // plain item restarts at 1 at every screen.
    NumerarLinha();
    venda_ = LerValoresVenda();
    GravaLogAux("depois segundo case de variaveis");
    const QString descricao = DescricaoItem();
    GravaLogAux("depois de montar a descrição");
    // The key includes seqAux_, so a reprint is caught only when the numbering repeats the earlier
    // one.
    if (registros_.ExisteRegistroTRP(lista[i], DataTextoSQL(ItemImpressao("CAI_DATA").AsDateTime()), venda_.controle,
                                     {seqAux_, venda_.tipoVenda, venda_.ctrlVenda, produto,
                                      ItemImpressao("VIT_NumLancto").AsInteger()},
                                     slot_)) {
      return;  // already queued: no further screen and no observation row for this item
    }
    GravaLogAux("depois de evrificar se existe no trp");
    EnviarParaTela(lista[i], descricao);
  }
}

// Row numbers: a plain item starts at 1 at every screen; the rows of a combined or composite group
// (consecutive items with the same group numbers) are numbered on across items and screens.
void EnvioTRP::NumerarLinha() {
  const int combinado = ItemImpressao("VIT_COMBINADO").AsInteger();
  const int composto = ItemImpressao("VIT_COMPOSTO").AsInteger();
  // Example: items A and B both in combined group 3, not composite. A's first screen differs from
  // the stored 0 and gets 1, A's second screen gets 2, and B's first screen gets 3.
  if (combinado == combinadoAnterior_ && composto == compostoAnterior_) {
    if (combinadoAnterior_ > 0 || compostoAnterior_ > 0) ++seqAux_;
  } else {
    if (combinado != combinadoAnterior_) {
      combinadoAnterior_ = combinado;
      seqAux_ = 1;
    }
    if (composto != compostoAnterior_) {
      compostoAnterior_ = composto;
      seqAux_ = 1;
    }
  }
  // A plain item always gets 1, even right after a group.
  if (combinado == 0 && composto == 0) seqAux_ = 1;
}

// The item row comes first, then the typed observation, then each catalogue observation, each
// advancing seqAux_ so that a group's next row continues after them. Table sales (Tipo 3) mark the
// item for the production-start stamp after each row; repeats are dropped.
void EnvioTRP::EnviarParaTela(const QString& tela, const QString& descricao) {
  GravarLinha(TipoLinha::Item, tela, descricao);
  GravaLogAux("inseriu");
  if (ItemImpressao("Tipo").AsInteger() == 3) {
    MarcarInicioProducao();
    GravaLogAux("depois update hr prod");
  }

  const QString observacao = ItemImpressao("VIT_Observacao").AsString();
  if (!EstaVazio(observacao)) {
    ++seqAux_;
    // The observation is trimmed and cut to 120 characters before the "* " prefix, so this row can
    // reach 122 characters.
    GravarLinha(TipoLinha::ObservacaoDigitada, tela, "* " + observacao.trimmed().left(120));
    GravaLogAux("inseriu observação");
    if (ItemImpressao("Tipo").AsInteger() == 3) {
      MarcarInicioProducao();
      GravaLogAux("depois de atualizar hr prod 2");
    }
  }

  const QStringList cadastradas = ObservacoesDoItem(ItemImpressao("VIT_NumLancto").AsInteger());
  if (cadastradas.isEmpty()) return;
  GravaLogAux("cds observaçoes");
  for (const QString& texto : cadastradas) {
    ++seqAux_;
    // Here the cut comes after the prefix, so the row keeps at most 120 characters.
    GravarLinha(TipoLinha::ObservacaoCadastro, tela, ("* " + texto).left(120));
    GravaLogAux("inseriu observação 2");
    if (ItemImpressao("Tipo").AsInteger() == 3) {
      MarcarInicioProducao();
      GravaLogAux("depois hr prod 3");
    }
  }
}

// Builds one INSERT for pendentes_ and records its key at once. Observation rows carry product 0,
// quantity 0 and an empty unit, and put the sale information in TRP_OBSGERAL instead of
// TRP_INFADICIONAL.
void EnvioTRP::GravarLinha(TipoLinha tipo, const QString& tela, const QString& descricao) {
  const bool item = tipo == TipoLinha::Item;
  const int composto = ItemImpressao("VIT_COMPOSTO").AsInteger();
  // A composite item gets an empty TRP_COMBINADO; any other item gets "S" or "N" from
  // VIT_COMBINADO.
  const QString combinado = composto > 0 ? QString()
                            : ItemImpressao("VIT_COMBINADO").AsInteger() != 0 ? QStringLiteral("S")
                                                                               : QStringLiteral("N");
  const int qtdCombinacao = ItemImpressao("VIT_QTDCOMBINACAO").AsInteger();
  const int site = ItemImpressao("VIT_TIPOVENDASITE").AsInteger();
  const auto agora = AgoraImpressao();

  QStringList colunas{"LOJ_CODIGO", "TRP_CODIGO", "TRP_SEQ", "TRP_SEQAUX", "CAI_DATA", "VEN_CONTROLE",
                      "TRP_TIPOVENDA", "TRP_CTRLVENDA", "TRP_CTRLVENDA2", "TRP_CODPRODUTO", "TRP_DESCRICAO",
                      "TRP_QTDE", "TRP_UNIDADE", "TRP_SITUACAO", "TRP_HORA", "TRP_COMBINADO", "TRP_SENHA",
                      item ? "TRP_INFADICIONAL" : "TRP_OBSGERAL", "PDV_CODIGO", "TRP_VIAGEM", "VIT_NUMLANCTO",
                      "TRP_OBSDIGITADA"};
  // TRP_SEQ comes from the server's GEN_TRPAUXCONT generator at each insert. The quantity has its
  // comma replaced by a dot for the SQL literal, so "1,5" becomes 1.5. The terminal for a site is
  // asked once per request.
  QStringList valores{
      QString::number(MD->iLOJ_CODIGO),
      tela,
      "(SELECT GEN_ID(GEN_TRPAUXCONT,1) FROM RDB$DATABASE)",
      QString::number(seqAux_),
      DataTextoSQL(ItemImpressao("CAI_DATA").AsDateTime()),
      QString::number(venda_.controle),
      QString::number(venda_.tipoVenda),
      QString::number(venda_.ctrlVenda),
      QString::number(venda_.ctrlVenda2),
      item ? QString::number(ItemImpressao("PRO_CODIGO").AsInteger()) : QStringLiteral("0"),
      TextoSQL(descricao.left(kLarguraDescricao)),
      item ? SubstituirTexto(ItemImpressao("VIT_QTDE").AsString(), ",", ".") : QStringLiteral("0"),
      TextoSQL(item ? ItemImpressao("PRO_UNIDADE").AsString().left(kLarguraUnidade) : QString()),
      TextoSQL("A"),
      TextoSQL(FormatarDataHora(ConfiguracaoRegional().FormatoHoraLonga, agora)),
      TextoSQL(combinado),
      QString::number(venda_.senha),
      TextoSQL(venda_.informacao.left(kLarguraInformacao)),
      QString::number(UmaVezPorRequisicao("RetornaPdvPorTipoVendaSite " + QString::number(site),
                                          [site] { return MD->RetornaPdvPorTipoVendaSite(site); })),
      "NULL",
      QString::number(ItemImpressao("VIT_NumLancto").AsInteger()),
      TextoSQL(tipo == TipoLinha::ObservacaoDigitada ? "S" : "N")};
  // Only item rows carry TRP_COMPOSTO.
  if (item) {
    colunas << "TRP_COMPOSTO";
    valores << TextoSQL(composto > 0 ? "S" : "N");
  }
  colunas << "TRP_HRPRODUCAOINI" << "TRP_QTDCOMBINACAO";
  valores << TextoSQL(FormatarDataHora("hh:nn:ss", inicio_))
          << (qtdCombinacao > 0 ? QString::number(qtdCombinacao) : QStringLiteral("NULL"));
  if (comSite_) {
    colunas << "VIT_TIPOVENDASITE";
    valores << QString::number(site);
  }
  pendentes_.push_back({"INSERT INTO TRP (" + colunas.join(", ") + ") VALUES (" + valores.join(", ") + ")", tela,
                        ItemImpressao("VIT_NumLancto").AsInteger()});
  // Registrar updates only a screen and sale already read by a duplicate test.
  registros_.Registrar(tela, DataTextoSQL(ItemImpressao("CAI_DATA").AsDateTime()), venda_.controle,
                       {seqAux_, venda_.tipoVenda, venda_.ctrlVenda, item ? ItemImpressao("PRO_CODIGO").AsInteger() : 0,
                        ItemImpressao("VIT_NumLancto").AsInteger()});
}

// A table item that got a row is stamped with the request's production start; the stamps are
// written together before the commit, each refused one logged and passed over.
void EnvioTRP::MarcarInicioProducao() {
  // The key is the quoted cash date and the sale control. An item with several rows or screens is
  // listed once.
  QStringList& itens = inicioProducao_[{DataTextoSQL(ItemImpressao("CAI_DATA").AsDateTime()), venda_.controle}];
  const QString numero = QString::number(ItemImpressao("VIT_NumLancto").AsInteger());
  if (!itens.contains(numero)) itens << numero;
}

void EnvioTRP::GravarInicioProducao() {
  for (const auto& [venda, itens] : inicioProducao_) {
    // ListasInSQL splits the item numbers into IN lists, giving one UPDATE per list and sale.
    for (const QString& lista : ListasInSQL(itens)) {
      const QString sql = "UPDATE VENDAITEM SET VIT_HRPRODUCAOINI = " +
                          TextoSQL(FormatarDataHora("hh:nn:ss", inicio_)) + " WHERE LOJ_CODIGO = 1 AND CAI_DATA = " +
                          venda.first + " AND VEN_CONTROLE = " + QString::number(venda.second) +
                          " AND VIT_NUMLANCTO IN (" + lista + ")";
      // A refused stamp (a point of sale holding the sale's rows, say) leaves the items without
      // their production start; their rows stay in the queue, so that the order reaches the screens.
      if (MD->ExecutarSQL(sql, 0, Selecao()) == kSqlConcluido) continue;
      GravarLog("EnviarTRP - O início de produção dos itens " + lista +
                " foi recusado; as linhas da fila de produção foram mantidas.");
    }
  }
}

// The rows made so far go to the database together, in blocks of statements. A block the database
// refuses changed nothing; its rows are sent again one by one, so that the refused row is named.
void EnvioTRP::GravarLinhasPendentes() {
  // Groups consecutive statements while their total length stays strictly below kTamanhoBloco.
  // Example: three statements of 12000 characters make a block of two (24000), and the third goes
  // alone, since adding it would give 36000. A lone statement, even one over the limit, skips
  // EXECUTE BLOCK and goes straight to GravarLinhaSozinha.
  for (std::size_t inicio = 0; inicio < pendentes_.size();) {
    std::size_t fim = inicio + 1;
    qsizetype tamanho = pendentes_[inicio].sql.size();
    while (fim < pendentes_.size() && tamanho + pendentes_[fim].sql.size() < kTamanhoBloco) {
      tamanho += pendentes_[fim++].sql.size();
    }
    bool gravado = false;
    if (fim - inicio > 1) {
      QString bloco = QStringLiteral("EXECUTE BLOCK AS BEGIN\n");
      for (std::size_t i = inicio; i < fim; ++i) bloco += pendentes_[i].sql + ";\n";
      gravado = MD->ExecutarSQL(bloco + "END", 0, Selecao()) == kSqlConcluido;
    }
    // This loop runs when the block was refused or there was a single statement. The first refused
    // statement raises, so the rest are not tried and pendentes_ is not cleared.
    for (std::size_t i = inicio; i < fim && !gravado; ++i) {
      GravarLinhaSozinha(pendentes_[i].sql, pendentes_[i].tela, pendentes_[i].item);
    }
    inicio = fim;
  }
  pendentes_.clear();
}

// A statement the database refuses ends the request's queue writing like any other failure: its
// rows are rolled back, so the screens never show part of an order.
void EnvioTRP::GravarLinhaSozinha(const QString& sql, const QString& tela, int item) {
  if (MD->ExecutarSQL(sql, 0, Selecao()) == kSqlConcluido) return;
  GravarLog("EnviarTRP - A fila de produção recusou a linha da tela " + tela + " do item " + QString::number(item) +
            "; as linhas da requisição foram desfeitas.");
  GravaLogMemo("Fila de produção: a linha da tela " + tela + " do item " + QString::number(item) +
               " foi recusada; os itens da requisição não foram enviados às telas de produção.");
  throw LinhaRecusada();
}

}  // namespace

// A fresh EnvioTRP per call, so no state carries over between requests.
void EnviarTRP() { EnvioTRP().Executar(); }
