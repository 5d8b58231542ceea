#pragma once
// The files the handhelds' service exchanges with the lock thread: the lock request (*.LCK) and the
// remote-SQL request (*.SQL), each read from the fixed columns of its first line, and their replies,
// one line of zero-padded fields each followed by "|", written under a temporary name and then moved
// to the final one.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// A decimal integer: optional leading blanks, an optional sign and digits, nothing else, within 32
// bits; `Padrao` for any other text.
int InteiroOuPadrao(const QString& Texto, int Padrao);

// Lock request, first line: 1 operation, 3-4 pocket, 6-15 control number, 17 reply flag "1",
// 19-21 sale type (3 when not a number).
struct RequisicaoTravamento {
  int Operacao = 0;
  int Pocket = 0;
  int Controle = 0;
  bool Responder = false;
  int TipoVenda = 3;
};
RequisicaoTravamento LerRequisicaoTravamento(const QString& Linha);

// The kind of lock an operation names: "C" card (sale type 4) or "M" table for operations 1 and 2,
// "P" pre-sale for 4, 5 and 6, empty for every other operation (3 uses none).
QString TipoDoTravamento(int Operacao, int TipoVenda);

// Remote-SQL request, first line: 1-2 pocket, 4-13 table or card number, 15 commit flag "1",
// 17-19 sale type (3 when not a number), from 21 to the last character but one the scrambled statement.
struct RequisicaoSQL {
  int Pocket = 0;
  int Controle = 0;
  bool Confirmar = false;
  int TipoVenda = 3;
  QString SQLCriptografado;
};
RequisicaoSQL LerRequisicaoSQL(const QString& Linha);

// Reply lines, without the line break: operation(1)|pocket(2)|number(10)|result(1)|sale type(3)| and
// pocket(2)|number(10)|result(1)|sale type(3)|.
QString LinhaRetornoTravamento(const RequisicaoTravamento& Req, int Resultado);
QString LinhaRetornoSQL(const RequisicaoSQL& Req, int Resultado);

// The reply names of a request in folder `Pasta` (a Linux path ending with "/"): the request's file
// name in capitals with every `Extensao` ("LCK" or "SQL") replaced by "TMP", and that name with every
// "TMP" replaced by "RET". Only the file name is changed, never the folder.
struct NomesRetorno {
  QString Temporario;
  QString Final;
};
NomesRetorno NomesDoRetorno(const QString& Pasta, const QString& Arquivo, const QString& Extensao);

// Writes the line with a UTF-8 byte-order mark and CR LF under the temporary name (replacing a file
// of that name, made anew and never written through a link) and moves it to the final name
// (platform/arquivo_resposta.h). False when the reply could not be written or moved (a reply of the
// final name is still there); a reply that was written but not moved stays under its temporary name.
bool GravarRetorno(const NomesRetorno& Nomes, const QString& Linha);

// A request's first line (read as UTF-8, a byte-order mark skipped) and its modification time.
struct LeituraRequisicao {
  QStringList Linhas;
  QDateTime Modificacao;
};
// Reads a request's first line (at most its first 64 KiB), trying again a few times at once when it
// cannot be opened or read. Empty when it stayed unreadable, is gone, or is no ordinary file (a
// link, a pipe, a device: no request, platform/arquivo_requisicao.h). (A request its writer still holds open is not handed here at all:
// the lock thread leaves it for its next pass.)
std::optional<LeituraRequisicao> LerRequisicao(const QString& Caminho);
