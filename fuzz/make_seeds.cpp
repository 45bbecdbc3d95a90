// Writes the seed corpus of the two fuzz targets into <dir>/state and
// <dir>/number (usage: make_seeds fuzz/corpus). The seeds are kept in the
// repository; rerun this only to regenerate them after a layout change.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "solver/state_file.h"

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<std::uint8_t>;

// Creates or replaces the file, and closes it when the temporary stream dies at the end of the
// statement. An empty b still leaves a file of zero length, which the state seed "empty" and the
// number seed "" rely on.
void put(const fs::path& dir, const std::string& name, const bytes& b) {
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                    static_cast<std::streamsize>(b.size()));
}

// Sets just the two strings and leaves all else as state_values starts out. The escapes \xC2\xA9
// are a single UTF-8 character of two bytes.
state_values factory() {
  state_values s;
  s.host_URL = "file:///usr/share/quennet/";
  s.copyright = "Quennet \xC2\xA9 the Quennet developers";
  return s;
}

// Every window shown and every block away from its factory values.
state_values all_shown() {
  state_values s = factory();
  s.prefs = {3, 6, 5, 6, 1, 4, 5, 6, 2, 4, 1, 2, true, {219, 228, true}};
  s.data_blk.store.a_prop.GaAs = 0.5654;
  s.data_blk.store.dE_prop.c = 0.25;
  s.data_blk.window = {100, 60, true};
  s.Egtype_blk.store.x_bound[5].set(0, 0.65, 0, 0);
  s.Egtype_blk.window = {100, 60, true};
  s.substrate.wxyz.set(0, 0, 0, 0);
  s.substrate.fMode[4] = 1;
  s.substrate.solve_index = 3;
  s.substrate.focused_index = 2;
  s.substrate.window = {100, 460, true};
  s.film.wxyz.set(0, 0.4685, 1, 0);
  s.film.fList[0] = 5;
  s.film.fList[1] = 5;
  // A 1 is used here and in export_blk, but the seed bad_substrate_lattice_mode puts the same 1 in
  // the substrate's fMode[5] (585 + 32 + 4 + 5 = byte 626) as out of range.
  s.film.fMode[5] = 1;
  s.film.fMode[4] = 1;
  s.film.solve_index = 5;
  s.film.focused_index = -1;
  s.film.window = {100, 60, true};
  s.export_blk.wxyzi.set(0, 0.47, 1, 0);
  s.export_blk.wxyzf.set(0, 0.2, 0.4, 0);
  s.export_blk.fList[3] = 4;
  s.export_blk.fMode[4] = 1;
  s.export_blk.fMode[5] = 1;
  s.export_blk.add_header = false;
  // The largest value that 16 unsigned bits hold.
  s.export_blk.nsteps = 65535;
  s.export_blk.solve_index = -1;
  s.export_blk.focused_index = 0;
  s.export_blk.focused_column = 2;
  s.export_blk.window = {100, 460, true};
  for (bool& t : s.append.ticked) t = true;
  s.append.window = {-50, -50, true};
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <corpus dir>\n");
    return 2;
  }
  const fs::path state = fs::path(argv[1]) / "state", number = fs::path(argv[1]) / "number";
  fs::create_directories(state);
  fs::create_directories(number);

  // Base of the seeds below that cut or patch a state; each of them works on its own copy, so f
  // must stay unchanged.
  const bytes f = write_state(factory());
  put(state, "factory", f);
  put(state, "all_shown", write_state(all_shown()));
  bytes tail = f;
  tail.insert(tail.end(), {'o', 'l', 'd', 0, 0xFF});
  put(state, "old_tail", tail);
  put(state, "empty", {});

  // Cut at every block boundary and inside the strings.
  const std::size_t L = factory().host_URL.size();
  const std::pair<const char*, std::size_t> cuts[] = {
      {"in_header", 3},          {"before_prefs", 5},       {"before_data", 23},
      {"before_Egtype", 324},    {"before_substrate", 585}, {"before_film", 634},
      {"before_export", 683},    {"before_append", 769},    {"before_host_URL", 788},
      {"in_host_URL", 788 + L / 2}, {"before_copyright", 789 + L}, {"in_copyright", f.size() - 1}};
  // Keeps the bytes before the offset: in_host_URL, cut at 801, holds the length byte and 12 of
  // the 26 characters.
  for (const auto& [name, at] : cuts) put(state, std::string("cut_") + name, bytes(f.begin(), f.begin() + at));

  // One byte out of range in each range-checked field.
  const std::tuple<const char*, std::size_t, std::uint8_t> bad[] = {
      {"substrate_fList", 617, 6},       {"substrate_fMode", 621, 2},      {"substrate_lattice_mode", 626, 1},
      {"substrate_solve_index", 627, 6}, {"substrate_focused", 628, 0xFE}, {"film_fList", 669, 0xFF},
      {"film_fMode", 675, 0xFF},         {"film_solve_index", 676, 0x80},  {"film_focused", 677, 6},
      {"export_fList", 748, 7},          {"export_fMode", 756, 2},         {"export_format", 757, 1},
      {"export_solve_index", 761, 0xFE}, {"export_focused", 762, 6},       {"export_column", 763, 0}};
  // A fresh copy with one byte changed leaves a single reason for rejection. Taken as signed, 0xFE
  // is -2, one below the -1 that all_shown gives export_blk.solve_index, and 6 is one above the 5
  // in its film.solve_index.
  for (const auto& [name, at, value] : bad) {
    bytes b = f;
    b[at] = value;
    put(state, std::string("bad_") + name, b);
  }
  // A NaN or an infinity in each block that stores numbers (big-endian Doubles).
  const std::tuple<const char*, std::size_t, std::uint8_t, std::uint8_t> not_finite[] = {
      {"data_nan", 23, 0x7F, 0xF8},         {"c_inf", 23 + 36 * 8, 0x7F, 0xF0},
      {"Egtype_minus_inf", 332, 0xFF, 0xF0}, {"substrate_nan", 585, 0xFF, 0xF8},
      {"film_nan", 658, 0x7F, 0xFF},         {"export_inf", 715, 0x7F, 0xF0}};
  // The two leading bytes hold the sign and the whole exponent. All pairs in the table set every
  // exponent bit, so the number is not finite whatever the six remaining factory bytes are. The
  // offset 23 + 36 * 8 skips the 36 Doubles stored before c.
  for (const auto& [name, at, b0, b1] : not_finite) {
    bytes b = f;
    b[at] = b0;
    b[at + 1] = b1;
    put(state, std::string("bad_") + name, b);
  }
  // Five bytes are the length byte 4 and four characters; the terminating zero is not copied.
  for (const auto& [name, head] : {std::pair{"v204", "\x04v204"}, std::pair{"V203", "\x04V203"}}) {
    bytes b = f;
    std::copy(head, head + 5, b.begin());
    put(state, std::string("header_") + name, b);
  }

  // By the grammar, "1e+" has the value 1, "1e-5e3" is 1e-5, "0x1A" is 0, and "nan" has no prefix
  // and gives 0. 9007199254740993 is 2^53 + 1, halfway between two Doubles, so a nonzero digit far
  // behind the point decides the rounding.
  const char* numbers[] = {"0", "1.5", "  -2.5e-3x", "+.5", ".", "-", "1.", "1e", "1e+", "1e-5e3", "0x1A",
                           "1,5", "nan", "inf", "-INF", "1e999", "-1e999", "1e-400", "4e-320",
                           "2.4703282292062328e-324", "1.7976931348623157e308", "1.7976931348623159e308",
                           "123456789012345678901234567890", "0.000000000000000000000000000001e30", "\t\n 7 8",
                           "9007199254740993", "00000000000000000000000.1", "1e0000000000000000000000000001", "",
                           // Hard roundings: just above a halfway point, near the smallest normal and subnormal.
                           "9007199254740993.0000000000000000000000000000000000000001", "2.2250738585072011e-308",
                           "7.4109846876186982e-324", "0.1e-323", "-0e-99999"};
  // Seeds are named by position ("  -2.5e-3x" is seed_2), so new texts belong at the end of the
  // list; one put in the middle renames all that follow.
  int i = 0;
  for (const char* t : numbers) {
    const std::string s = t;
    put(number, "seed_" + std::to_string(i++), bytes(s.begin(), s.end()));
  }
  return 0;
}
