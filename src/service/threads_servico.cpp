/*
 * Keeps the worker threads of the main window. Here the program's list of factories is empty, so
 * the default constructor makes no threads and Iniciar starts none. Threads appear only through
 * factories passed in. Stopping signals every thread first, then joins each one, then frees them.
 */
#include "service/threads_servico.h"

#include <utility>

namespace {

// The probe, print and lock threads get the request folder; the kiosk supervisor does not.
std::vector<ThreadsServico::Fabrica> FabricasDoPrograma() { return {}; }

}  // namespace

// The list of factories is empty, so an object made this way holds no threads.
ThreadsServico::ThreadsServico() : fabricas_(FabricasDoPrograma()) {}

ThreadsServico::ThreadsServico(std::vector<Fabrica> fabricas) : fabricas_(std::move(fabricas)) {}

// Also frees threads that were only told to stop through Parar.
ThreadsServico::~ThreadsServico() { PararEAguardar(); }

void ThreadsServico::Iniciar(const QString& sPathArquivos) {
  // The first call alone makes threads, even when it made none.
  if (iniciado_) return;
  iniciado_ = true;
  for (const Fabrica& fabrica : fabricas_) {
    std::unique_ptr<TThread> thread = fabrica(sPathArquivos);
    // A null from a factory means no thread, and it is skipped.
    if (!thread) continue;
    thread->Start();
    threads_.push_back(std::move(thread));
  }
}

void ThreadsServico::Parar() {
  // Signals only, so a thread may still be in its pass when this returns.
  for (const auto& thread : threads_) thread->Terminate();
}

void ThreadsServico::PararEAguardar() {
  Parar();
  // Every thread is signalled before any is joined, so they stop in parallel.
  for (const auto& thread : threads_) thread->WaitFor();
  threads_.clear();
}
