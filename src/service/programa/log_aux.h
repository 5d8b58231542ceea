#pragma once
// The per-request trace list: the print road adds its lines while it handles one print request, and
// the print loop saves them under the request's name and empties the list afterwards, so that each
// trace file holds the lines of a single request.
#include <QString>
#include <QStringList>
#include <mutex>

class ListaLogAux {
 public:
  // Adds "dd/mm/yyyy hh:nn:ss.zzz - " + the message, stamped at the call. Safe from any thread.
  void Adicionar(const QString& ps_Mensagem);
  QStringList Linhas() const;
  // Writes the lines, in the ANSI code page and each ended by CR LF, to ArquivoLogAux(Arquivo)
  // (folder made with every missing level, a file of that name replaced, a new one readable by the
  // service's user and group only) and empties the list, also when the writing fails. False when
  // it failed (also while another writer holds that file), which standard error says
  // (AvisarLogNaoGravado); a file it emptied and could not write (a full disk) is deleted, so that
  // no empty or cut trace is left as if it were the request's.
  bool Salvar(const QString& Arquivo);

 private:
  mutable std::mutex mutex_;
  QStringList linhas_;
};

// "C:\QuorinWin\Log\LogMobileExt\log_" + the request file's name (with its extension, no folder)
// + ".txt".
QString ArquivoLogAux(const QString& Arquivo);
