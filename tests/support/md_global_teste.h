#pragma once
// MDTeste whose data module is also the program's global MD while the test runs (for the functions
// that reach the data module through MD).
#include "support/md_teste.h"

class MDGlobalTeste : public MDTeste {
 protected:
  void SetUp() override {
    MDTeste::SetUp();
    MD = md.get();
  }
  void TearDown() override {
    MD = nullptr;
    MDTeste::TearDown();
  }
};
