#pragma once
// Other processes, services, the TCP probe and the system's version.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "platform/processos.h"

// "Desconhecido": no Windows version applies on Linux.
QString VersaoWindows();

// Ends every other process named GerenciadorQuorinMobile (".exe" or not, any letter case) of this
// installation: the same user and the same Windows root; the result of the last termination, false
// when there was none.
bool EncerrarOutrasInstancias();
// Ends every process other than this one named `NomeExecutavel` (".exe" or not, any letter case)
// that `Escolher` accepts (every one without it); the same result.
bool EncerrarOutrosProcessos(const QString& NomeExecutavel, const std::function<bool(IdProcesso)>& Escolher = {});

// True when a TCP connection to the dotted IPv4 address and port succeeds.
bool PortTCP_IsOpen(quint16 Porta, const QByteArray& IP);

// Starts a command line (through the shell; the window show mode `Mostrar` means nothing here).
// Without `Aguardar` answers 0 and hands the running process out in `Processo`, which the caller
// then owns (EncerrarProcesso, FecharProcesso); with it waits for the end and answers the exit
// code. A start that fails answers 0 with `Processo` 0. On the main thread the window's pending
// events are processed before and after the wait.
quint32 ExecutarProcesso(const QString& Comando, quint16 Mostrar, bool Aguardar, IdProcesso& Processo);
quint32 ExecutarPrograma(const QString& Comando, quint16 Mostrar, bool Aguardar);

// The state of a service (platform/servicos.h) on this machine (`Maquina` empty or this host's
// name); -2 for any other machine.
int StatusServico(const QString& Servico, const QString& Maquina);

// What the service functions hold between calls: the reached service manager and the service.
struct ServicoAberto {
  bool Gerenciador = false;
  QString Servico;
};

// True when the service manager is reachable and knows the service.
bool AbrirServico(const QString& Servico, ServicoAberto& Aberto);

// Starts a service and waits while it is starting: 1 s, then 1 s more each time it is still start
// pending, 30 s at most (then a line of the main log says so).
void IniciarServico(const QString& Servico);
