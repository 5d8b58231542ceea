#pragma once
// How long a test waits for something that is bound to happen: long enough that only a hang of the
// code under test reaches it, however slow or loaded the machine.
constexpr int kLimiteTravamentoMs = 30000;
