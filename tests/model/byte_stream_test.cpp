/*
 * Pins the byte format shared by byte_writer and byte_reader: big-endian numbers, one-byte
 * booleans and strings led by a one-byte length. The bytes carry no type marks, so values must be
 * read in the order they were written. A read that runs short returns zero, false or an empty
 * string and leaves the reader failed, so failed() is asked after the reads.
 */
#include "model/byte_stream.h"

#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(ByteStream, PrimitivesAreBigEndian) {
  byte_writer w;
  w.write_int8(-2);
  w.write_int16(-2);
  w.write_uint16(0xABCD);
  w.write_bool(true);
  w.write_bool(false);
  w.write_double(1.0);
  w.write_string("v203");
  const std::vector<std::uint8_t> want = {0xFE, 0xFF, 0xFE, 0xAB, 0xCD, 0x01, 0x00, 0x3F, 0xF0, 0, 0, 0, 0,
                                          0,    0,    0x04, 'v',  '2',  '0',  '3'};
  EXPECT_EQ(w.bytes(), want);

  byte_reader r(w.bytes());
  EXPECT_EQ(r.read_int8(), -2);
  EXPECT_EQ(r.read_int16(), -2);
  EXPECT_EQ(r.read_uint16(), 0xABCD);
  EXPECT_TRUE(r.read_bool());
  EXPECT_FALSE(r.read_bool());
  EXPECT_EQ(r.read_double(), 1.0);
  EXPECT_EQ(r.read_string(), "v203");
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteStream, DoublesRoundTripBitForBit) {
  const double cases[] = {0.0, -0.0, 0.1, -1e-300, 5e-324, std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::infinity(), std::nan("0x7")};
  for (double d : cases) {
    byte_writer w;
    w.write_double(d);
    byte_reader r(w.bytes());
    // Bits are compared because == takes 0.0 and -0.0 as equal and finds NaN unequal to itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.read_double()), std::bit_cast<std::uint64_t>(d));
  }
}

TEST(ByteStream, AnyNonZeroByteIsTrue) {
  const std::uint8_t b[] = {0x00, 0x01, 0x02, 0xFF};
  byte_reader r(b);
  EXPECT_FALSE(r.read_bool());
  EXPECT_TRUE(r.read_bool());
  EXPECT_TRUE(r.read_bool());
  EXPECT_TRUE(r.read_bool());
}

TEST(ByteStream, ShortInputFailsAndStaysFailed) {
  const std::uint8_t b[] = {0x01, 0x02, 0x03};
  byte_reader r(b);
  EXPECT_EQ(r.read_int16(), 0x0102);
  EXPECT_EQ(r.read_double(), 0.0);  // needs 8, has 1
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.read_int8(), 0);  // the remaining byte is not handed out after a failure
  EXPECT_EQ(r.remaining(), 0u);

  const std::uint8_t s[] = {0x05, 'a', 'b'};  // string claims 5 bytes, has 2
  byte_reader rs(s);
  EXPECT_EQ(rs.read_string(), "");
  EXPECT_TRUE(rs.failed());

  byte_reader empty(std::span<const std::uint8_t>{});
  // False is also what a failed read returns, so only failed() tells this from a stored false.
  EXPECT_FALSE(empty.read_bool());
  EXPECT_TRUE(empty.failed());
}

TEST(ByteStream, LongStringIsCutAtACharacterBoundary) {
  std::string s(254, 'a');
  s += "\xC3\xA9";  // two-byte character straddling byte 255
  byte_writer w;
  w.write_string(s);
  // 254 + 2 = 256 bytes, one more than the length byte can hold; a cut at 255 would keep a lone
  // C3, so both bytes go.
  ASSERT_EQ(w.bytes()[0], 254);
  byte_reader r(w.bytes());
  EXPECT_EQ(r.read_string(), std::string(254, 'a'));
}
