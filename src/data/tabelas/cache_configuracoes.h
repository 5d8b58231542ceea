#pragma once
// The configuration cache: one record with one typed field per active key/value setting, defined at
// run time from the settings' own type names. Fields are found by name without regard to letter
// case; a field that is not there (or a cache that was never built) raises ErroDataset
// "Field 'X' not found", as the readers of the settings expect.
#include <QString>
#include <QStringList>
#include <vector>

#include "data/banco/campo.h"

class CacheConfiguracoes {
 public:
  enum class Tipo { Texto, Inteiro, Inteiro16, Flutuante, DataHora, Data, Hora, Blob };

  // The field type of a setting's type name (already trimmed, compared exactly). Names outside the
  // installation's list are kept as text.
  static Tipo TipoDoNome(const QString& nomeTipo);

  // Closes the cache and clears its field definitions.
  void Fechar();
  // Adds a field definition while the cache is closed; raises ErroDataset for a name defined twice.
  // `tamanho` is the width of a text field (0 or less: no width).
  void DefinirCampo(const QString& nome, Tipo tipo, int tamanho);
  // Opens the cache with its one record, every field empty.
  void Abrir();
  bool Active() const { return aberto_; }

  bool TemCampo(const QString& nome) const { return Indice(nome) >= 0; }
  QStringList NomesCampos() const;
  // The field of the record; raises ErroDataset "Field 'X' not found".
  Campo FieldByName(const QString& nome) const;
  // Gives a field a value written as text, converted by the field's type (an empty text empties
  // it; a text field keeps at most its width). Raises ErroDataset when the cache is closed or has
  // no such field, ErroConversao when the type cannot take the text; the field is then unchanged.
  void AtribuirTexto(const QString& nome, const QString& texto);

 private:
  struct Definicao {
    QString nome;
    Tipo tipo = Tipo::Texto;
    int tamanho = 0;
  };

  int Indice(const QString& nome) const;
  static Valor Converter(const Definicao& campo, const QString& texto);

  std::vector<Definicao> campos_;
  std::vector<Valor> registro_;
  bool aberto_ = false;
};
