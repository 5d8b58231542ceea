/*
 * Installs a do-nothing SIGPIPE handler with SA_RESTART, so writes to a broken pipe fail instead.
 */
#include "platform/sinal_pipe.h"

#include <signal.h>

namespace {

void AoSinalPipe(int) {}

}  // namespace

void IgnorarSinalPipe() {
  struct sigaction acao {};
  acao.sa_handler = AoSinalPipe;
  sigemptyset(&acao.sa_mask);
  acao.sa_flags = SA_RESTART;
  ::sigaction(SIGPIPE, &acao, nullptr);
}
