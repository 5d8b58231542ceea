#pragma once
// What the print road reads of the installation's settings while it handles one request (the
// configuration layout, the screens' control screens and balancing partners, the terminal of a sale
// type, the sale-type labels, the waiters' names) does not change within that request. A
// TMemoriaRequisicao alive on the print thread for the request keeps each answer, so the road asks
// the database once per request instead of once per item or ticket. Outside such a scope every
// look-up asks the database. A look-up that raises keeps nothing; one whose query the database
// refused without raising (the data module logged it) gives the same answer for the rest of the
// request, so that the request's items are handled alike.
#include <QHash>
#include <QString>
#include <any>
#include <type_traits>

class TMemoriaRequisicao {
 public:
  TMemoriaRequisicao();
  ~TMemoriaRequisicao();
  TMemoriaRequisicao(const TMemoriaRequisicao&) = delete;
  TMemoriaRequisicao& operator=(const TMemoriaRequisicao&) = delete;

  // The memory of the request this thread handles; nullptr outside one.
  static TMemoriaRequisicao* Atual();

  const std::any* Procurar(const QString& chave) const;
  void Guardar(const QString& chave, std::any valor);

 private:
  QHash<QString, std::any> respostas_;
  TMemoriaRequisicao* anterior_;
};

// The answer of `consulta` under `chave` (the look-up's table and key), asked once per request.
template <typename Consulta>
auto UmaVezPorRequisicao(const QString& chave, Consulta&& consulta) -> std::decay_t<decltype(consulta())> {
  using Valor = std::decay_t<decltype(consulta())>;
  TMemoriaRequisicao* memoria = TMemoriaRequisicao::Atual();
  if (memoria == nullptr) return consulta();
  if (const std::any* guardado = memoria->Procurar(chave)) return std::any_cast<Valor>(*guardado);
  Valor valor = consulta();
  memoria->Guardar(chave, valor);
  return valor;
}
