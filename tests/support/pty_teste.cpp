#include "support/pty_teste.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

ParPtyTeste::ParPtyTeste() {
  mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  terminal_ = QString::fromLocal8Bit(::ptsname(mestre_));
  escravo_ = ::open(terminal_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (escravo_ < 0) throw std::runtime_error("cannot open the pseudo-terminal's terminal side");
  // A fresh line echoes and translates line ends, as a serial port left in its default mode.
  termios modo{};
  ::tcgetattr(escravo_, &modo);
  modo.c_oflag |= OPOST | ONLCR;
  ::tcsetattr(escravo_, TCSANOW, &modo);
}

ParPtyTeste::~ParPtyTeste() {
  if (escravo_ >= 0) ::close(escravo_);
  if (mestre_ >= 0) ::close(mestre_);
}
