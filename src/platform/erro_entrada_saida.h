#pragma once
// The error raised when a file, device or printer port cannot be opened, written or closed.
#include <QString>
#include <cstring>
#include <stdexcept>

class ErroEntradaSaida : public std::runtime_error {
 public:
  explicit ErroEntradaSaida(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
  QString Mensagem() const { return QString::fromStdString(what()); }
};

// The system's text of `erro` (an errno value).
inline QString TextoDoErroSistema(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

// Raises ErroEntradaSaida with the system's text of `erro`.
[[noreturn]] inline void ErroDoSistema(int erro) { throw ErroEntradaSaida(TextoDoErroSistema(erro)); }
