/*
 * Turns a filter text into a predicate by recursive descent. Ou calls E, E calls Termo, and Termo
 * calls back into Ou for parentheses, which makes AND bind tighter than OR. All parsing happens
 * once, here. The result is a chain of lambdas that read each row's fields through the table's
 * CampoDe. A single position pos_ walks the text, and Recusar raises ErroDataset at the first part
 * the reader cannot take.
 */
#include "data/tabelas/filtro_tabela.h"

#include <memory>
#include <variant>

#include "data/banco/erros_banco.h"

namespace {

using Predicado = TTabelaDados::Predicado;

// Reads one filter text from its start to its end, a part at a time (recursive descent).
class LeitorFiltro {
 public:
  explicit LeitorFiltro(const QString& texto) : texto_(texto) {}

  Predicado Ler() {
    PularEspacos();
    if (Fim()) return [](const TTabelaDados&, const TTabelaDados::Linha&) { return true; };
    Predicado selecao = Ou();
    PularEspacos();
    // Text left over after a complete filter, such as an unmatched ')', is refused rather than
    // ignored.
    if (!Fim()) Recusar();
    return selecao;
  }

 private:
  // Either side of an OR.
  Predicado Ou() {
    Predicado esquerda = E();
    while (Palavra(u"OR")) {
      Predicado direita = E();
      // Each OR folds onto the left, so A OR B OR C becomes (A OR B) OR C, and || skips the right
      // side once the left is true.
      esquerda = [esquerda, direita](const TTabelaDados& t, const TTabelaDados::Linha& l) {
        return esquerda(t, l) || direita(t, l);
      };
    }
    return esquerda;
  }

  // Either side of an AND.
  Predicado E() {
    Predicado esquerda = Termo();
    while (Palavra(u"AND")) {
      Predicado direita = Termo();
      esquerda = [esquerda, direita](const TTabelaDados& t, const TTabelaDados::Linha& l) {
        return esquerda(t, l) && direita(t, l);
      };
    }
    return esquerda;
  }

  // A comparison, or a filter in parentheses.
  Predicado Termo() {
    PularEspacos();
    if (Sinal(u'(')) {
      Predicado dentro = Ou();
      PularEspacos();
      if (!Sinal(u')')) Recusar();
      return dentro;
    }
    const QString campo = Nome();
    PularEspacos();
    const QString operador = Operador();
    PularEspacos();
    const std::variant<int, QString> valor = Valor();
    // Maps a three-way order to the operator's truth. Only >= can reach the end, because Operador
    // returns nothing outside the six operators.
    const auto resultado = [operador](int ordem) {
      if (operador == u"=") return ordem == 0;
      if (operador == u"<>") return ordem != 0;
      if (operador == u"<") return ordem < 0;
      if (operador == u"<=") return ordem <= 0;
      if (operador == u">") return ordem > 0;
      return ordem >= 0;
    };
    if (const int* numero = std::get_if<int>(&valor)) {
      const int n = *numero;
      return [campo, n, resultado](const TTabelaDados& t, const TTabelaDados::Linha& l) {
        // A number compares with the field's integer value. For VIT_NUMLANCTO = 5, a row holding 5
        // gives order 0, which is true for =.
        const int v = t.CampoDe(l, campo).AsInteger();
        return resultado(v < n ? -1 : (v > n ? 1 : 0));
      };
    }
    const QString textoValor = std::get<QString>(valor);
    return [campo, textoValor, resultado](const TTabelaDados& t, const TTabelaDados::Linha& l) {
      // Text compares case-sensitively, so 'n' does not match a field holding "N".
      return resultado(QString::compare(t.CampoDe(l, campo).AsString(), textoValor));
    };
  }

  QString Nome() {
    const qsizetype inicio = pos_;
    while (!Fim() && (texto_[pos_].isLetterOrNumber() || texto_[pos_] == u'_')) ++pos_;
    if (pos_ == inicio) Recusar();
    return texto_.mid(inicio, pos_ - inicio);
  }

  QString Operador() {
    // Two-character operators are tried first, so "<=" is not read as "<" followed by "=".
    for (const char16_t* operador : {u"<>", u"<=", u">=", u"=", u"<", u">"}) {
      const QString o = QString::fromUtf16(operador);
      if (texto_.mid(pos_, o.size()) == o) {
        pos_ += o.size();
        return o;
      }
    }
    Recusar();
  }

  std::variant<int, QString> Valor() {
    if (Sinal(u'\'')) {
      QString valor;
      for (;;) {
        if (Fim()) Recusar();
        const QChar c = texto_[pos_++];
        if (c != u'\'') {
          valor += c;
        } else if (Sinal(u'\'')) {
          valor += u'\'';
        } else {
          return valor;
        }
      }
    }
    const qsizetype inicio = pos_;
    if (!Fim() && texto_[pos_] == u'-') ++pos_;
    while (!Fim() && texto_[pos_].isDigit()) ++pos_;
    bool ok = false;
    // A lone "-", no digits at all, or a number beyond int range makes toInt fail, and the filter
    // is refused.
    const int numero = texto_.mid(inicio, pos_ - inicio).toInt(&ok);
    if (!ok) Recusar();
    return numero;
  }

  // Takes the keyword when it comes next, as a word of its own.
  bool Palavra(QStringView palavra) {
    PularEspacos();
    const qsizetype fim = pos_ + palavra.size();
    if (texto_.mid(pos_, palavra.size()).compare(palavra, Qt::CaseInsensitive) != 0) return false;
    // A keyword glued to a name, as in ORDEM, is not taken as OR.
    if (fim < texto_.size() && (texto_[fim].isLetterOrNumber() || texto_[fim] == u'_')) return false;
    pos_ = fim;
    return true;
  }

  bool Sinal(QChar c) {
    if (Fim() || texto_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  void PularEspacos() {
    while (!Fim() && texto_[pos_].isSpace()) ++pos_;
  }

  bool Fim() const { return pos_ >= texto_.size(); }

  [[noreturn]] void Recusar() const { throw ErroDataset(QString("Filter '%1' not understood").arg(texto_)); }

  // Held by reference: the reader lives only within the LerFiltro call, and the predicates capture
  // copies of what they need rather than this text.
  const QString& texto_;
  qsizetype pos_ = 0;
};

}  // namespace

TTabelaDados::Predicado LerFiltro(const QString& texto) { return LeitorFiltro(texto).Ler(); }
