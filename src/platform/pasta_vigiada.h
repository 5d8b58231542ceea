#pragma once
// A folder of the installation that a worker thread looks at on every pass (the request folder).
// Its Windows path is turned into the Linux path once, and again only when the folder cannot be
// read there (made anew, renamed). On a local file system the folder is watched (inotify): a notice
// tells that a file of the thread's masks was made, moved in, closed after writing or changed its
// attributes (or that the folder itself went); while none came since a look that found none of the
// thread's files, a pass does not read the folder again. On other file systems (network shares,
// whose changes made elsewhere give no notice), or when the watch cannot be set, every pass reads it.
// Every reading also asks which folder the path leads to now (its device and inode): when that is
// another one than the watched (a link re-pointed, a file system mounted over the folder or over a
// parent of it, of which the watch hears nothing), the watch moves to it.
//
// For one thread: the thread's pause takes the notices as they come and ends at the first one of
// the thread's files (platform/thread.h).
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <sys/types.h>
#include <vector>

class PastaVigiada {
 public:
  // `pasta`: a Windows (or Linux) folder path, such as "C:\quorinwin\Arquivos\". With `vigiar`
  // false the folder is never watched, as on a network share.
  explicit PastaVigiada(const QString& pasta, bool vigiar = true);
  ~PastaVigiada();
  PastaVigiada(const PastaVigiada&) = delete;
  PastaVigiada& operator=(const PastaVigiada&) = delete;

  // The ordinary files of the folder whose names match each mask ("*.LCK"), as ArquivosDaMascara
  // (platform/caminhos.h) answers them but without links (the folder's entries are outside input),
  // from one reading of the folder for all the masks.
  std::vector<QStringList> Arquivos(const QStringList& mascaras);

  // The descriptor that becomes readable when a notice waits (-1 while the folder is not watched).
  int Descritor() const { return avisos_ >= 0 && vigia_ >= 0 ? avisos_ : -1; }
  // Takes the waiting notices; true when one of them was of a file of the masks of the last reading
  // (any file before the first reading) or of the folder itself.
  bool TomarAvisos();
  // The pause watched the descriptor up to its end, or to a notice, and took every notice that came.
  void VigiadaAtePausaAcabar() { vigiadaNaPausa_ = true; }
  // The next look reads the folder whatever the notices said (a watch lost without a notice: the
  // folder removed and made again, a mount changed under it), and so moves the watch to the folder
  // the path leads to now.
  void Reler() { mudou_ = true; }

  // How long a thread with nothing left to do sleeps on a watched folder before it looks at it all
  // the same (the tests make it longer).
  int PausaOciosaMs = 5000;

 private:
  void Vigiar();
  void Esquecer();
  // The entry `nome` of a notice is a file of the masks of the last reading.
  bool DosArquivos(const char* nome) const;

  const QString pasta_;
  QString local_;          // the Linux path, resolved once
  int avisos_ = -1;        // the inotify descriptor
  int vigia_ = -1;         // the folder's watch
  const bool vigiar_;
  bool semVigia_ = false;  // the folder's file system gives no notice of every change
  dev_t dispositivo_ = 0;  // the folder watched (or found without notices), as its path led then
  ino_t inode_ = 0;
  bool mudou_ = true;      // a notice (or no watch) since the last reading
  bool achou_ = false;     // the last reading found files of the masks
  bool vigiadaNaPausa_ = false;
  QStringList mascaras_;                     // the masks of the last reading
  std::vector<QRegularExpression> filtros_;  // their filters, made once
};
