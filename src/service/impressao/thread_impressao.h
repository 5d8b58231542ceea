#pragma once
// The print thread: every 500 ms it takes the print requests ("*.PRN") of the request folder one at
// a time, in the order of the folder search, through the print-request intake. A request its writer
// still holds is passed over until a later pass. A handled request is deleted, a failed one gets the
// extension ".err" (an older ".err" of that name is replaced); after each request the trace list is
// saved under the request's name and emptied.
#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/pasta_vigiada.h"
#include "platform/thread.h"
#include "service/impressao/entrada_impressao.h"
#include "service/requisicoes_em_escrita.h"
#include "service/requisicoes_retidas.h"

class OperacoesImpressao;
class TMD;

class TThreadImpressao final : public TThread {
 public:
  TThreadImpressao(const QString& ps_PathArq, TMD& md, OperacoesImpressao& operacoes);
  // Stops the loop and waits for it before the fields it uses go.
  ~TThreadImpressao() override;

  const QString us_PathArq;  // the request folder, ending with "\"

  // One pass over the folder. A request that could not leave it (deleted, or renamed to its ".err"
  // name) is taken once and then left alone until it is gone or written anew. True when a request
  // its writer still holds was passed over.
  bool Passada();
  // The request folder, watched between passes.
  PastaVigiada& Pasta() { return pasta_; }

  // The print requests still held by their writers, passed over at each pass.
  RequisicoesEmEscrita EmEscrita{QStringLiteral("TThreadImpressao")};

  // How a request leaves the folder (the tests make them fail). Linux paths.
  std::function<bool(const QString& caminho)> Apagar;
  std::function<bool(const QString& de, const QString& para)> Renomear;

 protected:
  void Execute() override;

 private:
  void Tratar(const QString& caminho);
  // Deletes or renames the request read with the modification time `modificacao`.
  void Retirar(const QString& caminho, const QDateTime& modificacao, DesfechoImpressao desfecho);

  EntradaImpressao entrada_;
  RequisicoesRetidas retidas_;
  PastaVigiada pasta_;
};
