#pragma once
// A folder of the installation that a worker thread looks at on every pass (the request folder).
// Its Windows path is turned into the Linux path once, and again only when the folder cannot be
// read there (made anew, renamed). On a local file system the folder is watched (inotify): while no
// entry came into it since a look that found none of the thread's files, a pass does not read it
// again. On other file systems (network shares, whose changes made elsewhere give no notice), or
// when the watch cannot be set, every pass reads it.
//
// For one thread: the thread's pause hands it the change notices as they come (platform/thread.h).
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

class PastaVigiada {
 public:
  // `pasta`: a Windows (or Linux) folder path, such as "C:\quorinwin\Arquivos\".
  explicit PastaVigiada(const QString& pasta);
  ~PastaVigiada();
  PastaVigiada(const PastaVigiada&) = delete;
  PastaVigiada& operator=(const PastaVigiada&) = delete;

  // The ordinary files of the folder whose names match each mask ("*.LCK"), as ArquivosDaMascara
  // (platform/caminhos.h) answers them but without links (the folder's entries are outside input),
  // from one reading of the folder for all the masks.
  std::vector<QStringList> Arquivos(const QStringList& mascaras);

  // The descriptor that becomes readable when a notice waits (-1 while the folder is not watched).
  int Descritor() const { return avisos_ >= 0 && vigia_ >= 0 ? avisos_ : -1; }
  // Takes the waiting notices.
  void TomarAvisos();
  // The pause watched the descriptor up to its end and took every notice that came.
  void VigiadaAtePausaAcabar() { vigiadaNaPausa_ = true; }

 private:
  void Vigiar();
  void Esquecer();

  const QString pasta_;
  QString local_;          // the Linux path, resolved once
  int avisos_ = -1;        // the inotify descriptor
  int vigia_ = -1;         // the folder's watch
  bool semVigia_ = false;  // the folder's file system gives no notice of every change
  bool mudou_ = true;      // a notice (or no watch) since the last reading
  bool achou_ = false;     // the last reading found files of the masks
  bool vigiadaNaPausa_ = false;
  QStringList mascaras_;                     // the masks of the last reading
  std::vector<QRegularExpression> filtros_;  // their filters, made once
};
