#pragma once
// A data module connected to a fresh test database (its print connection too), with its pool prepared, and a second connection
// that stands in for the installation's other programs. The test's thread holds the data module's
// lock from the set-up to the tear-down, as the program's threads hold it around their data access
// (the test builds check that rule); a test lets go of it with ForaDaTrava around what takes the
// lock itself (a refresh), and a test of the program's worker threads, which take it themselves,
// does not hold it (TravaNoTeste).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "data/funcoes/funcoes_log.h"
#include "platform/espera_sem_trava.h"
#include "platform/win1252.h"

#include "data/modulo/md.h"
#include "support/banco_teste.h"

// Midnight of a day, as the sale tables hold a cash day (CAI_DATA).
inline QDateTime Dia(int ano, int mes, int dia) { return QDateTime(QDate(ano, mes, dia), QTime(0, 0)); }

class MDTeste : public ::testing::Test {
 protected:
  // Extra SQL run on the fresh database before the data module connects.
  virtual QStringList ScriptsExtras() const { return {}; }
  // Whether the test's thread holds the data module's lock through the test.
  virtual bool TravaNoTeste() const { return true; }

  void SetUp() override {
    DefinirPastaLog(pastaLog.path() + "/");
    conexao = banco_teste::Criar("md", ScriptsExtras());
    md = std::make_unique<TMD>();
    if (TravaNoTeste()) trava.emplace(md->Trava());
    md->ibdConexao.Abrir(conexao, "SYSDBA", banco_teste::Senha());
    md->ibdConexaoImpressao.Abrir(conexao, "SYSDBA", banco_teste::Senha());
    md->VTInicializar();
    outro.Abrir(conexao, "SYSDBA", banco_teste::Senha());
  }

  void TearDown() override {
    outroTransacao.reset();
    if (md) md->FinalizarTransacoesDoPool();
    trava.reset();
    md.reset();
  }

  // What the other connection sees (committed work only) for a query answering one value, as text.
  QString TextoNoOutro(const QString& sql) {
    outroTransacao = std::make_unique<FbTransacao>(outro);
    TConsulta q(outro, *outroTransacao, sql);
    q.Open();
    const QString valor = q.FieldByName(q.NomesCampos().front()).AsString();
    outroTransacao->Confirmar();
    return valor;
  }
  // Rows the other connection sees for a query answering one integer.
  int ContarNoOutro(const QString& sql) { return TextoNoOutro(sql).toInt(); }

  // Runs a statement on the other connection in a transaction of its own, committed on success.
  void ExecutarNoOutro(const QString& sql) {
    outroTransacao = std::make_unique<FbTransacao>(outro);
    TConsulta(outro, *outroTransacao, sql).ExecSQL();
    outroTransacao->Confirmar();
  }

  // From now on the database refuses (a trigger's exception) to mark printed a sale item whose new
  // row meets `condicao`, such as "new.VIT_NUMLANCTO = 4".
  void RecusarMarcacao(const QString& condicao) {
    ExecutarNoOutro("create exception E_MARCACAO_RECUSADA 'marcacao recusada'");
    ExecutarNoOutro("create trigger TR_MARCACAO_RECUSADA for VENDAITEM before update as begin "
                    "if (new.VIT_IMPR = 'S' and " + condicao + ") then exception E_MARCACAO_RECUSADA; end");
  }

  // Pool slots free right now (each taken and given back at once).
  int SlotsLivres() {
    std::vector<int> tomados;
    try {
      for (;;) tomados.push_back(md->CriarTransacao());
    } catch (const ErroPoolTransacoes&) {
    }
    for (int slot : tomados) md->LiberarTransacao(slot);
    return static_cast<int>(tomados.size());
  }

  // The main log's text so far.
  QString MainLog() const {
    QFile f(pastaLog.filePath("GerenciadorQuorinMobile.LOG"));
    return f.open(QIODevice::ReadOnly) ? DeAnsi(f.readAll()) : QString();
  }

  QTemporaryDir pastaLog;
  QString conexao;
  std::unique_ptr<TMD> md;
  std::optional<TravaLiberadaNasEsperas> trava;  // the data module's lock, held by the test's thread
  FbConexao outro;
  std::unique_ptr<FbTransacao> outroTransacao;
};
