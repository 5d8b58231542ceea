/*
 * Clears the ambient set, then rewrites the thread's capability sets only when an inheritable bit
 * was set, zeroing the inheritable sets and keeping permitted and effective.
 */
#include "platform/capacidades.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

void ReterCapacidades() {
  ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
  __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct dados[_LINUX_CAPABILITY_U32S_3]{};
  if (::syscall(SYS_capget, &cabecalho, dados) != 0) return;
  bool herdaveis = false;
  for (auto& parte : dados) {
    herdaveis = herdaveis || parte.inheritable != 0;
    parte.inheritable = 0;
  }
  if (herdaveis) ::syscall(SYS_capset, &cabecalho, dados);
}
