#pragma once
// The kinds of sale (TIPO_VENDA) the print road tells apart.
constexpr int kTipoBalcao = 1;
constexpr int kTipoMesa = 3;
constexpr int kTipoCartao = 4;
