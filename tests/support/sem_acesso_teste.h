#pragma once
// A request the service may not open: a file another user wrote with mode 0600. The tests may run
// as root, which passes over file modes; such a test runs the service's side on a thread of its own
// that gives up, for that thread alone, the capabilities that pass over them.
#include <QString>
#include <functional>

// Makes the file at `caminho` one of another user (nobody, 65534) with mode 0600, or, where this
// process cannot give files away, one of mode 0000. Empty when the file is then unreadable on a
// thread of SemPassarPorModos; else why it could not be made so.
QString TornarIlegivel(const QString& caminho);

// Runs `corpo` on a new thread without the capabilities that pass over file modes, and waits for it.
void SemPassarPorModos(const std::function<void()>& corpo);
