#pragma once
// The print request (*.PRN) as text: one line of "|"-separated fields, read into what the print
// road is handed. Nothing here touches a file or the database.
//
//   field | types "1", "2", "6"             | type "3"                  | type "4"
//   0     | request type                    | request type              | request type
//   1     | cash date "yyyy/mm/dd"          | the same                  | the same
//   2     | control number                  | the table's sale control  | card number
//   3     | item numbers, comma-separated   | pocket                    | terminal number
//   4     | reprint flag ("S" first)        | waiter                    | not used
//   5     | sale flag ("S" first)           | number of people          |
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The request's bytes as text: UTF-8, a byte-order mark skipped.
QString TextoRequisicaoImpressao(const QByteArray& Bytes);

// The fields of the request's text: its lines joined by CR LF and the whole split at every "|". The
// line break after the last line is no part of the last field, so "3|2024/03/05|12|7|3|4" without a
// closing "|" reads 4 people.
QStringList CamposRequisicaoImpressao(const QString& Texto);

// The field of that number, or empty text beyond the last one.
QString PegarCampo(const QStringList& Campos, int Indice);

// What the print road is handed. Controle is the decimal text of field 2 read as a 32-bit integer
// (0 when it is not one). For types "1", "2" and "6": Itens is field 3 without one trailing comma,
// the flags are the first characters of fields 4 and 5. For types "3" and "4": the numbers of
// fields 3 to 5, each 0 when it is not a number within 16 bits.
struct RequisicaoImpressao {
  QString Tipo;
  QString Data;
  QString Controle;
  QString Itens;
  bool Reimpressao = false;
  bool Venda = false;
  qint16 Numeros[3] = {0, 0, 0};

  // Production tickets of listed items: exactly "1", "2" or "6".
  bool Producao() const;
  // Pre-bills: exactly "3" (a table's) or "4" (a card's).
  bool Conferencia() const;
};
RequisicaoImpressao LerRequisicaoImpressao(const QStringList& Campos);
