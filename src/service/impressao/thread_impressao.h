#pragma once
// The print thread: every 500 ms it takes the print requests ("*.PRN") of the request folder one at
// a time, in the order of the folder search, through the print-request intake. A request its writer
// still holds is passed over until a later pass. A handled request is deleted, a failed one gets the
// extension ".err" (an older ".err" of that name is replaced); after each request the trace list is
// saved under the request's name and emptied. A production request whose department waits for a
// fault that can pass stays in the folder and is tried again at its time (requisicoes_aguardando.h),
// and the service manager's status line says what waits.
#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/pasta_vigiada.h"
#include "platform/thread.h"
#include "service/impressao/entrada_impressao.h"
#include "service/impressao/requisicoes_aguardando.h"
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
  // name) is taken once and then left alone until it is gone or written anew. True when the folder
  // needs a look at the next pause: a request its writer still holds was passed over, a request
  // waits for its next try, or the status line could not be sent.
  bool Passada();
  // The request folder, watched between passes.
  PastaVigiada& Pasta() { return pasta_; }

  // The print requests still held by their writers, passed over at each pass.
  RequisicoesEmEscrita EmEscrita{QStringLiteral("TThreadImpressao")};

  // How a request leaves the folder (the tests make them fail). Linux paths.
  std::function<bool(const QString& caminho)> Apagar;
  std::function<bool(const QString& de, const QString& para)> Renomear;
  // The production requests waiting for another try (the tests move its clocks).
  RequisicoesAguardando Aguardando;
  // Sends the service manager's status line; false when it could not be sent now.
  std::function<bool(const QString& estado)> EnviarEstado;

 protected:
  void Execute() override;

 private:
  void Tratar(const QString& caminho);
  // Deletes or renames the request read with the modification time `modificacao`.
  void Retirar(const QString& caminho, const QDateTime& modificacao, DesfechoImpressao desfecho);
  // A try of the request left it waiting: remembered, and given up once it has waited too long.
  void Aguardar(const QString& caminho, const QDateTime& modificacao);
  // The status line, sent when it changed; false when it could not be sent.
  bool AvisarEstado();

  EntradaImpressao entrada_;
  RequisicoesRetidas retidas_;
  PastaVigiada pasta_;
  QString estadoAvisado_;
};
