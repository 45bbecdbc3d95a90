// libFuzzer target: the whole reading path of the state file.
#include <cstdio>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = check_state_input(std::span(data, size));
  if (!fault.empty()) {
    std::fprintf(stderr, "state file check failed: %s\n", fault.c_str());
    __builtin_trap();
  }
  return 0;
}
