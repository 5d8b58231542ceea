#pragma once
// The fuzzers hand each input to the readers as the file a peer would drop: written to one scratch
// file in memory-backed storage and read back through the program's own readers.
#include <QByteArray>
#include <QString>

// The scratch file's path, holding exactly `dados`.
QString GravarEntrada(const QByteArray& dados, const char* extensao);
