/*
 * Keeps the failing ports in a table keyed by port text, all under one mutex. Each entry holds the
 * wall-clock time of its first failure, the steady-clock time of its next try, its current pause
 * and a running sequence number. Falhou inserts an entry or doubles its pause, and Respondeu
 * removes it. EstadoDa compares the clock with the next-try time. Aguardando lists the entries
 * sorted by their sequence. DefinirRelogio swaps the clock used for all these comparisons.
 */
#include "printing/impressoras/portas_sem_resposta.h"

#include <algorithm>

namespace {

// With kPausaMaxima the successive pauses run 5, 10, 20, 40, 60, 60 s.
constexpr std::chrono::seconds kPrimeiraPausa{5};
constexpr std::chrono::seconds kPausaMaxima{60};

}  // namespace

TPortasSemResposta::Relogio::time_point TPortasSemResposta::Agora() const {
  // Callers call this only with trava_ held, so DefinirRelogio cannot replace relogio_ while it is
  // being read.
  return relogio_ ? relogio_() : Relogio::now();
}

TPortasSemResposta::Estado TPortasSemResposta::EstadoDa(const QString& porta) const {
  const std::lock_guard<std::mutex> guarda(trava_);
  const auto f = falhas_.constFind(porta);
  if (f == falhas_.cend()) return Estado::Livre;
  // A port counts as Devida from the exact instant of its next-try time (>=), not only after it.
  return Agora() >= f->proxima ? Estado::Devida : Estado::Aguardando;
}

bool TPortasSemResposta::Falhou(const QString& porta) {
  const std::lock_guard<std::mutex> guarda(trava_);
  const auto agora = Agora();
  const auto f = falhas_.find(porta);
  if (f == falhas_.end()) {
    // ordem_ grows only on a first failure and Limpar does not reset it, so each entry's number is
    // unique and orders ports by when they first failed; a repeated failure keeps its place.
    falhas_.insert(porta, Falha{QDateTime::currentDateTime(), agora + kPrimeiraPausa, kPrimeiraPausa, ++ordem_});
    return true;
  }
  // Worked: a port at 40 s fails again and gets min(80, 60) = 60 s; every later failure stays at
  // 60 s.
  f->pausa = std::min(f->pausa * 2, kPausaMaxima);
  // The next try is counted from this failure, not from the previous due time.
  f->proxima = agora + f->pausa;
  return false;
}

bool TPortasSemResposta::Respondeu(const QString& porta) {
  const std::lock_guard<std::mutex> guarda(trava_);
  return falhas_.remove(porta) > 0;
}

std::vector<TPortasSemResposta::PortaAguardando> TPortasSemResposta::Aguardando() const {
  std::vector<std::pair<quint64, PortaAguardando>> lista;
  {
    const std::lock_guard<std::mutex> guarda(trava_);
    // QHash iterates in no set order, so the entries are copied under the lock and sorted by ordem
    // after it is released.
    for (auto f = falhas_.cbegin(); f != falhas_.cend(); ++f) lista.push_back({f->ordem, {f.key(), f->desde}});
  }
  std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PortaAguardando> portas;
  for (auto& [ordem, p] : lista) portas.push_back(std::move(p));
  return portas;
}

void TPortasSemResposta::Limpar() {
  const std::lock_guard<std::mutex> guarda(trava_);
  falhas_.clear();
}

void TPortasSemResposta::DefinirRelogio(std::function<Relogio::time_point()> relogio) {
  const std::lock_guard<std::mutex> guarda(trava_);
  relogio_ = std::move(relogio);
}

TPortasSemResposta& PortasSemResposta() {
  // A function-local static: built on the first call, with initialization that C++ makes
  // thread-safe.
  static TPortasSemResposta portas;
  return portas;
}
