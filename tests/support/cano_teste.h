#pragma once
// Named pipes planted in a folder, and calls such a pipe could hold for good: a reader that opens
// one without O_NONBLOCK waits for a writer that never comes.
#include <QString>
#include <QStringList>
#include <functional>

// Makes a named pipe at the Linux path; false when it cannot.
bool CriarCano(const QString& caminho);

// Runs `corpo` on a thread of its own and answers false when it did not end within the limit only a
// hang reaches (support/limite_teste.h: held by a pipe); the pipes of `canos` are then opened for writing and closed, which lets such a reader go,
// and the call is waited for.
bool AcabouSemSerSegurado(const std::function<void()>& corpo, const QStringList& canos);
