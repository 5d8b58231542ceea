#pragma once
// An error raised by the program's own functions, with its message as the user sees it.
#include <QString>
#include <exception>
#include <stdexcept>

class Excecao : public std::runtime_error {
 public:
  explicit Excecao(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
  const QString& Mensagem() const { return mensagem_; }

 private:
  QString mensagem_;
};

// The message of a caught standard exception (its what(), UTF-8), for the user and the logs.
inline QString MensagemDoErro(const std::exception& erro) { return QString::fromUtf8(erro.what()); }

// The message of a caught failure (MensagemDoErro of a standard exception, else "erro desconhecido");
// for the log lines written at the edge of an operation.
inline QString MensagemDaFalha(std::exception_ptr falha) {
  try {
    std::rethrow_exception(falha);
  } catch (const std::exception& e) {
    return MensagemDoErro(e);
  } catch (...) {
    return QStringLiteral("erro desconhecido");
  }
}
