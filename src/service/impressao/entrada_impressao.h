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
#include <optional>

#include "printing/resultado_producao.h"

class OperacoesImpressao;
class TMD;

// What becomes of a request: handled (deleted), failed (kept under its ".err" name), left in the
// folder for a later pass (its writer still holds it; or it is no ordinary file, and no request), or
// a production request left in the folder to be tried again (a department of it waits for a fault
// that can pass: ProducaoLida says which).
enum class DesfechoImpressao { Tratado, Falhou, Adiado, Aguardando };

// Another try of a production request that waits: the items still to print, asked for in place of
// the request's own list when the request read has the modification time it had at its failed try
// (written anew since, it is a new request and asks for its own list).
struct NovaTentativa {
  QDateTime Modificacao;
  QString Itens;  // comma-separated
};

class EntradaImpressao {
 public:
  // `Pausar` sleeps the given milliseconds and answers false when the thread was told to stop
  // meanwhile (a plain sleep when not given).
  EntradaImpressao(TMD& md, OperacoesImpressao& operacoes, std::function<bool(int milissegundos)> Pausar = nullptr);

  // Reads and dispatches the request `Arquivo` of the folder `Pasta` (a Windows or Linux folder
  // text ending with its separator). A production request's failure gets its EP010 lines, except at
  // another try of a request that waits (`tentativa`) which is left waiting again.
  DesfechoImpressao ProcessarArquivoImpressao(const QString& Pasta, const QString& Arquivo,
                                              const std::optional<NovaTentativa>& tentativa = std::nullopt);
  // The field of that number of the request read last; empty beyond its last field.
  QString PegarCampo(int Indice) const;
  // The modification time the request read last had when its bytes were read; null when nothing
  // of it was read.
  QDateTime ModificacaoLida() const { return modificacao_; }
  // What the print road answered for the production request dispatched last.
  const ResultadoProducao& ProducaoLida() const { return producao_; }

 private:
  enum class Leitura { Lida, Falhou, Adiada };
  // `Arquivo`: the request's name as the log lines show it (NomeNoLog, data/funcoes/funcoes_log.h).
  Leitura Ler(const QString& caminho, const QString& Arquivo);
  DesfechoImpressao Despachar(const QString& Arquivo, const std::optional<NovaTentativa>& tentativa);

  TMD& md_;
  OperacoesImpressao& operacoes_;
  std::function<bool(int)> pausar_;
  QStringList campos_;
  QDateTime modificacao_;
  ResultadoProducao producao_;
};
