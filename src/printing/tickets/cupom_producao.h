#pragma once
// Writing a department's production tickets to its printer port: the header, the item lines of
// each row, the separators between combinations and compositions, and the tail with the closing
// line, beeps, paper feed and cut. A department in per-item mode gets one ticket per item with its
// dependent rows.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "data/funcoes/funcoes_texto.h"
#include "platform/arquivo_porta.h"
#include "printing/impressoras/cabecalho_rodape.h"
#include "printing/tickets/cabecalho_producao.h"
#include "printing/tickets/impressora_departamento.h"
#include "printing/tickets/linha_grupo_producao.h"
#include "printing/tickets/linhas_item_producao.h"

// The ticket header: title, port, current line, printer, closing line (out), waiter, waiter section,
// print control number, sale flag, kiosk mark, the header's settings.
using CabecalhoProducao = std::function<void(const QString& Titulo, ArquivoPorta& F, int& Linha, const tImpressora& Imp,
                                             QString& Fechamento, int Garcom, bool SecaoGarcom, int ControleImpressao,
                                             bool Venda, bool Totem, const TAjustesCabecalhoProducao& Ajustes)>;

// What the tickets of one department slot came to.
struct ResultadoTicketProducao {
  bool Falhou = false;           // a ticket of the slot was not printed
  QList<int> ItensImpressos;     // the items of the printed tickets' rows, in printing order
  QSet<int> ItensMarcados;       // the items the printed single ticket marked printed in the database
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
  };

  TCupomProducao(const TImpressoraDepartamento& Impressora, const TAjustesCupomProducao& Ajustes, Etapas etapas);

  // Prints the rows (the slot's selection, in order, not empty). A port that does not open (after
  // AbrirImpressao's tries and lines) ends the printing. An error while a ticket is written is
  // ER008: its main-log and on-screen lines, the port closed, no tail, and the slot's remaining
  // tickets are not printed. Tickets printed before a failure stay in ItensImpressos.
  ResultadoTicketProducao Imprimir(const std::vector<TLinhaGrupoProducao>& Linhas, int ControleImpressao, bool Venda,
                                   bool Totem);

 private:
  void Linha(const QString& texto);       // on the next line
  void NaLinhaAtual(const QString& texto);  // continues the current line
  void LinhaTracos();
  // Step after a row: split mark, combination separator, per-item ticket end, composition dashes.
  // True when the ticket ends here.
  bool FecharLinha(const TLinhaGrupoProducao& proxima, bool esgotada);
  void FinalizarCupomProducao();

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
