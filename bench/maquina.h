#pragma once
// The machine a bench ran on, printed before its figures: the cores, the CPU model and the load.
#include <QFile>
#include <QThread>
#include <cstdio>

inline void ImprimirMaquina() {
  QByteArray modelo = "?";
  QFile cpuinfo("/proc/cpuinfo");
  if (cpuinfo.open(QIODevice::ReadOnly))
    for (const QByteArray& linha : cpuinfo.readAll().split('\n'))
      if (linha.startsWith("model name")) {
        modelo = linha.mid(linha.indexOf(':') + 1).trimmed();
        break;
      }
  QFile carga("/proc/loadavg");
  const QList<QByteArray> media = carga.open(QIODevice::ReadOnly) ? carga.readAll().split(' ') : QList<QByteArray>();
  std::printf("machine: %d cores, %s, load average %s\n", QThread::idealThreadCount(), modelo.constData(),
              media.size() >= 3 ? (media[0] + " " + media[1] + " " + media[2]).constData() : "?");
}
