#pragma once
// Tests of the Data and Type windows watch the calls that these windows make
// into the Substrate, Film and Export windows (panels/layer_calls.h), by name
// and in their order.

#include <string>
#include <vector>

#include "panels/layer_calls.h"

namespace paneltest {

using call_list = std::vector<std::string>;

inline call_list operator+(call_list a, const call_list& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A fixture that records every such call of its test in `calls`.
template <class Fixture>
class watching_calls : public Fixture {
 protected:
  call_list calls;

  void SetUp() override {
    Fixture::SetUp();
    layer_calls::set_observer([this](const char* c) { calls.emplace_back(c); });
  }
  void TearDown() override {
    layer_calls::set_observer({});
    Fixture::TearDown();
  }
};

}  // namespace paneltest
