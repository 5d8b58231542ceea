#pragma once
// A recording main window: registered while it lives, it keeps every on-screen log line, trace
// line and terminal number it is given, and each saved trace list with the request it was saved for.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <mutex>

#include "data/janelas.h"

class JanelaGravada final : public JanelaPrincipal {
 public:
  JanelaGravada() { RegistrarJanelaPrincipal(this); }
  ~JanelaGravada() override { RegistrarJanelaPrincipal(nullptr); }
  JanelaGravada(const JanelaGravada&) = delete;
  JanelaGravada& operator=(const JanelaGravada&) = delete;

  void GravaLogMemo(const QString& texto) override {
    std::lock_guard trava(mutex_);
    memo_ << texto;
  }
  void GravaLogAux(const QString& texto) override {
    std::lock_guard trava(mutex_);
    aux_ << texto;
    pendentes_ << texto;
  }
  void SalvarLogAux(const QString& Arquivo) override {
    std::lock_guard trava(mutex_);
    rastros_.append({Arquivo, pendentes_});
    pendentes_.clear();
  }
  void ExibirPdvEspelhado(int pdv) override {
    std::lock_guard trava(mutex_);
    pdv_ = pdv;
  }

  QStringList Memo() const {
    std::lock_guard trava(mutex_);
    return memo_;
  }
  QStringList Aux() const {
    std::lock_guard trava(mutex_);
    return aux_;
  }
  // Each saved trace list: the request's name and the lines saved for it.
  QList<QPair<QString, QStringList>> Rastros() const {
    std::lock_guard trava(mutex_);
    return rastros_;
  }
  int Pdv() const {
    std::lock_guard trava(mutex_);
    return pdv_;
  }

 private:
  mutable std::mutex mutex_;
  QStringList memo_;
  QStringList aux_;
  QStringList pendentes_;
  QList<QPair<QString, QStringList>> rastros_;
  int pdv_ = -1;
};
