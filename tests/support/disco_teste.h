#pragma once
// Standard error and a full disk as the tests see them: what a call writes to standard error, and
// files that cannot grow past a size while an object lives.
#include <signal.h>
#include <sys/resource.h>

#include <QString>
#include <functional>

// Runs `chamada` with standard error going to the file `arquivo`; what it wrote there (UTF-8).
QString ErrosPadraoDe(const QString& arquivo, const std::function<void()>& chamada);

// While it lives, a write that would take a file of this process past `bytes` fails (EFBIG), as
// on a full disk; the signal such a write sends is ignored meanwhile. The whole process is limited:
// no other thread of the test writes files meanwhile.
class DiscoCheio {
 public:
  explicit DiscoCheio(rlim_t bytes);
  ~DiscoCheio();
  DiscoCheio(const DiscoCheio&) = delete;
  DiscoCheio& operator=(const DiscoCheio&) = delete;

 private:
  struct sigaction sinalAnterior_ {};
  rlimit limiteAnterior_ {};
};
