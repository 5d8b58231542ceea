#pragma once
// An environment built with QProcessEnvironment, as the "NAME=value" entries ExecutarAteOFim takes.
#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

inline QList<QByteArray> EntradasAmbiente(const QProcessEnvironment& ambiente) {
  QList<QByteArray> entradas;
  for (const QString& entrada : ambiente.toStringList()) entradas << entrada.toLocal8Bit();
  return entradas;
}
