#pragma once
// Big-endian reader and writer for the primitives of the state file.
//
// The reader never reads past its end: a read that does not fit sets the
// failure flag and returns a zero value, and every later read fails too, so a
// caller can read a whole block and test failed() once at its end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class byte_reader {
 public:
  explicit byte_reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::int8_t read_int8();
  std::int16_t read_int16();
  std::uint16_t read_uint16();
  bool read_bool();  // any non-zero byte is True
  double read_double();
  std::string read_string();  // one length byte, then that many bytes (UTF-8)

  bool failed() const { return failed_; }
  std::size_t pos() const { return pos_; }
  std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }

 private:
  // Returns a pointer to n bytes and advances, or nullptr (and fails).
  const std::uint8_t* take(std::size_t n);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

class byte_writer {
 public:
  void write_int8(std::int8_t v);
  void write_int16(std::int16_t v);
  void write_uint16(std::uint16_t v);
  void write_bool(bool v);  // 1 for True, 0 for False
  void write_double(double v);
  // Strings longer than 255 bytes are cut at 255 bytes: the length byte
  // cannot say more.
  void write_string(const std::string& s);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};
