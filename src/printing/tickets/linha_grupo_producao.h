#pragma once
// The values of one ticket group row (a row of cdsVendaItemAgrupado) that a production ticket
// prints and marks.
#include <QDate>
#include <QString>

struct TLinhaGrupoProducao {
  int Tipo = 0;                    // 1 counter sale or pre-sale, 3 table, 4 card
  int VIT_NUMLANCTO = 0;           // the group's first item
  int VIT_NUMLANCTOPRINCIPAL = 0;  // main item of a combination or composition
  QString PRO_DESCRICAO;
  QString PNI_DESCRICAO;
  double VIT_QTDE = 0;
  int VIT_COMPOSTO = 0;            // composite group number
  int VIT_COMBINADO = 0;           // combination group number
  QString VIT_COMPOSTOPRINCIPAL;   // "S": the main row of its composition
  QString VIT_COMPOSTOTIPO;        // "C", "S", "E", "M"
  int COP_CODIGO = 0;              // composition operation
  int VIT_QTDCOMBINACAO = 0;       // parts of the combination
  int VIT_POSICAOCLI = 0;          // customer position at the table
  QString VIT_ESPERAPROD;          // "S": held for production
  QString VIT_HORA;                // time of the order in the long time format
  QString VIT_OBSERVACAO;          // the typed observation
  QString PRO_IMPRDEPTODESMEMBRARVO;
  int GAR_CODIGO = 0;              // waiter
  QString PRV_CONTROLE;            // pre-sale number as text (blank for a sale)
  QString VIT_NUMLANCTOIMPRESSAO;  // the numbers of all the group's items joined by ","
  QDate CAI_DATA;                  // cash date of the sale
  int VEN_CONTROLE = 0;            // sale control number
  int VIT_TIPOVENDASITE = 0;       // sale type of the item
  int DPI_CODIGO = 0;              // the items' own production department
};

class TTabelaDados;

// The values of the table's current row (a ticket groups table).
TLinhaGrupoProducao LerLinhaGrupoProducao(const TTabelaDados& Tabela);
