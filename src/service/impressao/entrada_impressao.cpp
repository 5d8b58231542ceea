#include "service/impressao/entrada_impressao.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include "data/funcoes/funcoes_arquivo.h"
#include "data/excecao.h"
#include "data/funcoes/funcoes_log.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "platform/arquivo_requisicao.h"
#include "platform/caminhos.h"
#include "platform/compartilhamento.h"
#include "platform/dialogos.h"
#include "platform/espera_sem_trava.h"
#include "printing/falha_impressao.h"
#include "service/impressao/operacoes_impressao.h"
#include "service/impressao/requisicao_impressao.h"
#include "service/requisicoes_vazias.h"

namespace {

constexpr int kPausaTextoVazioMs = 150;
constexpr int kLeiturasComAviso = 6;
constexpr int kLeiturasMaximas = 7;

// A failure of the intake with the request's file: its main-log line and its on-screen line.
void FalhaArquivo(FalhaImpressao falha, const QString& Arquivo, const QString& erro) {
  const QString texto = QStringLiteral("Arquivo: ") + Arquivo + QStringLiteral(" Erro: ") + erro;
  RegistrarFalhaImpressao(falha, texto, texto);
}

}  // namespace

EntradaImpressao::EntradaImpressao(TMD& md, OperacoesImpressao& operacoes, std::function<bool(int)> Pausar)
    : md_(md), operacoes_(operacoes), pausar_(std::move(Pausar)) {
  if (!pausar_) {
    pausar_ = [](int ms) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return true;
    };
  }
}

QString EntradaImpressao::PegarCampo(int Indice) const { return ::PegarCampo(campos_, Indice); }

DesfechoImpressao EntradaImpressao::ProcessarArquivoImpressao(const QString& Pasta, const QString& Arquivo,
                                                              const std::optional<NovaTentativa>& tentativa) {
  campos_.clear();
  modificacao_ = QDateTime();
  producao_ = ResultadoProducao();
  // The name is the one entry it names in the folder, never read as a Windows path again.
  QString pasta = CaminhoLocal(Pasta);
  if (!pasta.isEmpty() && !pasta.endsWith(u'/')) pasta += u'/';
  const QString nomeNoLog = NomeNoLog(Arquivo);
  switch (Ler(pasta + Arquivo, nomeNoLog)) {
    case Leitura::Adiada:
      return DesfechoImpressao::Adiado;
    case Leitura::Falhou:
      return DesfechoImpressao::Falhou;
    case Leitura::Lida:
      break;
  }
  return Despachar(nomeNoLog, tentativa);
}

// Waits until the request is complete and splits its text into fields. A request its writer still
// holds is passed over at once and left for a later pass: read now, it could be half written, and
// waited for it would hold every request behind it. An empty one is read again while it may be one
// its writer has made and not yet written (service/requisicoes_vazias.h).
EntradaImpressao::Leitura EntradaImpressao::Ler(const QString& caminho, const QString& Arquivo) {
  const EsperaRequisicaoVazia espera;
  int falhas = 0;
  auto falhou = [&](const QString& erro) {
    ++falhas;
    if (falhas >= kLeiturasComAviso) FalhaArquivo(FalhaImpressao::EP003, Arquivo, erro);
    return falhas >= kLeiturasMaximas;
  };
  for (;;) {
    if (ArquivosEmEscrita({caminho}).front()) return Leitura::Adiada;
    ArquivoRequisicao arquivo;
    switch (arquivo.Abrir(caminho)) {
      case ArquivoRequisicao::Abertura::Ausente:
        GravarLogFalhaImpressao(FalhaImpressao::EP003,
                                QStringLiteral("Arquivo: ") + Arquivo +
                                    QStringLiteral(" Erro: arquivo não encontrado após aguardar processamento."));
        return Leitura::Falhou;
      case ArquivoRequisicao::Abertura::NaoOrdinario:
        return Leitura::Adiada;  // no request: left where it is
      case ArquivoRequisicao::Abertura::Falhou:
        if (falhou(arquivo.Erro())) return Leitura::Falhou;
        continue;
      case ArquivoRequisicao::Abertura::Aberto:
        break;
    }
    const std::optional<QByteArray> bytes =
        arquivo.Tamanho() > kLimiteRequisicao ? QByteArray() : arquivo.Ler(kLimiteRequisicao + 1);
    if (!bytes) {
      if (falhou(arquivo.Erro())) return Leitura::Falhou;
      continue;
    }
    const qint64 tamanho = std::max<qint64>(arquivo.Tamanho(), bytes->size());
    if (tamanho > kLimiteRequisicao) {
      FalhaArquivo(FalhaImpressao::EP003, Arquivo,
                   QStringLiteral("arquivo de %1 bytes; uma requisição de impressão tem no máximo %2 bytes")
                       .arg(tamanho)
                       .arg(kLimiteRequisicao));
      return Leitura::Falhou;
    }
    // Taken at the opening, before the bytes: a request written anew while it is read is seen as
    // changed.
    modificacao_ = arquivo.Modificacao();
    if (SemConteudo(*bytes)) {
      if (!espera.Acabou()) {
        if (!pausar_(kPausaTextoVazioMs)) return Leitura::Adiada;
        continue;
      }
      const QString semLinhas = QStringLiteral("Arquivo: ") + Arquivo + QStringLiteral(" Erro: Arquivo sem linhas");
      RegistrarFalhaImpressao(FalhaImpressao::EP004, semLinhas + u' ', semLinhas);
      return Leitura::Falhou;
    }
    campos_ = CamposRequisicaoImpressao(TextoRequisicaoImpressao(*bytes));
    return Leitura::Lida;
  }
}

DesfechoImpressao EntradaImpressao::Despachar(const QString& Arquivo, const std::optional<NovaTentativa>& tentativa) {
  RequisicaoImpressao req;
  try {
    req = LerRequisicaoImpressao(campos_);
  } catch (...) {
    FalhaArquivo(FalhaImpressao::EP011, Arquivo, MensagemDaFalha(std::current_exception()));
    return DesfechoImpressao::Falhou;
  }

  // Another try asks only for what is still unprinted; the request file stays as it was written.
  const bool outraTentativa = req.Producao() && tentativa && tentativa->Modificacao == modificacao_;
  if (outraTentativa && !tentativa->Itens.isEmpty()) req.Itens = tentativa->Itens;

  // From here the request counts as handled, unless the print road reports that it did not print.
  DesfechoImpressao resultado = DesfechoImpressao::Tratado;
  try {
    bool impresso = true;
    bool aguarda = false;
    if (req.Producao() || req.Conferencia()) {
      {
        // Let go of while the print road waits on a printer (platform/espera_sem_trava.h).
        TravaLiberadaNasEsperas trava(md_.Trava());
        if (req.Producao()) {
          producao_ = operacoes_.ImprLancto(req.Tipo, req.Data, req.Controle, req.Itens, req.Reimpressao, req.Venda);
          impresso = producao_.Impressa();
        } else if (req.Tipo == u"3") {
          impresso = operacoes_.ImprimirConferenciaMesa(req.Data, req.Controle.toInt(), req.Numeros[0],
                                                        req.Numeros[1], req.Numeros[2]);
        } else {
          impresso = operacoes_.ImprimirConferenciaCartao(req.Data, req.Controle, req.Numeros[0], req.Numeros[1]);
        }
      }
      aguarda = req.Producao() && producao_.Desfecho == DesfechoProducao::Aguardando;
      // A request that goes on waiting was reported at its first try.
      if (req.Producao() && !impresso && !(aguarda && outraTentativa)) {
        const QString texto = QStringLiteral("Arquivo referente ao erro acima: ") + Arquivo;
        RegistrarFalhaImpressao(FalhaImpressao::EP010, texto, u' ' + texto);
      }
    } else {
      // Shown without the data-module lock: the box waits for the operator.
      DialogosAtuais().Avisar(TipoDialogo::Aviso, QStringLiteral("Tipo inválido no arquivo de impressão."),
                              QStringLiteral("Atenção"));
    }
    if (!impresso) resultado = aguarda ? DesfechoImpressao::Aguardando : DesfechoImpressao::Falhou;
  } catch (...) {
    FalhaArquivo(FalhaImpressao::EP011, Arquivo, MensagemDaFalha(std::current_exception()));
  }
  return resultado;
}
