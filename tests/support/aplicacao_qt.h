#pragma once
// The Qt application object of the tests of windows and local sockets (offscreen platform), made on
// first use on the main thread and kept until the test program ends.
#include <QApplication>
#include <functional>

#include "support/limite_teste.h"

QApplication& AplicacaoQt();

// Processes events until `condicao` holds or `milissegundos` have passed; the last value of it.
bool ProcessarEventosAte(const std::function<bool()>& condicao, int milissegundos = kLimiteTravamentoMs);
