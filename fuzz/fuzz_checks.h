#pragma once
// The properties that the fuzz targets check, shared with the corpus replay
// test of the ordinary build. Each returns an empty string when the input
// passes, else what went wrong.

#include <cstdint>
#include <span>
#include <string>

// The state-file reader on arbitrary bytes: it accepts exactly the inputs that
// an independent check of the raw bytes accepts; every accepted value is one
// the windows can use; writing the state gives the input's own bytes (each
// Boolean as 1 or 0) and reads back to the same state, bit for bit; and the
// model can compute and show every accepted value.
std::string check_state_input(std::span<const std::uint8_t> bytes);

// The lenient number reader on arbitrary bytes: a finite result, equal to the
// value of the longest prefix of the grammar
//   blanks* [+-]? (digits [. digits*] | . digits) ([eE] [+-]? digits)?
// found by a scanner of this file (no prefix: 0).
std::string check_number_input(std::span<const std::uint8_t> bytes);
