#pragma once
// An error raised by the program's own functions, with its message as the user sees it.
#include <QString>
#include <stdexcept>

class Excecao : public std::runtime_error {
 public:
  explicit Excecao(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
  const QString& Mensagem() const { return mensagem_; }

 private:
  QString mensagem_;
};
