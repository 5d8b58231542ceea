#pragma once
// A TCP connection probe over IPv4.
#include <QByteArray>
#include <QtGlobal>

// True when a blocking connect to the dotted IPv4 address and port succeeds (the system's own
// connect time-out applies). The socket is closed in every case.
bool ConexaoTcpAceita(quint16 porta, const QByteArray& ip);
