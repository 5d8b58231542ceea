/*
 * Takes one print request file, waits until it can be read whole, and splits its text on "|" into
 * campos_. It then dispatches by the type in field 0 to the print road through OperacoesImpressao.
 * Ler decides whether the request is read, failed or postponed. Despachar parses the fields into
 * local values first, failing with EP011 if that throws. It then calls the road while holding the
 * data-module lock. Failures go to the main log and, where a screen text is given, to the
 * on-screen log.
 */
#include "service/entrada_impressao.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "data/funcoes_arquivo.h"
#include "data/excecao.h"
#include "data/funcoes_log.h"
#include "data/funcoes_texto.h"
#include "data/md.h"
#include "platform/caminhos.h"
#include "platform/conversao_inteiro.h"
#include "platform/dialogos.h"
#include "platform/regional.h"
#include "printing/falha_impressao.h"
#include "service/operacoes_impressao.h"

namespace {

// The pause between checks of a held or empty file.
constexpr int kPausaMs = 150;
// How long a held or empty file is waited for, in seconds since the reading began.
constexpr int kSegundosEspera = 15;
// From the sixth failed reading on, each failure is logged; the seventh gives up.
constexpr int kLeiturasComAviso = 6;
constexpr int kLeiturasMaximas = 7;

// A clock-time text; the waits in Ler compare two of these with DiferencaSegundos.
QString HoraAtual() { return FormatarDataHora(QStringLiteral("hh:nn:ss"), QDateTime::currentDateTime()); }

// A failure of the intake: its main-log line and, when `tela` is given, its on-screen line.
void Falha(const QString& codigo, const QString& log, const QString& tela) {
  GravarLog(codigo + u' ' + log);
  // Only a null tela keeps the line off the screen; an empty but non-null text still goes there.
  if (!tela.isNull()) GravaLogMemoFalhaImpressao(codigo, tela);
}

void FalhaArquivo(const QString& codigo, const QString& Arquivo, const QString& erro) {
  Falha(codigo, QStringLiteral("Impressao - Arquivo: ") + Arquivo + QStringLiteral(" Erro: ") + erro,
        QStringLiteral("Arquivo: ") + Arquivo + QStringLiteral(" Erro: ") + erro);
}

// A number of a field: the whole text a decimal integer within the range, else 0.
int Numero(const QString& campo, qint64 minimo, qint64 maximo) {
  return static_cast<int>(LerInteiro(campo, minimo, maximo).value_or(0));
}

qint16 Numero16(const QString& campo) {
  return static_cast<qint16>(Numero(campo, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

}  // namespace

EntradaImpressao::EntradaImpressao(TMD& md, OperacoesImpressao& operacoes, std::function<bool(int)> Pausar)
    : md_(md), operacoes_(operacoes), pausar_(std::move(Pausar)) {
  // Without a pause function a plain sleep is used, which always answers true, so a stop never
  // ends a wait early.
  if (!pausar_) {
    pausar_ = [](int ms) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return true;
    };
  }
}

QString EntradaImpressao::PegarCampo(int Indice) const {
  // Out of range, including a negative index, gives an empty text.
  return Indice >= 0 && Indice < campos_.size() ? campos_[Indice] : QString();
}

DesfechoImpressao EntradaImpressao::ProcessarArquivoImpressao(const QString& Pasta, const QString& Arquivo) {
  // Cleared first, so after a failed or postponed reading PegarCampo answers empty.
  campos_.clear();
  switch (Ler(CaminhoLocal(Pasta + Arquivo), Arquivo)) {
    case Leitura::Adiada:
      return DesfechoImpressao::Adiado;
    case Leitura::Falhou:
      return DesfechoImpressao::Falhou;
    case Leitura::Lida:
      break;
  }
  return Despachar(Arquivo);
}

// Waits until the request is complete and splits its text into fields. A request its writer still
// holds is waited for in steps up to 15 seconds and then left for a later pass: read now, it could
// be half written. An empty one is read again for the same 15 seconds.
EntradaImpressao::Leitura EntradaImpressao::Ler(const QString& caminho, const QString& Arquivo) {
  const QString inicio = HoraAtual();
  auto passaram = [&inicio] { return DiferencaSegundos(inicio, HoraAtual()); };
  int falhas = 0;
  for (;;) {
    while (ArquivoEmUso(caminho)) {
      // Either the time runs out or the pause reports a stop; in both cases the file is left for a
      // later pass.
      if (passaram() > kSegundosEspera || !pausar_(kPausaMs)) return Leitura::Adiada;
    }
    if (!QFileInfo::exists(caminho)) {
      Falha(QStringLiteral("EP003"),
            QStringLiteral("Impressao - Arquivo: ") + Arquivo +
                QStringLiteral(" Erro: arquivo não encontrado após aguardar processamento."),
            QString());
      return Leitura::Falhou;
    }
    QFile arquivo(caminho);
    QByteArray bytes;
    bool lido = arquivo.open(QIODevice::ReadOnly);
    if (lido) {
      bytes = arquivo.readAll();
      lido = arquivo.error() == QFileDevice::NoError;
    }
    if (!lido) {
      ++falhas;
      // The sixth and seventh failures each write an EP003 line with the file's error text.
      if (falhas >= kLeiturasComAviso) FalhaArquivo(QStringLiteral("EP003"), Arquivo, arquivo.errorString());
      if (falhas >= kLeiturasMaximas) return Leitura::Falhou;
      continue;
    }
    // A UTF-8 byte order mark is dropped so it does not become part of field 0.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QString texto = QString::fromUtf8(bytes);
    if (texto.isEmpty()) {
      // An empty file may still be about to be written, so it is read again until the same 15
      // seconds have passed since the reading began.
      if (passaram() <= kSegundosEspera) {
        if (!pausar_(kPausaMs)) return Leitura::Adiada;
        continue;
      }
      Falha(QStringLiteral("EP004"), QStringLiteral("Impressao - Arquivo: ") + Arquivo + QStringLiteral(" Erro: Arquivo sem linhas "),
            QStringLiteral("Arquivo: ") + Arquivo + QStringLiteral(" Erro: Arquivo sem linhas"));
      return Leitura::Falhou;
    }
    // The lines joined by CR LF; the break after the last line is no part of the last field.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas = texto.split(quebra);
    // "1|d|7\n" splits into "1|d|7" and "", the empty last one goes, and the fields are "1", "d",
    // "7"; a text of a single line break keeps one empty field.
    if (linhas.size() > 1 && linhas.last().isEmpty()) linhas.removeLast();
    // Line breaks inside a field are kept as CR LF, so "a\nb|c" gives the fields "a\r\nb" and "c".
    campos_ = linhas.join(QStringLiteral("\r\n")).split(u'|');
    return Leitura::Lida;
  }
}

DesfechoImpressao EntradaImpressao::Despachar(const QString& Arquivo) {
  const QString tipo = PegarCampo(0);
  // Types 1, 2 and 6 are production; 3 and 4 are checks; any other type reaches the warning
  // dialog.
  const bool producao = tipo == u"1" || tipo == u"2" || tipo == u"6";
  QString data, controle, itens;
  bool reimpressao = false;
  bool venda = false;
  qint16 numeros[3] = {0, 0, 0};
  try {
    data = PegarCampo(1);
    // The control number is read as an integer and written back, so text that is not a whole
    // integer becomes "0".
    controle = QString::number(Numero(PegarCampo(2), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (producao) {
      itens = PegarCampo(3);
      // One trailing comma is dropped: "3,5," becomes "3,5".
      if (itens.endsWith(u',')) itens.chop(1);
      // Only the first character counts, so "SIM" and "S" both set the flag.
      reimpressao = PegarCampo(4).startsWith(u'S');
      venda = PegarCampo(5).startsWith(u'S');
    } else if (tipo == u"3" || tipo == u"4") {
      // Fields 3 to 5 become 16-bit numbers, each 0 when not a whole integer in range.
      for (int i = 0; i < 3; ++i) numeros[i] = Numero16(PegarCampo(3 + i));
    }
  } catch (...) {
    FalhaArquivo(QStringLiteral("EP011"), Arquivo, MensagemDaFalha(std::current_exception()));
    return DesfechoImpressao::Falhou;
  }

  // From here the request counts as handled, unless the print road reports that it did not print.
  DesfechoImpressao resultado = DesfechoImpressao::Tratado;
  try {
    bool impresso = true;
    if (producao) {
      {
        // The lock is held only for the print road call, so the EP010 lines below are written
        // without it.
        std::lock_guard<std::mutex> trava(md_.Trava());
        impresso = operacoes_.ImprLancto(tipo, data, controle, itens, reimpressao, venda);
      }
      if (!impresso) {
        Falha(QStringLiteral("EP010"), QStringLiteral("ImprLancto - Arquivo referente ao erro acima: ") + Arquivo,
              QStringLiteral(" Arquivo referente ao erro acima: ") + Arquivo);
      }
    } else if (tipo == u"3") {
      std::lock_guard<std::mutex> trava(md_.Trava());
      // controle is already a normalized integer text, so toInt reads back the same number.
      impresso = operacoes_.ImprimirConferenciaMesa(data, controle.toInt(), numeros[0], numeros[1], numeros[2]);
    } else if (tipo == u"4") {
      std::lock_guard<std::mutex> trava(md_.Trava());
      impresso = operacoes_.ImprimirConferenciaCartao(data, controle, numeros[0], numeros[1]);
    } else {
      // Shown outside the lock; impresso stays true, so an unknown type still ends as Tratado.
      DialogosAtuais().Avisar(TipoDialogo::Aviso, QStringLiteral("Tipo inválido no arquivo de impressão."),
                              QStringLiteral("Atenção"));
    }
    if (!impresso) resultado = DesfechoImpressao::Falhou;
  } catch (...) {
    // An exception from the print road writes EP011 but leaves the result Tratado.
    FalhaArquivo(QStringLiteral("EP011"), Arquivo, MensagemDaFalha(std::current_exception()));
  }
  return resultado;
}
