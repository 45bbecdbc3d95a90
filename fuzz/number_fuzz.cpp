// libFuzzer target: the lenient number reader on any bytes.
#include <cstdio>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = check_number_input(std::span(data, size));
  if (!fault.empty()) {
    std::fprintf(stderr, "number reader check failed: %s\n", fault.c_str());
    __builtin_trap();
  }
  return 0;
}
