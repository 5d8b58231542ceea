#pragma once
// The two log writers every part of the program writes to. Neither lets a failure out: a line that
// cannot be written is dropped, and standard error says so (AvisarLogNaoGravado). Each file is
// written under a lock of its own, so lines of different threads never mix; between processes the
// file is held like every other log writer holds it (platform/compartilhamento.h) and a writer held
// elsewhere is retried a few times.
#include <QDateTime>
#include <QString>

// The mode logs and traces are created with: readable by the service's user and group only (the
// remote statements are in the "Execucao" log in the clear).
constexpr int kPermissoesLog = 0640;

// The main log's folder (the data module's `sPathLog`, a Linux path ending in "/"). Until it is set
// it is the program's folder plus "Log/".
void DefinirPastaLog(const QString& pasta);
QString PastaLog();

// The terminal number the log lines are sent with to the cloud log (the data module's `iPDV_CODIGO`).
void DefinirTerminalLog(int pdv);

// One line "dd/mm/yyyy hh:nn:ss text" of the main log PastaLog() + "GerenciadorQuorinMobile.LOG"
// (the folder is made when missing, one level), in the ANSI code page, ended by CR LF.
void GravarLog(const QString& Mensagem);

// GravarLog, and the same line on standard error (the journal under systemd), at once: what
// whoever runs the service must read where they look for it (why a start cannot complete, a
// settings file ignored).
void GravarLogEErroPadrao(const QString& Mensagem);

// Says on standard error that the log or trace file `Arquivo` could not be written, and why
// (`Motivo`): at most once a minute for each file, so that a full disk or a folder gone is not
// silent and does not fill the journal either. Never fails.
void AvisarLogNaoGravado(const QString& Arquivo, const QString& Motivo);

// One line "hh:nn:ss.zzz text" of the day's file of a category, "C:\QuorinWin\Log\" +
// "GerencMobile_yyyy-mm-dd_" + the category trimmed + ".LOG" (the folder is made with every missing
// level); name and line come from the one reading of the clock `Agora`.
void GravarLogCategoria(const QString& Categoria, const QString& Mensagem);
void GravarLogCategoria(const QString& Categoria, const QString& Mensagem, const QDateTime& Agora);

// A file name as log lines show it: its line breaks and other control characters written as "\r",
// "\n", "\t" or "\x" + two hex digits ("\u" + four above U+00FF, the Unicode line and paragraph
// separators included), so that a name dropped into the request folder cannot forge a line of a log.
QString NomeNoLog(const QString& Nome);
