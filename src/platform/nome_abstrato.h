#pragma once
// Who holds a name of the abstract socket namespace (a local socket name that lives in no folder),
// as the system's socket diagnostics list the sockets that listen: every local user can take any
// such name, so its holder is known only from the system.
#include <sys/types.h>

#include <QString>
#include <optional>

// The user of the socket that listens on `nome` (the name as QLocalServer's abstract-namespace
// option takes it, without the leading zero byte); none when no socket listens on it or the system
// does not say.
std::optional<uid_t> UsuarioQueEscuta(const QString& nome);
