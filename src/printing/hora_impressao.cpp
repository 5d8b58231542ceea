/*
 * Keeps the clock behind AgoraImpressao in an atomic function pointer, so a test can swap it while
 * other threads read it.
 */
#include "printing/hora_impressao.h"

#include <atomic>

namespace {

QDateTime RelogioDoSistema() { return QDateTime::currentDateTime(); }

std::atomic<RelogioImpressao> relogio{&RelogioDoSistema};

}  // namespace

QDateTime AgoraImpressao() { return relogio.load()(); }

void DefinirRelogioImpressao(RelogioImpressao novo) { relogio.store(novo ? novo : &RelogioDoSistema); }
