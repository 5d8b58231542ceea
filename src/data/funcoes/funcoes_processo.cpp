/*
 * Wraps the platform's process, service and TCP calls for the shared functions. Ending other
 * instances lists processes by name, then filters them by user and Windows root. Running a program
 * starts a shell command and can wait for its exit code. Starting a service polls its state once a
 * second. Qt events are processed only when the caller is on the main thread, so worker threads
 * never drive the event loop.
 */
#include "data/funcoes/funcoes_processo.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QHostInfo>
#include <QThread>

#include <chrono>
#include <thread>

#include "data/funcoes/funcoes_log.h"
#include "platform/caminhos.h"
#include "platform/processos.h"
#include "platform/servicos.h"
#include "platform/tcp.h"

namespace {

// The most one-second polls IniciarServico makes while the state is 2. With the first 1 s sleep
// before the loop, giving up at index 29 comes after 30 s of sleeping in all.
constexpr int kEsperasInicioServico = 30;

// Does nothing without a QCoreApplication or when called off its thread, because processEvents
// must run on the thread that owns the event loop.
void ProcessarEventosNaThreadPrincipal() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
}

}  // namespace

QString VersaoWindows() { return QStringLiteral("Desconhecido"); }

// Copies of this installation only: the same user and the same Windows root (the machine of the
// original), so a copy serving another installation on this machine keeps running.
bool EncerrarOutrasInstancias() {
  // Both roots go through cleanPath, so a trailing or doubled separator does not make the same
  // root compare as different.
  const QString raiz = QDir::cleanPath(RaizWindows());
  return EncerrarOutrosProcessos(QStringLiteral("GerenciadorQuorinMobile.exe"), [&](IdProcesso processo) {
    return ProcessoDoMesmoUsuario(processo) &&
           QDir::cleanPath(RaizWindows(AmbienteDoProcesso(processo, QStringLiteral("QUORIN_ROOT")))) == raiz;
  });
}

bool EncerrarOutrosProcessos(const QString& NomeExecutavel, const std::function<bool(IdProcesso)>& Escolher) {
  bool resultado = false;
  // resultado is overwritten on each termination, so only the last outcome is returned. The getpid
  // check keeps this process out.
  for (IdProcesso processo : ProcessosDeNome(NomeExecutavel)) {
    if (processo != ::getpid() && (!Escolher || Escolher(processo))) resultado = EncerrarProcesso(processo);
  }
  return resultado;
}

bool PortTCP_IsOpen(quint16 Porta, const QByteArray& IP) { return ConexaoTcpAceita(Porta, IP); }

quint32 ExecutarProcesso(const QString& Comando, quint16, bool Aguardar, IdProcesso& Processo) {
  ProcessarEventosNaThreadPrincipal();
  // An id of 0 means the start failed. That case and the no-wait case both answer 0, and Processo
  // is left to the caller.
  Processo = IniciarComando(Comando);
  if (Processo == 0 || !Aguardar) return 0;
  ProcessarEventosNaThreadPrincipal();
  const quint32 codigo = AguardarProcesso(Processo);
  ProcessarEventosNaThreadPrincipal();
  return codigo;
}

quint32 ExecutarPrograma(const QString& Comando, quint16 Mostrar, bool Aguardar) {
  IdProcesso processo = 0;
  const quint32 codigo = ExecutarProcesso(Comando, Mostrar, Aguardar, processo);
  // This wrapper hands no id back, so without waiting it releases the started process itself.
  if (!Aguardar) FecharProcesso(processo);
  return codigo;
}

int StatusServico(const QString& Servico, const QString& Maquina) {
  // This machine means an empty Maquina or the local host name compared without case. Any other
  // name answers -2 without asking the platform.
  if (!Maquina.isEmpty() && Maquina.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) != 0) return -2;
  return EstadoServico(Servico);
}

bool AbrirServico(const QString& Servico, ServicoAberto& Aberto) {
  const int estado = EstadoServico(Servico);
  // Only -2 counts as the manager being unreachable. Any other negative state still sets
  // Gerenciador but leaves Servico empty and answers false.
  Aberto.Gerenciador = estado != -2;
  Aberto.Servico = estado >= 0 ? Servico : QString();
  return estado >= 0;
}

void IniciarServico(const QString& Servico) {
  ServicoAberto aberto;
  if (!AbrirServico(Servico, aberto) || !PedirInicioServico(Servico)) return;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  // Polls for as long as the state stays 2 (start pending); any other state ends the wait quietly.
  for (int i = 0; EstadoServico(Servico) == 2; ++i) {
    if (i == kEsperasInicioServico - 1) {
      GravarLog(QStringLiteral("Serviço ") + Servico + QStringLiteral(" ainda iniciando após 30 segundos."));
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
}
