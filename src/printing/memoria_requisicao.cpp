#include "printing/memoria_requisicao.h"

namespace {

thread_local TMemoriaRequisicao* atual = nullptr;

}  // namespace

TMemoriaRequisicao::TMemoriaRequisicao() : anterior_(atual) { atual = this; }

TMemoriaRequisicao::~TMemoriaRequisicao() { atual = anterior_; }

TMemoriaRequisicao* TMemoriaRequisicao::Atual() { return atual; }

const std::any* TMemoriaRequisicao::Procurar(const QString& chave) const {
  const auto it = respostas_.constFind(chave);
  return it == respostas_.cend() ? nullptr : &it.value();
}

void TMemoriaRequisicao::Guardar(const QString& chave, std::any valor) { respostas_.insert(chave, std::move(valor)); }
