#pragma once
// Writing a department's production tickets to its printer port: the header, the item lines of
// each row, the separators between combinations and compositions, and the tail with the closing
// line, beeps, paper feed and cut. A department in per-item mode gets one ticket per item with its
// dependent rows.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <vector>

#include "data/funcoes/funcoes_texto.h"
#include "platform/arquivo_porta.h"
#include "printing/impressoras/cabecalho_rodape.h"
#include "printing/tickets/cabecalho_producao.h"
#include "printing/tickets/impressora_departamento.h"
#include "printing/tickets/linha_grupo_producao.h"
#include "printing/tickets/linhas_item_producao.h"
#include "printing/tickets/marcacao_impressos.h"

// The ticket header: title, port, current line, printer, closing line (out), waiter, waiter section,
// print control number, sale flag, kiosk mark, the header's settings.
using CabecalhoProducao = std::function<void(const QString& Titulo, ArquivoPorta& F, int& Linha, const tImpressora& Imp,
                                             QString& Fechamento, int Garcom, bool SecaoGarcom, int ControleImpressao,
                                             bool Venda, bool Totem, const TAjustesCabecalhoProducao& Ajustes)>;

// What the tickets of one department slot came to.
struct ResultadoTicketProducao {
  bool Falhou = false;           // a ticket of the slot was not printed
  // The failure can pass (the port did not open or stopped taking bytes, the claim met a row
  // another transaction holds): the slot's department waits for the next try.
  bool Aguarda = false;
  QString PortaAguardada;        // the port it waits for; empty when it waits for a held row
  QString Titulo;                // the department's DPI_DESCRICAO, when it was read
  QList<int> ItensImpressos;     // the items of the printed tickets' rows, in printing order
  QSet<int> ItensMarcados;       // the items the printed tickets marked printed in the database
};

// The ticket's settings, all read before its port is opened: a configuration refresh while the
// ticket waits on its printer changes none of its lines.
struct TAjustesCupomProducao {
  bool Espera = false;            // CFG_ENVIITEMESPEPROD "S"
  bool LinhaComposicao = false;   // CFG_COMPIMPRLINHAPRODUCAO "S": dashes between compositions and plain items
  bool LinhaCombinacao = false;   // bCFG_COMBIMPLINHADPI: a dash line, not a blank one, around combinations
  bool RodapeLoja = false;        // sCFG_RODAPEPRODUCAO "S": a non-thermal printer ends with the store header
  TDadosLoja Loja;                // what that store header prints
  bool ImprimirQuantidade = false;  // gb_CFGVOIMPRIMIRQTDEPRODUCAO
  bool Agrupar = false;           // bCFG_AGRUPARPRODUTODEPTO
  QString MascaraQtde = MascaraQuantidade();  // the quantity mask of fractional quantities, read with the rest
  TAjustesCabecalhoProducao Cabecalho;  // the header's settings (bCFG_MESPOSICAOCLI for the lines too)
};

class TCupomProducao {
 public:
  struct Etapas {
    CabecalhoProducao Cabecalho;
    std::function<QString(int)> DescricaoComposicao;  // COP_CODIGO -> its production text
    std::function<QStringList(int)> Observacoes;      // item number -> its catalogue observations
    // The marks of the ticket about to print the rows [Inicio, Fim), claimed once its port is open
    // (marcacao_impressos.h), outside the data-module lock; raises when they cannot be claimed.
    // None: nothing is claimed.
    std::function<TReservaImpressos(std::size_t Inicio, std::size_t Fim)> Reservar;
  };

  TCupomProducao(const TImpressoraDepartamento& Impressora, const TAjustesCupomProducao& Ajustes, Etapas etapas);

  // Prints the rows (the slot's selection, in order, not empty): one ticket, or in per-item mode one
  // per item with its dependent rows. Each ticket is composed whole first, under the data-module
  // lock (its look-ups, observations and composition texts read then); an error there is ER008 (its
  // lines written, nothing sent) and a failure that does not pass. The composed ticket is then sent
  // (envio_ticket_producao.h): its port opened, its marks claimed (Etapas::Reservar), its bytes
  // written and its marks committed, outside the lock; they go into ItensMarcados. A ticket that
  // did not print gives its claim back and ends the slot's printing: a port that did not open or
  // stopped taking bytes, or a claim that met a held row, leave the slot waiting (Aguarda); a claim
  // the server refused is EP008 and does not pass. Tickets printed before a failure stay in
  // ItensImpressos and keep their marks.
  ResultadoTicketProducao Imprimir(const std::vector<TLinhaGrupoProducao>& Linhas, int ControleImpressao, bool Venda,
                                   bool Totem);

  // Where each ticket of the rows ends (the index after its last row): in per-item mode after each
  // item with its dependent rows, otherwise once, after the last row.
  std::vector<std::size_t> FinsDosCupons(const std::vector<TLinhaGrupoProducao>& Linhas) const;

 private:
  void Linha(const QString& texto);       // on the next line
  void NaLinhaAtual(const QString& texto);  // continues the current line
  void LinhaTracos();
  // Step after a row: split mark, combination separator, per-item ticket end, composition dashes.
  // True when the ticket ends here.
  bool FecharLinha(const TLinhaGrupoProducao& proxima, bool esgotada);
  void FinalizarCupomProducao();
  // Composes the ticket that begins at row `atual` into the memory port and advances `atual` past
  // its last row.
  void Compor(const std::vector<TLinhaGrupoProducao>& Linhas, std::size_t& atual, TLinhasItemProducao& linhasItem,
              const QSet<int>& principais, int ControleImpressao, bool Venda, bool Totem);

  const TImpressoraDepartamento& impressora_;
  TAjustesCupomProducao ajustes_;
  Etapas etapas_;
  ArquivoPorta porta_;
  int linhaAtual_ = 0;
  QString fechamento_;
  int combinacaoAnterior_ = 0;
  int ultimoItem_ = 0;
  int principalGrupo_ = 0;
  bool marcaDesmembrar_ = false;
};
