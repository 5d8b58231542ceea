/*
 * Builds and serves the one-record configuration cache. A builder calls Fechar, then DefinirCampo
 * for each setting with a type from TipoDoNome, then Abrir, then AtribuirTexto to fill the values.
 * Each value is converted from text by its field's type before it is stored. Reads go through
 * FieldByName, which matches names case-insensitively and fails the same way for a missing field
 * as for a closed cache.
 */
#include "data/tabelas/cache_configuracoes.h"

#include "data/banco/erros_banco.h"
#include "platform/conversao_inteiro.h"
#include "platform/regional.h"

CacheConfiguracoes::Tipo CacheConfiguracoes::TipoDoNome(const QString& nomeTipo) {
  if (nomeTipo == u"INTEGER") return Tipo::Inteiro;
  if (nomeTipo == u"SMALLINT") return Tipo::Inteiro16;
  if (nomeTipo == u"FLOAT") return Tipo::Flutuante;
  if (nomeTipo == u"DATETIME") return Tipo::DataHora;
  if (nomeTipo == u"DATE") return Tipo::Data;
  if (nomeTipo == u"TIME") return Tipo::Hora;
  if (nomeTipo == u"BLOB") return Tipo::Blob;
  return Tipo::Texto;  // "CHAR", "VARCHAR" and any name the list does not know
}

void CacheConfiguracoes::Fechar() {
  aberto_ = false;
  campos_.clear();
  registro_.clear();
}

void CacheConfiguracoes::DefinirCampo(const QString& nome, Tipo tipo, int tamanho) {
  if (TemCampo(nome)) throw ErroDataset(QString("Duplicate field name '%1'").arg(nome));
  campos_.push_back({nome, tipo, tamanho});
}

void CacheConfiguracoes::Abrir() {
  registro_.assign(campos_.size(), Valor{});
  aberto_ = true;
}

int CacheConfiguracoes::Indice(const QString& nome) const {
  for (std::size_t i = 0; i < campos_.size(); ++i) {
    if (campos_[i].nome.compare(nome, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

QStringList CacheConfiguracoes::NomesCampos() const {
  QStringList nomes;
  for (const Definicao& campo : campos_) nomes << campo.nome;
  return nomes;
}

Campo CacheConfiguracoes::FieldByName(const QString& nome) const {
  const int i = aberto_ ? Indice(nome) : -1;
  if (i < 0) throw ErroDataset(QString("Field '%1' not found").arg(nome));
  return Campo(campos_[static_cast<std::size_t>(i)].nome, registro_[static_cast<std::size_t>(i)]);
}

Valor CacheConfiguracoes::Converter(const Definicao& campo, const QString& texto) {
  if (texto.isEmpty()) return {};
  // The text is wrapped in a Campo once, so the float and date conversions reuse Campo's own
  // parsing.
  const Campo lido(campo.nome, texto);
  switch (campo.tipo) {
    case Tipo::Texto:
      // Text wider than the field is cut; with width 3, "ABCDE" is kept as "ABC".
      return campo.tamanho > 0 ? texto.left(campo.tamanho) : texto;
    case Tipo::Blob:
      return texto;
    case Tipo::Inteiro:
    case Tipo::Inteiro16: {
      // SMALLINT text is bounded to qint16 and INTEGER text to qint32, then stored as an exact
      // decimal of scale 0, e.g. "42" becomes Decimal{42, 0}.
      const FaixaInteiro faixa = campo.tipo == Tipo::Inteiro16 ? FaixaDe<qint16>() : FaixaDe<qint32>();
      return Decimal{TextoParaInteiro(texto.trimmed(), faixa.minimo, faixa.maximo), 0};
    }
    case Tipo::Flutuante:
      return lido.AsFloat();
    case Tipo::DataHora:
      return lido.AsDateTime();
    case Tipo::Data:
      // A date is read through the date-time conversion and keeps only its date part.
      return lido.AsDateTime().date();
    case Tipo::Hora: {
      QTime hora;
      // Times go through the regional settings' reader, and a text it rejects raises
      // ErroConversao.
      if (!ConfiguracaoRegional().LerHora(texto, hora))
        throw ErroConversao(qUtf8Printable(QString("'%1' is not a valid time").arg(texto)));
      return hora;
    }
  }
  return texto;
}

void CacheConfiguracoes::AtribuirTexto(const QString& nome, const QString& texto) {
  const int i = aberto_ ? Indice(nome) : -1;
  // The closed check comes first, so a closed cache reports that it is closed rather than
  // reporting a missing field.
  if (!aberto_) throw ErroDataset(QStringLiteral("Cannot perform this operation on a closed dataset"));
  if (i < 0) throw ErroDataset(QString("Field '%1' not found").arg(nome));
  registro_[static_cast<std::size_t>(i)] = Converter(campos_[static_cast<std::size_t>(i)], texto);
}
