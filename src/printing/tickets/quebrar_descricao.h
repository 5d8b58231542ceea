#pragma once
// The wrapping of a production-ticket text for expanded print: 24 characters to a line, the rest on
// indented continuation lines.
#include <QString>
#include <QStringList>

// Columns of a ticket line in expanded print.
constexpr int kColunasTicketProducao = 24;

// Cleans a ticket text for the printer: accents made plain, punctuation kept, every other
// character a blank (the text keeps its length).
QString LimparTextoTicket(const QString& texto);

struct DescricaoQuebrada {
  QString Texto;            // the first line
  QStringList Continuacao;  // the continuation lines, in order
};

// The text indented by two blanks per nesting level and cleaned. With expanded print (Expandido) a
// text longer than 24 characters keeps its first 24 on the first line and the rest, trimmed, goes
// on continuation lines of at most 24 characters, each indented by 4 + Recuo + 2 x Profundidade
// blanks; the indentation stops at 23 blanks so that every continuation line carries text and the
// wrap ends however deep the nesting. The cut falls on the 24th character, not on a word boundary.
// Without expanded print the text is never wrapped.
DescricaoQuebrada QuebrarDescricao(const QString& Texto, int Recuo, int Profundidade, bool Expandido);
