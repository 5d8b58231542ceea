#pragma once
// The print-request intake: reads a print request ("*.PRN") once its writer has let it go, splits
// its fields (one line of "|"-separated fields) and hands it to the print road under the data-module
// lock, which the road lets go of while it waits on a printer (docs/platform.md, "The data-module
// lock"). A request is an ordinary file of the folder of at most 64 KiB
// (platform/arquivo_requisicao.h); a longer one fails with EP003 and its size, one that cannot be
// opened (permission refused) is a failed reading (EP003).
//
//   field | types "1", "2", "6"             | type "3"                  | type "4"
//   0     | request type                    | request type              | request type
//   1     | cash date "yyyy/mm/dd"          | the same                  | the same
//   2     | control number                  | the table's sale control  | card number
//   3     | item numbers, comma-separated   | pocket                    | terminal number
//   4     | reprint flag ("S" first)        | waiter                    | not used
//   5     | sale flag ("S" first)           | number of people          |
//
// Its failures go to the main log and the on-screen log as EP003, EP004, EP010 and EP011.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class OperacoesImpressao;
class TMD;

// What becomes of a request: handled (deleted), failed (kept under its ".err" name), or left in
// the folder for a later pass (its writer still holds it; or it is no ordinary file, and no request).
enum class DesfechoImpressao { Tratado, Falhou, Adiado };

class EntradaImpressao {
 public:
  // `Pausar` sleeps the given milliseconds and answers false when the thread was told to stop
  // meanwhile (a plain sleep when not given).
  EntradaImpressao(TMD& md, OperacoesImpressao& operacoes, std::function<bool(int milissegundos)> Pausar = nullptr);

  // Reads and dispatches the request `Arquivo` of the folder `Pasta` (a Windows or Linux folder
  // text ending with its separator).
  DesfechoImpressao ProcessarArquivoImpressao(const QString& Pasta, const QString& Arquivo);
  // The field of that number of the request read last; empty beyond its last field.
  QString PegarCampo(int Indice) const;
  // The modification time the request read last had when its bytes were read; null when nothing
  // of it was read.
  QDateTime ModificacaoLida() const { return modificacao_; }

 private:
  enum class Leitura { Lida, Falhou, Adiada };
  // `Arquivo`: the request's name as the log lines show it (NomeNoLog, data/funcoes/funcoes_log.h).
  Leitura Ler(const QString& caminho, const QString& Arquivo);
  DesfechoImpressao Despachar(const QString& Arquivo);

  TMD& md_;
  OperacoesImpressao& operacoes_;
  std::function<bool(int)> pausar_;
  QStringList campos_;
  QDateTime modificacao_;
};
