// The data module's configuration: the layout test, the cache of the key/value settings, the
// fields loaded from the settings, the store's name and address, the currencies, the refresh.
#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

#include <optional>

#include "data/funcoes/casas_decimais.h"
#include "data/banco/erros_banco.h"
#include "data/excecao.h"
#include "data/funcoes/funcoes_arquivo.h"
#include "data/funcoes/funcoes_log.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/janelas.h"
#include "data/modulo/md.h"
#include "data/banco/texto_sql.h"
#include "platform/caminhos.h"
#include "platform/dialogos.h"
#include "platform/espera_sem_trava.h"

namespace {

const QString kTituloAviso = QStringLiteral("Atenção");
const QString kTituloInformacao = QStringLiteral("Informação");
const QString kTituloErro = QStringLiteral("Erro");

bool Sim(const Campo& campo) { return campo.AsString().toUpper() == u"S"; }

}  // namespace

void TMD::Aviso(const QString& texto) { DialogosAtuais().Avisar(TipoDialogo::Aviso, texto, kTituloAviso); }

void TMD::Informacao(const QString& texto) {
  DialogosAtuais().Avisar(TipoDialogo::Informacao, texto, kTituloInformacao);
}

void TMD::ErroNaoTratado(const std::exception& erro) { MostrarErro(MensagemDoErro(erro)); }

void TMD::MostrarErro(const QString& texto) { DialogosAtuais().Avisar(TipoDialogo::Erro, texto, kTituloErro); }

void TMD::TerminarAplicacaoPadrao() {
  // Queued: the message loop ends as soon as it starts (or at once when it runs already).
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

int TMD::QtdeRegConfigGeral() {
  try {
    std::unique_ptr<TConsulta> q;
    Consultar(QString("SELECT COUNT(*) AS NUMCAMPOS FROM CONFIGGERAL WHERE LOJ_CODIGO = %1").arg(iLOJ_CODIGO), q,
              kTransacaoPrincipal);
    if (q->IsEmpty()) return 0;
    return q->FieldByName("NUMCAMPOS").AsInteger();
  } catch (const std::exception& erro) {
    GravarLog("Exceção - função QtdeRegConfigGeral - Msg = " + MensagemDoErro(erro));
    return 0;
  }
}

void TMD::CarregarConfig() {
  try {
    std::unique_ptr<TConsulta> q;
    Consultar("SELECT LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO "
              "FROM CONFIGGERAL WHERE CFG_ATIVO = 'S'",
              q, kTransacaoPrincipal);
    DtConfToCdsConf(std::move(q));
  } catch (const std::exception& erro) {
    Informacao(QStringLiteral("Erro ao carrgar as configurações.") + u'\r' + MensagemDoErro(erro));
  }
}

void TMD::DtConfToCdsConf(std::unique_ptr<TConsulta> dtconf) {
  cdsConfiguracoes.Fechar();
  TConsulta& linhas = *dtconf;
  auto ativa = [&] { return Aparar(linhas.FieldByName("CFG_ATIVO").AsString()) == u"S"; };
  for (linhas.First(); !linhas.Eof(); linhas.Next()) {
    if (!ativa()) continue;
    cdsConfiguracoes.DefinirCampo(Aparar(linhas.FieldByName("CFG_HABILITACAO").AsString()),
                                  CacheConfiguracoes::TipoDoNome(Aparar(linhas.FieldByName("CFG_TIPO").AsString())),
                                  linhas.FieldByName("CFG_TAMANHO").AsInteger());
  }
  cdsConfiguracoes.Abrir();
  for (linhas.First(); !linhas.Eof(); linhas.Next()) {
    if (!ativa()) continue;
    cdsConfiguracoes.AtribuirTexto(Aparar(linhas.FieldByName("CFG_HABILITACAO").AsString()),
                                   Aparar(linhas.FieldByName("CFG_VALOR").AsString()));
  }
}

// The terminal a configured mirror names, else NumPDV of the terminal INI file. False when that
// file is missing: nothing changes, and the caller skips the rest and calls SemArquivoPdv.
bool TMD::AplicarRegraTerminal(int valor) {
  if (valor != 0) {
    iPDV_CODIGO = valor;
  } else {
    if (!QFileInfo(CaminhoLocal(ArquivoPdvQuorin())).isFile()) return false;
    bool numero = false;
    const int pdv = LerIni(ArquivoPdvQuorin(), "Configuracoes", "NumPDV", QString()).toInt(&numero);
    iPDV_CODIGO = numero ? pdv : 0;
  }
  DefinirTerminalLog(iPDV_CODIGO);
  return true;
}

// The warning of a missing terminal INI file; then the application is told to end.
void TMD::SemArquivoPdv() {
  Aviso("Arquivo: " + ArquivoPdvQuorin() + " não encontrado." + u'\r' + u'\r' +
        "Carregue o sistema Quorin para configurá-lo.");
  TerminarAplicacao();
}

void TMD::AtribuirCamposConfiguracao(const std::function<Campo(const QString&)>& ler, bool comTotem) {
  iCFG_QTDECASASDEC = ler("CFG_QTDECASASDEC").AsInteger();
  DefinirQuantidadeCasasDecimais(iCFG_QTDECASASDEC);
  sCFG_M1CABECCUP = ler("CFG_M1CABECCUP").AsString();
  sCFG_M1RODCUP = ler("CFG_M1RODCUP").AsString();
  sCFG_M2RODCUP = ler("CFG_M2RODCUP").AsString();
  sCFG_EMPRESARODCUP = ler("CFG_EMPRESARODCUP").AsString();
  sCFG_MESLEGTXSERVICO = ler("CFG_MESLEGTXSERVICO").AsString();
  bCFG_MESAREA = Sim(ler("CFG_MESAREA"));
  bCFG_MESPOSICAOCLI = Sim(ler("CFG_MESPOSICAOCLI"));
  bCFG_CTRLIMPRUNICOBALCAODELIVERY = Sim(ler("CFG_CTRLIMPRUNICOBALCAODELIVERY"));
  bCFG_COMBIMPLINHADPI = Sim(ler("CFG_COMBIMPLINHADPI"));
  sCFG_RODAPEPRODUCAO = ler("CFG_RODAPEPRODUCAO").AsString().toUpper();
  bCFG_AGRUPARPRODUTODEPTO = Sim(ler("CFG_AGRUPARPRODUTODEPTO"));
  bCFG_VONAOAGRUPARITEMCUPOM = Sim(ler("CFG_VONAOAGRUPARITEMCUPOM"));
  gb_CFGVOIMPRIMIRQTDEPRODUCAO = Sim(ler("CFG_VOIMPRIMIRQTDEPRODUCAO"));
  if (comTotem) gb_TrabalhaComTotem = Sim(ler("CFG_TRABALHATOTEMOLVO"));
}

void TMD::CarregarDadosLoja() {
  std::unique_ptr<TConsulta> q;
  Consultar(QString("SELECT LOJ_RAZAOSOCIAL, LOJ_ENDERECO FROM CADLOJA WHERE LOJ_CODIGO = %1").arg(iLOJ_CODIGO), q,
            kTransacaoPrincipal);
  sLOJ_RAZAOSOCIAL = q->FieldByName("LOJ_RAZAOSOCIAL").AsString();
  sLOJ_ENDERECO = q->FieldByName("LOJ_ENDERECO").AsString();
}

void TMD::CarregarConfiguracoes() {
  const bool chaveValor = QtdeRegConfigGeral() > 1;
  std::unique_ptr<TConsulta> legado;
  if (chaveValor) {
    CarregarConfig();
    if (!AplicarRegraTerminal(cdsConfiguracoes.FieldByName("CFG_PDVCONFPDA").AsInteger())) {
      SemArquivoPdv();
      return;
    }
    AtribuirCamposConfiguracao([this](const QString& chave) { return cdsConfiguracoes.FieldByName(chave); }, true);
  } else {
    // The wide row of the store; without one every setting reads 0, empty or false. A table of the
    // key/value layout has no such columns: the store has no configuration there.
    if (Consultar(QString("SELECT CFG_PDVCONFPDA, CFG_QTDECASASDEC, CFG_M1CABECCUP, CFG_M1RODCUP, CFG_M2RODCUP, "
                          "CFG_EMPRESARODCUP, CFG_MESLEGTXSERVICO, CFG_MESAREA, CFG_MESPOSICAOCLI, "
                          "CFG_CTRLIMPRUNICOBALCAODELIVERY, CFG_COMBIMPLINHADPI, CFG_RODAPEPRODUCAO, "
                          "CFG_AGRUPARPRODUTODEPTO, CFG_VONAOAGRUPARITEMCUPOM, CFG_VOIMPRIMIRQTDEPRODUCAO, "
                          "CFG_TRABALHATOTEMOLVO FROM CONFIGGERAL WHERE LOJ_CODIGO = %1")
                      .arg(iLOJ_CODIGO),
                  legado, kTransacaoPrincipal) != kSqlConcluido)
      throw Excecao(QString("A configuração da loja %1 (LojaPadrao) não foi encontrada no banco de dados: "
                            "a tabela CONFIGGERAL não tem as configurações dessa loja.")
                        .arg(iLOJ_CODIGO));
    if (!AplicarRegraTerminal(legado->FieldByName("CFG_PDVCONFPDA").AsInteger())) {
      SemArquivoPdv();
      return;
    }
    AtribuirCamposConfiguracao([&legado](const QString& chave) { return legado->FieldByName(chave); }, true);
  }
  CarregarDadosLoja();
  iLojaPadrao = 1;
  sFUN_NOME.clear();
  iCAI_ABERTURA = 0;
  CarregarMoedas();
}

void TMD::CarregarMoedas() {
  // The default currency: the cache's key, or in the legacy layout the same column of the store's
  // wide row when the installation has it; without either the symbol stays as it is.
  bool temPadrao = false;
  int padrao = 0;
  if (cdsConfiguracoes.Active()) {
    padrao = cdsConfiguracoes.FieldByName("CFG_MOEDAPADRAO").AsInteger();
    temPadrao = true;
  } else {
    std::unique_ptr<TConsulta> legado;
    if (Consultar(QString("SELECT CFG_MOEDAPADRAO FROM CONFIGGERAL WHERE LOJ_CODIGO = %1").arg(iLOJ_CODIGO), legado,
                  kTransacaoPrincipal) == kSqlConcluido &&
        !legado->IsEmpty()) {
      padrao = legado->FieldByName("CFG_MOEDAPADRAO").AsInteger();
      temPadrao = true;
    }
  }
  if (temPadrao && padrao >= 0) {
    std::unique_ptr<TConsulta> q;
    Consultar(QString("SELECT MOE_NOME, MOE_SIMBOLO FROM CADMOEDA WHERE LOJ_CODIGO = %1 AND MOE_CODIGO = %2")
                  .arg(iLojaPadrao)
                  .arg(padrao),
              q, kTransacaoPrincipal);
    if (!q->IsEmpty()) sMOE_SIMBOLO = q->FieldByName("MOE_SIMBOLO").AsString();
  }

  std::unique_ptr<TConsulta> q;
  Consultar(QString("SELECT MOE_CODIGO, MOE_SIMBOLO FROM CADMOEDA WHERE LOJ_CODIGO = %1 AND MOE_ATIVO = 'S' "
                    "AND MOE_EXIBIRTOTALCUPOM = 'S' ORDER BY MOE_CODIGO")
                .arg(iLOJ_CODIGO),
            q, kTransacaoPrincipal);
  if (q->IsEmpty()) return;
  aMOE_EXIBIRTOTALCupom.clear();
  for (q->First(); !q->Eof(); q->Next())
    aMOE_EXIBIRTOTALCupom.append({q->FieldByName("MOE_CODIGO").AsString(), q->FieldByName("MOE_SIMBOLO").AsString()});
}

void TMD::AtualizarConfigGeral() {
  // Decided under the lock; the boxes wait for the user, so they come once it is released and the
  // request threads never wait with them.
  bool semArquivoPdv = false;
  std::optional<QString> erro;
  {
    TravaLiberadaNasEsperas trava(Trava());
    try {
      std::unique_ptr<TConsulta> q;
      Consultar("SELECT TRIM(CFG_HABILITACAO) AS CFG_HABILITACAO, TRIM(CFG_TIPO) AS CFG_TIPO, "
                "TRIM(CFG_VALOR) AS CFG_VALOR FROM CONFIGGERAL WHERE CFG_ATIVO = 'S'",
                q, kTransacaoPrincipal);
      if (!cdsConfiguracoes.Active())
        throw ErroDataset(QStringLiteral("Cannot perform this operation on a closed dataset"));
      for (q->First(); !q->Eof(); q->Next()) {
        const QString chave = q->FieldByName("CFG_HABILITACAO").AsString();
        const QString valor = q->FieldByName("CFG_VALOR").AsString();
        try {
          cdsConfiguracoes.AtribuirTexto(chave, valor);
        } catch (const std::exception& falha) {
          GravarLog("AtualizacaoConfigGeral" + chave + " | " + valor + " | " + MensagemDoErro(falha));
        }
      }
      semArquivoPdv = !AplicarRegraTerminal(cdsConfiguracoes.FieldByName("CFG_PDVCONFPDA").AsInteger());
      if (!semArquivoPdv) {
        AtribuirCamposConfiguracao([this](const QString& chave) { return cdsConfiguracoes.FieldByName(chave); },
                                   false);
        ExibirPdvEspelhado(iPDV_CODIGO);
        // What a request loads for itself (the terminal's cash opening, the operator's name, the
        // store of the sale look-ups) is left as it is: a request may be waiting on its printer.
        CarregarDadosLoja();
        CarregarMoedas();
      }
    } catch (const std::exception& falha) {
      erro = MensagemDoErro(falha);
    }
  }
  if (semArquivoPdv) SemArquivoPdv();
  if (erro) MostrarErro(*erro);
}

bool TMD::CarregarNewConfigs() {
  try {
    std::unique_ptr<TConsulta> chaves;
    std::unique_ptr<TConsulta> legado;
    if (Consultar("SELECT CFG_HABILITACAO FROM CONFIG", chaves, kTransacaoPrincipal) != kSqlConcluido) return false;
    if (Consultar(QString("SELECT * FROM CONFIGGERAL WHERE LOJ_CODIGO = %1").arg(iLOJ_CODIGO), legado,
                  kTransacaoPrincipal) != kSqlConcluido)
      return false;
    for (chaves->First(); !chaves->Eof(); chaves->Next()) {
      const QString chave = Aparar(chaves->FieldByName("CFG_HABILITACAO").AsString());
      QString valor;
      try {
        valor = Aparar(legado->FieldByName(chave).AsString());
      } catch (const std::exception&) {
        valor.clear();  // the wide row has no such column
      }
      // Each update is committed on its own, in the data module's auxiliary transaction.
      if (ExecutarSQL("UPDATE CONFIG SET CFG_VALOR = " + TextoSQL(valor) +
                          " WHERE CFG_HABILITACAO = " + TextoSQL(chave),
                      3, kTransacaoAuxiliar) != kSqlConcluido)
        return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
