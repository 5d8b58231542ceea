/*
 * Parses the handhelds' lock and remote-SQL request lines by 1-based fixed columns, builds the
 * lines of their replies and writes those replies. Lines split the bytes that were read into
 * lines. LerRequisicao retries reading a few times and reads no further once the file is gone or
 * is not an ordinary file. The reply names come from the request's name made upper case.
 */
#include "service/travamento/requisicao_travamento.h"

#include <QStringDecoder>
#include <chrono>
#include <limits>
#include <thread>

#include "data/funcoes/funcoes_texto.h"
#include "platform/arquivo_requisicao.h"
#include "platform/arquivo_resposta.h"
#include "platform/conversao_inteiro.h"

namespace {

// Tries of a request that cannot be read, and the pause between two of them. A request still
// unreadable after them waits for the next pass, so the lock thread is never held by one file.
constexpr int kTentativasLeitura = 3;
// Three tries with a pause between each pair of them: at most 10 ms of sleeping.
constexpr int kPausaLeituraMs = 5;

// Delphi-style Copy: Quantidade characters from the 1-based position; empty beyond the end.
QString Colunas(const QString& Linha, int Inicio, int Quantidade) { return Linha.mid(Inicio - 1, Quantidade); }

// Each field is its value zero-padded to its width and then a "|". For example, Valor 5 with
// Largura 2 gives "05|".
QString CampoRetorno(int Valor, int Largura) { return ZerosEsquerda(QString::number(Valor), Largura) + u'|'; }

// Splits on CR, LF or CR LF, each counted as one break. For example, "A\r\nB\nC" gives A, B and C.
// A final break adds no empty line, but "A\r\r" gives "A" and "".
QStringList Linhas(const QByteArray& bytes) {
  QByteArrayView dados(bytes);
  // The UTF-8 byte-order mark is dropped before decoding, so it never shows up in the first
  // column.
  if (dados.startsWith("\xEF\xBB\xBF")) dados = dados.sliced(3);
  const QString texto = QStringDecoder(QStringDecoder::Utf8).decode(dados);
  QStringList linhas;
  qsizetype inicio = 0;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    if (texto[i] != u'\r' && texto[i] != u'\n') continue;
    linhas << texto.mid(inicio, i - inicio);
    // CR LF is taken as one break instead of two.
    if (texto[i] == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') ++i;
    inicio = i + 1;
  }
  // The last line, when it has no break after it.
  if (inicio < texto.size()) linhas << texto.mid(inicio);
  return linhas;
}

// Only the first line is read, and at most its first 64 KiB.
std::optional<LeituraRequisicao> LerUmaVez(const QString& caminho, bool& outra) {
  ArquivoRequisicao arquivo;
  const ArquivoRequisicao::Abertura abertura = arquivo.Abrir(caminho);
  // A missing file or one that is not ordinary sets `outra`, which tells LerRequisicao to stop
  // retrying.
  outra = abertura == ArquivoRequisicao::Abertura::Ausente || abertura == ArquivoRequisicao::Abertura::NaoOrdinario;
  if (abertura != ArquivoRequisicao::Abertura::Aberto) return std::nullopt;
  const std::optional<QByteArray> bytes = arquivo.Ler(kLimiteRequisicao, true);
  if (!bytes) return std::nullopt;
  LeituraRequisicao leitura;
  leitura.Modificacao = arquivo.Modificacao();
  leitura.Linhas = Linhas(*bytes);
  return leitura;
}

}  // namespace

// Text that is not a number, including the empty text of a column past the end, gives `Padrao`.
int InteiroOuPadrao(const QString& Texto, int Padrao) {
  return static_cast<int>(
      LerInteiro(Texto, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).value_or(Padrao));
}

RequisicaoTravamento LerRequisicaoTravamento(const QString& Linha) {
  RequisicaoTravamento req;
  // For example, "1 05 0000000123 1 004" gives operation 1, pocket 5, control 123, reply true and
  // sale type 4.
  req.Operacao = InteiroOuPadrao(Colunas(Linha, 1, 1), 0);
  req.Pocket = InteiroOuPadrao(Colunas(Linha, 3, 2), 0);
  req.Controle = InteiroOuPadrao(Colunas(Linha, 6, 10), 0);
  req.Responder = Colunas(Linha, 17, 1) == u"1";
  req.TipoVenda = InteiroOuPadrao(Colunas(Linha, 19, 3), 3);
  return req;
}

QString TipoDoTravamento(int Operacao, int TipoVenda) {
  switch (Operacao) {
    case 1:
    case 2:
      // For example, operation 1 with sale type 4 gives "C", and operation 2 with sale type 3
      // gives "M".
      return TipoVenda == 4 ? QStringLiteral("C") : QStringLiteral("M");
    case 4:
    case 5:
    case 6:
      return QStringLiteral("P");
    default:
      return QString();
  }
}

RequisicaoSQL LerRequisicaoSQL(const QString& Linha) {
  RequisicaoSQL req;
  req.Pocket = InteiroOuPadrao(Colunas(Linha, 1, 2), 0);
  req.Controle = InteiroOuPadrao(Colunas(Linha, 4, 10), 0);
  req.Confirmar = Colunas(Linha, 15, 1) == u"1";
  req.TipoVenda = InteiroOuPadrao(Colunas(Linha, 17, 3), 3);
  // Takes columns 21 up to the last character but one. A 25-character line gives columns 21 to 24,
  // and a line of 21 characters or fewer gives nothing.
  req.SQLCriptografado = Linha.size() > 21 ? Colunas(Linha, 21, static_cast<int>(Linha.size()) - 21) : QString();
  return req;
}

QString LinhaRetornoTravamento(const RequisicaoTravamento& Req, int Resultado) {
  // For the example request with result 1, this gives "1|05|0000000123|1|004|".
  return CampoRetorno(Req.Operacao, 1) + CampoRetorno(Req.Pocket, 2) + CampoRetorno(Req.Controle, 10) +
         CampoRetorno(Resultado, 1) + CampoRetorno(Req.TipoVenda, 3);
}

QString LinhaRetornoSQL(const RequisicaoSQL& Req, int Resultado) {
  return CampoRetorno(Req.Pocket, 2) + CampoRetorno(Req.Controle, 10) + CampoRetorno(Resultado, 1) +
         CampoRetorno(Req.TipoVenda, 3);
}

NomesRetorno NomesDoRetorno(const QString& Pasta, const QString& Arquivo, const QString& Extensao) {
  // The name is made upper case before the replacement, so `Extensao` must be given in capitals.
  // For example, "p01.lck" with "LCK" gives "P01.TMP" and "P01.RET".
  const QString temporario = SubstituirTexto(Arquivo.toUpper(), Extensao, QStringLiteral("TMP"));
  return {Pasta + temporario, Pasta + SubstituirTexto(temporario, QStringLiteral("TMP"), QStringLiteral("RET"))};
}

bool GravarRetorno(const NomesRetorno& Nomes, const QString& Linha) {
  // The bytes are the byte-order mark, then the line in UTF-8, then CR LF.
  return GravarArquivoResposta(Nomes.Temporario, Nomes.Final, "\xEF\xBB\xBF" + Linha.toUtf8() + "\r\n");
}

std::optional<LeituraRequisicao> LerRequisicao(const QString& Caminho) {
  for (int tentativa = 1; tentativa <= kTentativasLeitura; ++tentativa) {
    bool semRequisicao = false;  // gone, or no ordinary file
    if (auto leitura = LerUmaVez(Caminho, semRequisicao)) return leitura;
    // A missing file or one that is not ordinary is not retried.
    if (semRequisicao) return std::nullopt;
    // No pause follows the last try.
    if (tentativa < kTentativasLeitura) std::this_thread::sleep_for(std::chrono::milliseconds(kPausaLeituraMs));
  }
  return std::nullopt;
}
