/*
 * Turns the state file's primitives into bytes and back, most significant byte first, independent
 * of the machine's own byte order. Every read goes through take(), which alone checks the bounds,
 * moves the position and sets the failure flag. The writer appends to one growing vector, so the
 * order of calls is the file layout and must match the order of the reads.
 */
#include "model/byte_stream.h"

#include <bit>
#include <cstring>

const std::uint8_t* byte_reader::take(std::size_t n) {
  // Subtracting cannot wrap, since pos_ stays within the size; pos_ + n could. A failed take
  // leaves pos_ where it was.
  if (failed_ || bytes_.size() - pos_ < n) {
    failed_ = true;
    return nullptr;
  }
  const std::uint8_t* p = bytes_.data() + pos_;
  pos_ += n;
  return p;
}

std::int8_t byte_reader::read_int8() {
  const std::uint8_t* p = take(1);
  return p ? static_cast<std::int8_t>(p[0]) : 0;
}

std::uint16_t byte_reader::read_uint16() {
  const std::uint8_t* p = take(2);
  return p ? static_cast<std::uint16_t>((p[0] << 8) | p[1]) : 0;
}

std::int16_t byte_reader::read_int16() { return static_cast<std::int16_t>(read_uint16()); }

bool byte_reader::read_bool() {
  const std::uint8_t* p = take(1);
  return p && p[0] != 0;
}

double byte_reader::read_double() {
  const std::uint8_t* p = take(8);
  if (!p) return 0.0;
  std::uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u = (u << 8) | p[i];
  return std::bit_cast<double>(u);
}

std::string byte_reader::read_string() {
  const std::uint8_t* len = take(1);
  if (!len) return {};
  // A zero length is a valid empty string and sets no failure, so only failed() tells it from a
  // truncated one.
  const std::uint8_t* p = take(len[0]);
  if (!p) return {};
  return std::string(reinterpret_cast<const char*>(p), len[0]);
}

void byte_writer::write_int8(std::int8_t v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }

void byte_writer::write_uint16(std::uint16_t v) {
  bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
  bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

void byte_writer::write_int16(std::int16_t v) { write_uint16(static_cast<std::uint16_t>(v)); }

void byte_writer::write_bool(bool v) { bytes_.push_back(v ? 1 : 0); }

void byte_writer::write_double(double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  for (int shift = 56; shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(u >> shift));
}

void byte_writer::write_string(const std::string& s) {
  // With 254 ASCII bytes and then a two-byte character, n starts at 255, s[255] is a continuation
  // byte, and n drops to 254: the whole character goes.
  std::size_t n = s.size() < 255 ? s.size() : 255;
  // Never split a UTF-8 sequence: back off over continuation bytes.
  if (n < s.size())
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  bytes_.push_back(static_cast<std::uint8_t>(n));
  bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}
