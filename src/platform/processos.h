#pragma once
// Processes: found by executable name, ended, started through the shell and waited for.
#include <sys/types.h>

#include <QByteArray>
#include <QList>
#include <QString>

// The handle of a started process: its id, 0 for none. Like a Windows process handle it keeps the
// ended process's exit status (as a zombie) until it is waited for or closed.
using IdProcesso = pid_t;

// The running processes (this one included) whose executable name equals `nome` without regard to
// case, a ".exe" on either side ignored. A process's names are its command name
// (/proc/PID/comm), the file name of its executable and the file name of its first argument.
QList<IdProcesso> ProcessosDeNome(const QString& nome);

// Whether a process runs as this program's user.
bool ProcessoDoMesmoUsuario(IdProcesso processo);

// The value a process was started with for one environment variable; empty when it had none or its
// environment cannot be read.
QString AmbienteDoProcesso(IdProcesso processo, const QString& variavel);

// Ends a process at once (SIGKILL); true when it was told. A process started by IniciarComando is
// ended with the command its shell runs (its whole process group).
bool EncerrarProcesso(IdProcesso processo);

// `texto` as one word of a shell command, whatever it holds: in single quotes, each single quote
// of it written as '\''.
QString AspasShell(const QString& texto);

// The environment every process this program starts gets ("NAME=value" entries): this program's
// own, less the secrets of its settings (QUORIN_DB_PASSWORD, QUORIN_SQL_KEY) and the Firebird
// client's password variable (ISC_PASSWORD). No started command needs them, and a command's
// environment is readable by whatever runs as it.
QList<QByteArray> AmbienteSemSegredos();

// Starts `comando` through "/bin/sh -c" in a session of its own, handing none of this program's
// descriptors and none of its secrets (AmbienteSemSegredos) to it. Answers 0 when it could not be
// started.
IdProcesso IniciarComando(const QString& comando);

// Waits without limit for a started process to end and answers its exit code (128 + the signal's
// number when a signal ended it, as the shell reports it). Closes the handle.
quint32 AguardarProcesso(IdProcesso processo);

// Closes the handle without ending the process: its exit status is collected when it ends.
void FecharProcesso(IdProcesso processo);
