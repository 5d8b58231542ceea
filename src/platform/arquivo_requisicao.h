#pragma once
// A request file of the request folder. Other programs and users write into that folder, so every
// entry is outside input: only an ordinary file is a request. It is opened without following a link
// and without waiting (a named pipe or a device would hold the reader for good), it is known to be
// an ordinary file through the descriptor it was opened with, and it is read only up to a bound.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The most that is read of a request: 64 KiB (a print request of 1500 items is under 10 KiB).
constexpr qint64 kLimiteRequisicao = 64 * 1024;

class ArquivoRequisicao {
 public:
  enum class Abertura {
    Aberto,
    Ausente,       // no entry of that name
    NaoOrdinario,  // a link, a folder, a named pipe, a device, a socket: no request
    Falhou,        // the system refused the opening (permission); Erro() says why
  };

  ArquivoRequisicao() = default;
  ~ArquivoRequisicao();
  ArquivoRequisicao(const ArquivoRequisicao&) = delete;
  ArquivoRequisicao& operator=(const ArquivoRequisicao&) = delete;

  // Opens the Linux path for reading; an object already open is closed first.
  Abertura Abrir(const QString& caminho);
  // The system's text of the last failure (opening or reading).
  QString Erro() const { return erro_; }
  // Size and modification time at the opening.
  qint64 Tamanho() const { return tamanho_; }
  QDateTime Modificacao() const { return modificacao_; }

  // At most `limite` bytes from the start; with `primeiraLinha` the reading ends after the first
  // line end (CR or LF, kept). Nothing when the reading failed.
  std::optional<QByteArray> Ler(qint64 limite, bool primeiraLinha = false);

 private:
  void Fechar();

  int fd_ = -1;
  QString erro_;
  qint64 tamanho_ = 0;
  QDateTime modificacao_;
};
