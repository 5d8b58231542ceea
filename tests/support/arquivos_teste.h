#pragma once
// Throw-away folders for the file tests: the Windows drive root (QUORIN_ROOT) and the current
// folder pointed at a fresh folder while the object lives, and small file helpers.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PastaDeTeste {
 public:
  // Points QUORIN_ROOT at <folder>/raiz and the current folder at <folder>/atual.
  PastaDeTeste();
  ~PastaDeTeste();
  PastaDeTeste(const PastaDeTeste&) = delete;
  PastaDeTeste& operator=(const PastaDeTeste&) = delete;

  QString Caminho(const QString& relativo = QString()) const;  // inside the folder
  QString Raiz() const { return Caminho(QStringLiteral("raiz")); }
  QString Atual() const { return Caminho(QStringLiteral("atual")); }

 private:
  QTemporaryDir pasta_;
  QByteArray raizAnterior_;
  bool tinhaRaiz_ = false;
  QString atualAnterior_;
};

QByteArray LerArquivo(const QString& caminho);
// Writes a file, making its folders first.
void GravarArquivo(const QString& caminho, const QByteArray& conteudo);
// GravarArquivo, with the file's modification time set `idadeSegundos` seconds before now.
void GravarArquivoAntigo(const QString& caminho, const QByteArray& conteudo, int idadeSegundos);
// The day's lines of a category log under the current Windows root, without their time stamps.
QStringList LinhasCategoria(const QString& categoria);
