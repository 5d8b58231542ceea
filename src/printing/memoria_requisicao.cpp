/*
 * Keeps a per-thread chain of request memories. Each new memory becomes the thread's current one,
 * and its destructor restores the one before it. Nested scopes must therefore end in the reverse
 * order of their creation.
 */
#include "printing/memoria_requisicao.h"

namespace {

// thread_local, so requests handled on different threads each see only their own memory.
thread_local TMemoriaRequisicao* memoriaAtual = nullptr;

}  // namespace

TMemoriaRequisicao::TMemoriaRequisicao() : anterior_(memoriaAtual) { memoriaAtual = this; }

TMemoriaRequisicao::~TMemoriaRequisicao() { memoriaAtual = anterior_; }

TMemoriaRequisicao* TMemoriaRequisicao::Atual() { return memoriaAtual; }

const std::any* TMemoriaRequisicao::Procurar(const QString& chave) const {
  const auto it = respostas_.constFind(chave);
  return it == respostas_.cend() ? nullptr : &it.value();
}

// QHash::insert replaces an answer already stored under the same key.
void TMemoriaRequisicao::Guardar(const QString& chave, std::any valor) { respostas_.insert(chave, std::move(valor)); }
