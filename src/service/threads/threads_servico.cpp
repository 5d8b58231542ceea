/*
 * Builds and runs the service's worker threads from a list of factories. Iniciar calls each
 * factory in turn with the request folder and starts each thread the moment it is made. A factory
 * that returns null adds no thread. Vivas reads the heartbeat of each watched thread against one
 * shared "now". Parar only signals the threads, and PararEAguardar signals them all, then joins
 * them, then frees them.
 */
#include "service/threads/threads_servico.h"

#include <utility>

#include "data/funcoes/ajustes_programa.h"
#include "data/modulo/md.h"
#include "service/impressao/estrada_impressao.h"
#include "service/impressao/thread_impressao.h"
#include "service/threads/thread_teste.h"
#include "service/travamento/thread_travamento.h"
#include "service/autoatendimento/thread_verificao.h"

namespace {

// The probe, print and lock threads get the request folder; the kiosk supervisor does not.
std::vector<ThreadsServico::Fabrica> FabricasDoPrograma() {
  return {
      [](const QString& pasta) -> std::unique_ptr<TThread> { return std::make_unique<TThreadTeste>(pasta); },
      [](const QString& pasta) -> std::unique_ptr<TThread> {
        // This single static print road is shared by every print thread that this factory makes,
        // and it lives until the program ends.
        static EstradaImpressao estrada;
        // Without the data module this thread is not made, and Iniciar skips the null.
        if (!MD) return nullptr;
        return std::make_unique<TThreadImpressao>(pasta, *MD, estrada);
      },
      // The lock thread needs the data module; the remote-SQL key comes from the program's settings.
      [](const QString& pasta) -> std::unique_ptr<TThread> {
        if (!MD) return nullptr;
        return std::make_unique<TThreadTravamento>(pasta, *MD, LerAjustesPrograma(MD->sPathExecApli).ChaveSQL);
      },
      [](const QString&) -> std::unique_ptr<TThread> {
        if (!MD) return nullptr;
        // The folder argument is ignored here, because the kiosk supervisor works only from the
        // data module.
        return std::make_unique<TThreadVerificao>(*MD);
      },
  };
}

}  // namespace

ThreadsServico::ThreadsServico() : fabricas_(FabricasDoPrograma()) {}

ThreadsServico::ThreadsServico(std::vector<Fabrica> fabricas) : fabricas_(std::move(fabricas)) {}

ThreadsServico::~ThreadsServico() { PararEAguardar(); }

void ThreadsServico::Iniciar(const QString& sPathArquivos) {
  // The flag is set before any thread is made, so a second call does nothing, even when every
  // factory returned null.
  if (iniciado_) return;
  iniciado_ = true;
  for (const Fabrica& fabrica : fabricas_) {
    std::unique_ptr<TThread> thread = fabrica(sPathArquivos);
    if (!thread) continue;
    thread->Start();
    threads_.push_back(std::move(thread));
  }
}

// All threads are measured against one "now", so each is judged at the same instant.
bool ThreadsServico::Vivas(Pulsacao::Relogio::duration limite) const {
  const auto agora = Pulsacao::Relogio::now();
  for (const auto& thread : threads_) {
    // A thread that is not watched never makes this false.
    if (thread->Vigiada() && !thread->Pulso().Viva(limite, agora)) return false;
  }
  return true;
}

void ThreadsServico::Parar() {
  // Every thread is told to stop before any is waited for, so they wind down in parallel.
  for (const auto& thread : threads_) thread->Terminate();
}

void ThreadsServico::PararEAguardar() {
  Parar();
  for (const auto& thread : threads_) thread->WaitFor();
  // After the clear, the destructor's own call to PararEAguardar walks an empty list.
  threads_.clear();
}
