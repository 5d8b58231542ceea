/*
 * Prints the head of a production ticket through Cabecalho, a small writer that adds the
 * expanded-mode prefix to each line and advances the caller's line counter.
 * ImprimirCabecalhoProducao reads the order from the current print item and picks the
 * identification block by its Tipo (1, 3 or 4). It then adds date, waiter, column heading and
 * take-away banner. Configuration values come from the TAjustesCabecalhoProducao passed in.
 */
#include "printing/tickets/cabecalho_producao.h"

#include <QDateTime>
#include <memory>

#include "data/funcoes/funcoes_log.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "platform/regional.h"
#include "printing/hora_impressao.h"
#include "printing/impressoras/descricao_tipo_venda_producao.h"
#include "printing/item_impressao.h"
#include "printing/memoria_requisicao.h"
#include "printing/impressoras/saida_impressora.h"

namespace {

// Column count of the expanded ticket: the centred title, dash lines and cut lines are sized to
// it.
constexpr int kLargura = 24;

class Cabecalho {
 public:
  // The line counter is held by reference, so each line written moves the caller's iLinhaAtual;
  // the prefix is AExpandido only when ExpandLinha is "S".
  Cabecalho(ArquivoPorta& F, int& iLinhaAtual, const tImpressora& Imp)
      : F_(F), linha_(iLinhaAtual), imp_(Imp), prefixo_(Imp.ExpandLinha == u"S" ? Imp.AExpandido : QString()) {}

  void NaLinhaAtual(const QString& texto) { ImprimirLinha(linha_, 0, linha_, F_, texto); }
  void Linha(const QString& texto) { ImprimirLinha(linha_ + 1, 0, linha_, F_, prefixo_ + texto); }
  void Negrito(const QString& texto) { Linha(imp_.ANegrito + texto + imp_.DNegrito); }
  void Tracos() { Linha(Replicar(QStringLiteral("-"), kLargura)); }

 private:
  ArquivoPorta& F_;
  int& linha_;
  const tImpressora& imp_;
  QString prefixo_;
};

QString Texto(const char* campo) { return ItemImpressao(QString::fromLatin1(campo)).AsString(); }
QString Ajuste(const TAjustesCabecalhoProducao& a, const char* chave) {
  return a.Configuracoes.FieldByName(QString::fromLatin1(chave)).AsString();
}
QString Numero(const char* campo) {
  return QString::number(ItemImpressao(QString::fromLatin1(campo)).AsInteger());
}

// The pre-sale's random control when it has one, else its control.
QString ControlePreVenda() {
  const QString aleatorio = Texto("PRV_CTRLALEAT");
  return EstaVazio(aleatorio) ? Texto("PRV_CONTROLE") : aleatorio;
}

void IdentificarBalcao(Cabecalho& c, QString& sLinhaFinal, int iControleImpressao, bool bVenda,
                       const TAjustesCabecalhoProducao& a) {
  // Site type 0 is used outside a sale or when the pre-sale has a control; only a sale without a
  // pre-sale control passes VIT_TIPOVENDASITE.
  const int site = (!bVenda || !Texto("PRV_CONTROLE").isEmpty())
                       ? 0
                       : ItemImpressao(QStringLiteral("VIT_TIPOVENDASITE")).AsInteger();
  const QString rotulo = DescricaoTipoVendaProducao(1, site);
  // With a print control number, e.g. 57, the bold line is "SENHA: 57", and the label with the
  // pre-sale control moves to sLinhaFinal for the tail.
  if (iControleImpressao > 0) {
    c.Negrito("SENHA: " + QString::number(iControleImpressao));
    sLinhaFinal = rotulo + ' ' + ControlePreVenda();
  } else if ((Ajuste(a, "CFG_MOBITRABFINAPAPAFILA") == u"S" && !EstaVazio(Texto("VBA_CTRLALEAT"))) || bVenda) {
    c.Negrito(rotulo + ' ' + Texto("VBA_CTRLALEAT"));
  } else {
    c.Negrito(rotulo + ' ' + ControlePreVenda());
  }
}

void IdentificarMesa(Cabecalho& c, const TAjustesCabecalhoProducao& a) {
  const QString rotulo = DescricaoTipoVendaProducao(
      3, ItemImpressao(QStringLiteral("VIT_TIPOVENDASITE")).AsInteger());
  const QString area = Texto("MES_AREA");
  const QString controle = " CTRL: " + Numero("VME_CONTROLE");
  // The area shows only with MesArea set and a non-blank area. When expanded, it gets its own bold
  // line under a plain one; otherwise table 12, area TERRACO, control 5 gives one bold line
  // "<label> 12-TERRACO CTRL: 5".
  if (a.MesArea && !EstaVazio(area)) {
    if (Ajuste(a, "CFG_MESAREAEXPANDIDA").toUpper() == u"S") {
      c.Linha(rotulo + ' ' + Numero("MES_CODIGO") + controle);
      c.Negrito(area);
    } else {
      c.Negrito(rotulo + ' ' + Numero("MES_CODIGO") + '-' + area + controle);
    }
  } else {
    c.Negrito(rotulo + ' ' + Numero("MES_CODIGO") + controle);
  }
}

void IdentificarCartao(Cabecalho& c, const TAjustesCabecalhoProducao& a) {
  const QString informacao = Texto("VEN_INFADICIONAL");
  if (Ajuste(a, "CFG_CARPEGARINF").toUpper() == u"S" && !EstaVazio(informacao)) {
    c.Linha((Ajuste(a, "CFG_CARINFLEGENDA") + ' ' + informacao).left(kLargura));
  }
  c.Negrito(DescricaoTipoVendaProducao(4, ItemImpressao(QStringLiteral("VIT_TIPOVENDASITE")).AsInteger()) +
            ' ' + Numero("CAR_CODIGO") + " CTRL: " + Numero("VCA_CONTROLE"));
}

QString NomeGarcom(int GAR_CODIGO) {
  // Cached per request under a key holding the waiter code, so the tickets of one request query
  // each waiter once.
  return UmaVezPorRequisicao("NomeGarcom " + QString::number(GAR_CODIGO), [GAR_CODIGO] {
    std::unique_ptr<TConsulta> q;
    MD->Consultar("SELECT    FUN_NOME FROM    CADFUNCIONARIO WHERE    LOJ_CODIGO = " +
                      QString::number(MD->iLOJ_CODIGO) + " AND " + "   FUN_CODIGO = " + QString::number(GAR_CODIGO),
                  q, kTransacaoPrincipal);
    return q->FieldByName(QStringLiteral("FUN_NOME")).AsString();
  });
}

}  // namespace

TAjustesCabecalhoProducao LerAjustesCabecalhoProducao() {
  TAjustesCabecalhoProducao a;
  a.Configuracoes = MD->cdsConfiguracoes;
  a.MesArea = MD->bCFG_MESAREA;
  a.PosicaoCliente = MD->bCFG_MESPOSICAOCLI;
  return a;
}

void ImprimirCabecalhoProducao(const QString& sTitulo, ArquivoPorta& F, int& iLinhaAtual, const tImpressora& Imp,
                               QString& sLinhaFinal, int GAR_CODIGO, bool bSecaoGarcom, int iControleImpressao,
                               bool bVenda, bool bTotem, const TAjustesCabecalhoProducao& Ajustes) {
  Cabecalho c(F, iLinhaAtual, Imp);
  c.NaLinhaAtual(Imp.AExpandido);
  const int tipo = ItemImpressao(QStringLiteral("Tipo")).AsInteger();
  if (bSecaoGarcom) {
    c.Linha({});
  } else {
    c.Linha(Centralizar(sTitulo.trimmed(), kLargura));
    if ((bVenda || bTotem) && tipo == 1) {
      const QString informacao = Texto("VEN_INFADICIONAL");
      if (!informacao.isEmpty()) c.Linha(informacao.left(25));
      const QString cliente = Texto("VEN_NOMECLI");
      if (!cliente.isEmpty()) c.Linha("CLIENTE: " + cliente.left(31));
    }
    // Cleared only outside a waiter section, so a waiter section keeps the closing line an earlier
    // header set.
    sLinhaFinal.clear();
    if (tipo == 1) {
      IdentificarBalcao(c, sLinhaFinal, iControleImpressao, bVenda, Ajustes);
    } else if (tipo == 3) {
      IdentificarMesa(c, Ajustes);
    } else if (tipo == 4) {
      IdentificarCartao(c, Ajustes);
    }
    // An order type other than 1, 3 or 4 prints no identification before the date.
    const QDateTime agora = AgoraImpressao();
    // The long time format is cut to five characters, e.g. 14:03:27 prints as 14:03.
    c.Linha("DT: " + FormatarDataHora(ConfiguracaoRegional().FormatoDataCurta, agora) + " HR: " +
            FormatarDataHora(ConfiguracaoRegional().FormatoHoraLonga, agora).left(5));
  }
  // The cut at 24 counts "GAR: ", which leaves 19 characters for the name.
  if (GAR_CODIGO > 0) c.Linha(("GAR: " + NomeGarcom(GAR_CODIGO)).left(kLargura));
  c.Linha(tipo == 3 && Ajustes.PosicaoCliente ? QStringLiteral("PO QT PRODUTO") : QStringLiteral("QTD PRODUTO"));
  c.Tracos();
  try {
    GravarLog("CFG_BALVIAGEM = " + Ajuste(Ajustes, "CFG_BALVIAGEM") + " | Viagem = " + Texto("VBA_VIAGEM"));
  } catch (...) {
    // The take-away log line never stops the header.
  }
  // CFG_BALVIAGEM is read again outside the try, so a failure reading it still reaches the caller;
  // VBA_VIAGEM must be exactly "V".
  if (Ajuste(Ajustes, "CFG_BALVIAGEM").toUpper() == u"S" && Texto("VBA_VIAGEM") == u"V") {
    c.Linha(QStringLiteral("* * *  V I A G E M  * * * "));
    c.Tracos();
  }
}
