#pragma once
// Tests change the substrate's composition (the core object that mismatch is
// measured against); this fixture puts the factory substrate back afterwards.
#include <gtest/gtest.h>

#include "solver/par_set.h"

class SubstrateTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = substrate_pars(); }
  void TearDown() override { substrate_pars() = saved_; }
  static void use_InP_substrate() { substrate_pars().set(0, 0, 0, 0); }

 private:
  par_set saved_;
};
