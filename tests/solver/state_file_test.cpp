#include "solver/state_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<std::uint8_t>;

const std::string url = "http://localhost/";
const std::string notice = "\xC2\xA9 Quennet developers";  // a non-ASCII first character: 2 bytes

state_values factory_like() {
  state_values s;
  s.host_URL = url;
  s.copyright = notice;
  return s;
}

// A state in which every field differs from its factory value.
state_values non_factory() {
  state_values s;
  prefs_block& p = s.prefs;
  p.dig_comp = -1;
  p.foc_dig_comp = 127;
  p.dig_Eg = 7;
  p.foc_dig_Eg = 8;
  p.dig_wvln = 0;
  p.foc_dig_wvln = -128;
  p.dig_a = 9;
  p.foc_dig_a = 10;
  p.dig_f = 11;
  p.foc_dig_f = 12;
  p.dig_c = 13;
  p.foc_dig_c = 14;
  p.revers_cont = true;
  p.window = {219, 228, true};
  s.data_blk.store.a_prop.GaAs = 0.5;
  s.data_blk.store.dE_prop.c = -0.0;
  s.data_blk.store.Eg0_prop.InSb = 1e-310;  // subnormal: kept bit for bit
  s.data_blk.window = {100, 460, true};
  s.Egtype_blk.store.x_bound[7].set(0.1, 0.2, 0.3, 0.4);
  s.Egtype_blk.window = {-1, -32768, true};
  s.substrate.wxyz.set(0, 0, 0, 0);  // InP
  s.substrate.fList[0] = 5;
  s.substrate.fList[1] = 5;  // a duplicate row is kept
  s.substrate.fMode[4] = 1;
  s.substrate.solve_index = 5;
  s.substrate.focused_index = -1;
  s.substrate.window = {32767, -50, false};
  s.film.wxyz.set(0.25, 0.4685, 1, 0.125);
  for (std::int8_t& m : s.film.fMode) m = 1;
  s.film.fList[3] = 4;
  s.film.solve_index = -1;
  s.film.focused_index = 5;
  s.film.window = {0, 0, false};
  export_block& e = s.export_blk;
  e.wxyzi.set(1, 0.5, 0.5, 1);
  e.wxyzf.set(0, 0, 1, 1);
  e.fList[0] = 4;
  e.fMode[5] = 1;
  e.add_header = false;
  e.nsteps = 40000;
  e.solve_index = 3;
  e.focused_index = 2;
  e.focused_column = -1;
  e.window = {5, 6, true};
  for (int i = 0; i < 14; i += 3) s.append.ticked[i] = true;
  s.append.window = {7, 8, true};
  s.host_URL = "file:///usr/share/quennet/";
  s.copyright = "\xE2\x80\x94 x";
  return s;
}

bytes slice(const bytes& b, std::size_t at, std::size_t n) { return bytes(b.begin() + at, b.begin() + at + n); }

TEST(StateFile, LayoutOfAFactoryLikeState) {
  const bytes b = write_state(factory_like());
  ASSERT_EQ(b.size(), 790 + url.size() + notice.size());
  EXPECT_EQ(slice(b, 0, 5), (bytes{0x04, 0x76, 0x32, 0x30, 0x33}));
  EXPECT_EQ(state_file::fixed_size, 788u);
  // Preferences: the factory counts in field order, reverse controls off.
  EXPECT_EQ(slice(b, 5, 13), (bytes{4, 5, 4, 5, 2, 3, 4, 5, 3, 5, 2, 3, 0}));
  // Material store: AlP's lattice constant 0.5451 first, c = 0.2 at the store's offset 288.
  EXPECT_EQ(slice(b, 23, 8), (bytes{0x3F, 0xE1, 0x71, 0x75, 0x8E, 0x21, 0x96, 0x53}));
  EXPECT_EQ(slice(b, 23 + 288, 8), (bytes{0x3F, 0xC9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}));
  // Substrate: GaAs (0, 1, 1, 0), rows 0..3, modes 0, solve index -1, focused row 0,
  // placed at Top 80, Left 40, shown.
  EXPECT_EQ(slice(b, 585 + 8, 8), (bytes{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(slice(b, 617, 17), (bytes{0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 80, 0, 40, 1}));
  EXPECT_EQ(slice(b, 666 + 10, 7), (bytes{0xFF, 0, 0, 100, 0, 60, 1}));
  // Export: rows, modes, format 0, header on, 10 steps, solve index 0, focus
  // record (column 1, row -1), Top 80, Left 40, hidden.
  EXPECT_EQ(slice(b, 747, 22),
            (bytes{0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0xFF, 1, 0, 80, 0, 40, 0}));
  // Append: nothing ticked; then the two strings, lengths counting bytes.
  EXPECT_EQ(slice(b, 769, 14), bytes(14, 0));
  EXPECT_EQ(b[788], url.size());
  EXPECT_EQ(b[789 + url.size()], notice.size());

  const auto s = read_state(b);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(write_state(*s), b);
}

TEST(StateFile, NonFactoryStateRoundTripsByteForByte) {
  const state_values s = non_factory();
  const bytes b = write_state(s);
  ASSERT_EQ(b.size(), 790 + s.host_URL.size() + s.copyright.size());
  // Window blocks: Top before Left, two's complement, big-endian.
  EXPECT_EQ(slice(b, 319, 5), (bytes{0x00, 0x64, 0x01, 0xCC, 1}));  // Data at Top 100, Left 460
  EXPECT_EQ(slice(b, 580, 5), (bytes{0xFF, 0xFF, 0x80, 0x00, 1}));
  EXPECT_EQ(slice(b, 629, 5), (bytes{0x7F, 0xFF, 0xFF, 0xCE, 0}));   // Left -50
  EXPECT_EQ(slice(b, 759, 5), (bytes{0x9C, 0x40, 3, 2, 0xFF}));      // 40000 steps, column -1

  const auto r = read_state(b);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(write_state(*r), b);
  EXPECT_EQ(r->prefs.foc_dig_wvln, -128);
  EXPECT_TRUE(r->prefs.revers_cont);
  EXPECT_EQ(r->substrate.fList[0], 5);
  EXPECT_EQ(r->substrate.fList[1], 5);
  EXPECT_EQ(r->export_blk.nsteps, 40000);
  EXPECT_EQ(r->export_blk.focused_column, -1);
  EXPECT_EQ(r->Egtype_blk.window.left, -32768);
  EXPECT_TRUE(std::signbit(r->data_blk.store.dE_prop.c));
  EXPECT_EQ(r->data_blk.store.Eg0_prop.InSb, 1e-310);
  EXPECT_EQ(r->film.wxyz.x[1], 0.4685);
  EXPECT_EQ(r->copyright, s.copyright);
}

TEST(StateFile, AnyNonZeroBooleanReadsTrueAndIsWrittenAsOne) {
  bytes b = write_state(factory_like());
  b[17] = 0x80;   // revers_cont
  b[769] = 0xFF;  // first export column
  const auto s = read_state(b);
  ASSERT_TRUE(s.has_value());
  EXPECT_TRUE(s->prefs.revers_cont);
  EXPECT_TRUE(s->append.ticked[0]);
  const bytes w = write_state(*s);
  EXPECT_EQ(w[17], 1);
  EXPECT_EQ(w[769], 1);
}

TEST(StateFile, BytesAfterTheCopyrightAreIgnored) {
  const bytes b = write_state(non_factory());
  bytes longer = b;
  longer.insert(longer.end(), {1, 2, 3, 0xFF});
  const auto s = read_state(longer);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(write_state(*s), b);
}

TEST(StateFile, OtherHeadersAreRefused) {
  const bytes b = write_state(factory_like());
  const std::vector<bytes> heads = {
      {0x04, 'V', '2', '0', '3'},  // letter case counts
      {0x04, 'v', '2', '0', '4'},
      {0x03, 'v', '2', '0'},
      {0x05, 'v', '2', '0', '3'},  // "v203" followed by one more character
      {0x00, 'v', '2', '0', '3'},
  };
  for (const bytes& h : heads) {
    bytes t = b;
    std::copy(h.begin(), h.end(), t.begin());
    EXPECT_FALSE(read_state(t).has_value()) << "header length " << int(h[0]) << " " << char(h[1]);
  }
  EXPECT_FALSE(read_state({}).has_value());
}

// A file cut anywhere before the end of its copyright string is refused, so a
// short read never turns into zeros.
TEST(StateFile, EveryCutBeforeTheLastFieldIsRefused) {
  const state_values s = non_factory();
  const bytes b = write_state(s);
  const std::size_t L = s.host_URL.size(), end = b.size();
  const std::vector<std::size_t> cuts = {
      0, 1, 4, 5,                 // header
      6, 17, 18, 20, 22, 23,      // inside and at the end of the preferences
      24, 30, 31, 318, 319, 324,  // inside a Double, after the store, at the end of the data block
      400, 579, 580, 585,         // Egtype
      600, 617, 627, 628, 633, 634,  // substrate: composition, rows, indices, window
      682, 683, 700, 757, 759, 760, 763, 764, 769,  // film end, export: format, steps, column
      782, 787, 788,              // Append
      789, 789 + L - 1, 789 + L,  // host_URL: length byte only, all but one byte, no copyright length
      790 + L, end - 1};          // copyright
  for (std::size_t cut : cuts) {
    ASSERT_LT(cut, end);
    EXPECT_FALSE(read_state(std::span(b).first(cut)).has_value()) << "cut at " << cut;
  }
  EXPECT_TRUE(read_state(b).has_value());
}

// What reading a file makes of one byte out of its range.
enum class outcome {
  kept,            // taken as stored (or brought into range, see reads_as)
  export_factory,  // the export block alone is dropped: factory export state
  refused,         // the whole file: factory state
};

struct bad_byte {
  std::size_t at;
  std::uint8_t value;
  outcome result;
  const char* what;
  int reads_as = -1;  // the byte written back, where reading brings it into range
};

// A case prints as its description (gtest would print its bytes).
void PrintTo(const bad_byte& c, std::ostream* os) { *os << c.what; }

class StateFileBytes : public ::testing::TestWithParam<bad_byte> {};

// Each range-checked field with values at and beyond the ends of its range.
TEST_P(StateFileBytes, RangeCheckedFields) {
  const bad_byte& c = GetParam();
  // A state in which every block differs from its factory state, so a block
  // that is dropped shows.
  bytes b = write_state(non_factory());
  b[c.at] = c.value;
  const auto s = read_state(b);
  ASSERT_EQ(s.has_value(), c.result != outcome::refused) << c.what;
  if (!s) return;
  EXPECT_EQ(s->export_read, c.result == outcome::kept) << c.what;
  bytes want = b;
  if (c.reads_as >= 0) want[c.at] = static_cast<std::uint8_t>(c.reads_as);
  if (c.result == outcome::export_factory) {
    state_values f = non_factory();
    f.export_blk = export_block{};
    const bytes factory_export = write_state(f);
    std::copy(factory_export.begin() + state_file::export_offset, factory_export.begin() + state_file::append_offset,
              want.begin() + state_file::export_offset);
  }
  EXPECT_EQ(write_state(*s), want) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StateFileBytes,
    ::testing::Values(
        // Decimal counts and window places are not damage.
        bad_byte{5, 0xFF, outcome::kept, "dig_comp -1"}, bad_byte{16, 0x7F, outcome::kept, "foc_dig_c 127"},
        bad_byte{18, 0x80, outcome::kept, "Prefs Top -32768.."},
        // substrate
        bad_byte{617, 5, outcome::kept, "substrate fList 5"},
        bad_byte{618, 0, outcome::kept, "substrate duplicate row"},
        bad_byte{617, 6, outcome::refused, "substrate fList 6"},
        bad_byte{620, 0xFF, outcome::refused, "substrate fList -1"},
        bad_byte{621, 1, outcome::kept, "substrate mode 1"},
        bad_byte{625, 0, outcome::kept, "substrate gap row mode 0"},
        bad_byte{621, 2, outcome::refused, "substrate mode 2"},
        bad_byte{624, 0xFF, outcome::refused, "substrate mode -1"},
        bad_byte{626, 1, outcome::kept, "substrate lattice row mode 1 reads as its one mode", 0},
        bad_byte{627, 4, outcome::kept, "substrate solve index 4"},
        bad_byte{627, 6, outcome::refused, "substrate solve index 6"},
        bad_byte{627, 0xFE, outcome::refused, "substrate solve index -2"},
        bad_byte{628, 0, outcome::kept, "substrate focused 0"},
        bad_byte{628, 6, outcome::refused, "substrate focused 6"},
        bad_byte{628, 0x80, outcome::refused, "substrate focused -128"},
        // film: its lattice row has the mismatch unit too
        bad_byte{669, 6, outcome::refused, "film fList 6"},
        bad_byte{675, 0, outcome::kept, "film lattice row mode 0"},
        bad_byte{670, 2, outcome::refused, "film mode 2"},
        bad_byte{676, 0xFE, outcome::refused, "film solve index -2"},
        bad_byte{677, 0x7F, outcome::refused, "film focused 127"},
        // export: the format choice is carried whatever it holds; an index out
        // of range drops the export block alone
        bad_byte{757, 1, outcome::kept, "export format 1"}, bad_byte{757, 7, outcome::kept, "export format 7"},
        bad_byte{757, 0xFF, outcome::kept, "export format -1"},
        bad_byte{747, 9, outcome::export_factory, "export fList 9"},
        bad_byte{750, 0xFF, outcome::export_factory, "export fList -1"},
        bad_byte{756, 0, outcome::kept, "export lattice row mode 0"},
        bad_byte{751, 2, outcome::export_factory, "export mode 2"},
        bad_byte{759, 0xFF, outcome::kept, "export steps 65344"},
        bad_byte{761, 0xFF, outcome::kept, "export solve index -1"},
        bad_byte{761, 6, outcome::export_factory, "export solve index 6"},
        bad_byte{762, 0xFE, outcome::export_factory, "export focused -2"},
        bad_byte{762, 0xFF, outcome::kept, "export focused -1"},
        bad_byte{763, 1, outcome::kept, "export column 1"}, bad_byte{763, 2, outcome::kept, "export column 2"},
        bad_byte{763, 0, outcome::export_factory, "export column 0"},
        bad_byte{763, 3, outcome::export_factory, "export column 3"},
        bad_byte{763, 0xFE, outcome::export_factory, "export column -2"}),
    [](const ::testing::TestParamInfo<bad_byte>& i) {
      std::string name;
      for (const char* p = i.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// A NaN or an infinity where the file stores a number is damage, as a cut
// file is: the program never writes one. Finite values of any size are taken.
TEST(StateFile, NonFiniteNumbersAreDamage) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    void (*put)(state_values&, double);
  } places[] = {
      {"lattice constant", [](state_values& s, double v) { s.data_blk.store.a_prop.InSb = v; }},
      {"binary gap", [](state_values& s, double v) { s.data_blk.store.Eg0_prop.AlP = v; }},
      {"group-V bowing", [](state_values& s, double v) { s.data_blk.store.dE_prop.InPAs = v; }},
      {"blend c", [](state_values& s, double v) { s.data_blk.store.dE_prop.c = v; }},
      {"boundary", [](state_values& s, double v) { s.Egtype_blk.store.x_bound[7].x[3] = v; }},
      {"substrate composition", [](state_values& s, double v) { s.substrate.wxyz.x[0] = v; }},
      {"film composition", [](state_values& s, double v) { s.film.wxyz.x[2] = v; }},
      {"export initial point", [](state_values& s, double v) { s.export_blk.wxyzi.x[1] = v; }},
      {"export final point", [](state_values& s, double v) { s.export_blk.wxyzf.x[3] = v; }},
  };
  for (const auto& p : places) {
    for (const double v : {nan, -nan, inf, -inf}) {
      state_values s = factory_like();
      p.put(s, v);
      EXPECT_FALSE(read_state(write_state(s)).has_value()) << p.what << " " << v;
    }
    for (const double v : {1e300, -1e300, 5e-324, -0.0}) {
      state_values s = factory_like();
      p.put(s, v);
      EXPECT_TRUE(read_state(write_state(s)).has_value()) << p.what << " " << v;
    }
  }
}

TEST(StateFile, LongStringsAreCutAtACharacterBoundary) {
  state_values s = factory_like();
  s.host_URL = std::string(254, 'a') + "\xC3\xA9";  // 256 bytes; the last character must not be split
  const bytes b = write_state(s);
  ASSERT_EQ(b[788], 254);
  const auto r = read_state(b);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->host_URL, std::string(254, 'a'));
}

}  // namespace
