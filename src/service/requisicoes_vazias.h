#pragma once
// Requests found empty. A writer may make its request in the folder before it writes it: a client
// of the shared folder creates the file, writes its bytes and closes it, and between the creation
// and the write the file is there, empty, and held open for writing by no one this machine can see
// (the server may write through a handle of its own later). A writer on this machine leaves such a
// moment too: its new file is in the folder (and its notice sent) a moment before its open counts as
// one for writing, and a thread woken by that notice may find it then, empty and held by no one, on a
// busy machine about once in ten thousand requests. A request found empty is therefore not
// taken as empty until it has stayed so for a while: the print intake reads it again in its own wait,
// the lock thread leaves it in the folder and looks at it again at each pass. Both wait alike, until
// more than 15 whole seconds of the time of day have passed since the wait began.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>

// The clock the waits are measured by. Tests put in their own (a clock that moves on a second at
// every reading lets a wait pass in a few looks); null restores the system clock.
using RelogioEspera = QDateTime (*)();
void DefinirRelogioEspera(RelogioEspera relogio);

// A request of these bytes holds nothing: no byte, or a UTF-8 byte-order mark alone.
bool SemConteudo(const QByteArray& bytes);

// The wait for one empty request, from its making.
class EsperaRequisicaoVazia {
 public:
  EsperaRequisicaoVazia();
  // More than 15 whole seconds have passed since it began (counted on the time of day, past
  // midnight too).
  bool Acabou() const;

 private:
  QString inicio_;  // "hh:nn:ss"
};

// For a thread that does not wait in place: the empty requests it leaves in the folder for a later
// look.
class RequisicoesVazias {
 public:
  // `caminhos` (Linux paths) without the requests found empty whose wait is not over, in their
  // order. Those are remembered from one call to the next, each wait counted from the first call
  // that found the request empty; one found with content, whose wait is over, or no longer among
  // `caminhos` is forgotten. A path that cannot be opened as an ordinary file is kept (its
  // handling tells what it is).
  QStringList Prontas(const QStringList& caminhos);
  // Some request of the last call is still waited for.
  bool Alguma() const { return !esperas_.empty(); }

 private:
  std::map<QString, EsperaRequisicaoVazia> esperas_;
};
