#pragma once
// Whether the installation keeps its settings in the key/value layout (more than one CONFIGGERAL
// row of the store) or in the legacy one; asked once per request (memoria_requisicao.h).
bool ConfiguracaoChaveValor();
