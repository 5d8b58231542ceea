#pragma once
// The configured number of decimals of printed quantities (`iCFG_QTDECASASDEC`). Owned by the
// configuration load, which sets it at each load and refresh; everyone else only reads it.
#include <atomic>

inline std::atomic<int> g_iCasasDecimaisQuantidade{0};

inline int QuantidadeCasasDecimais() { return g_iCasasDecimaisQuantidade.load(std::memory_order_relaxed); }

inline void DefinirQuantidadeCasasDecimais(int casas) {
  g_iCasasDecimaisQuantidade.store(casas, std::memory_order_relaxed);
}
