/*
 * Finds the one open card sale of a card on a cash date, opens it in a fresh card data module and
 * prints its pre-bill through ImprimirConferencia. A guard object keeps the card module that was
 * in use and closes the sale on every exit, throwing or not. The public entry turns any
 * std::exception into a failure record and false.
 */
#include "printing/conferencias/conferencia_cartao.h"

#include <memory>

#include "data/excecao.h"
#include "data/modulo/md.h"
#include "data/modulo/md_cartao.h"
#include "platform/conversao_inteiro.h"
#include "platform/regional.h"
#include "printing/conferencias/conferencia.h"
#include "printing/data_caixa.h"
#include "printing/conferencias/falha_conferencia.h"
#include "printing/conferencias/vendas_cartao.h"

namespace {

// The sale tables closed and the previous card data module back in place on every path.
class VendaCartaoAberta {
 public:
  // Remembers the card module in use so the destructor can put it back.
  VendaCartaoAberta() : anterior_(mdCartao) {}
  // Closes the sale and restores mdCartao in the body, which runs before modulo_ is destroyed, so
  // the global never points at a freed module.
  ~VendaCartaoAberta() {
    MD->FecharVenda();
    mdCartao = anterior_;
  }
  VendaCartaoAberta(const VendaCartaoAberta&) = delete;
  VendaCartaoAberta& operator=(const VendaCartaoAberta&) = delete;

  TmdCartao& NovoModulo() {
    modulo_ = std::make_unique<TmdCartao>();
    mdCartao = modulo_.get();
    return *modulo_;
  }

 private:
  TmdCartao* anterior_;
  std::unique_ptr<TmdCartao> modulo_;
};

bool ConferenciaDoCartao(const QString& Data, const QString& Cartao, qint16 PDV) {
  VendaCartaoAberta venda;
  MD->CarregarDadosPDV(PDV);
  const QDateTime data = DataCaixa(Data);
  const int cartao = static_cast<int>(TextoParaInteiro(Cartao, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  QString lista;
  ObterVendasCartao(cartao, true, lista, data);
  const QString dia = FormatarDataHora(QStringLiteral("dd/mm/yyyy"), data);
  // ObterVendasCartao leaves the open sales as text: empty means none, a comma means several, and
  // only a single number goes on to be opened.
  if (lista.isEmpty()) throw Excecao("Nenhuma venda de cartão aberta para o cartão " + Cartao + " em " + dia);
  if (lista.contains(u',')) {
    throw Excecao("Mais de uma venda de cartão aberta para o cartão " + Cartao + " em " + dia + ": " + lista);
  }
  const int controle = static_cast<int>(TextoParaInteiro(lista));
  venda.NovoModulo().AbrirVendaCartao(1, data, controle);
  // The old item filter is cleared so that FiltrarItensNaoCancelados starts from all the sale's
  // items.
  MD->cdsVendaItem.SetFiltered(false);
  MD->FiltrarItensNaoCancelados();
  // 0 people prints no per-person line; true prints the title lines.
  return ImprimirConferencia(0, true);
}

}  // namespace

// The fourth argument is ignored.
bool ImprimirConferenciaCartao(const QString& Data, const QString& Cartao, qint16 PDV, qint16) {
  try {
    return ConferenciaDoCartao(Data, Cartao, PDV);
  } catch (const std::exception& erro) {
    GravarFalhaConferencia(QStringLiteral("ImprimirConferenciaCartao"), MensagemDoErro(erro));
    return false;
  }
}
