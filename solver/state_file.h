#pragma once
// The whole state file as plain values, read and checked without any window.
//
// The file is, in this order and big-endian throughout:
//   String "v203"                       5 bytes
//   Preferences block                  18
//   material parameter block (data)   301
//   band-gap-type block (Egtype)      261
//   substrate block                    49
//   film block                         49
//   export block                       86
//   Append block (export columns)      19
//   String host_URL                     1 + L
//   String copyright                    1 + M
// Every block ends with its window's 5-byte block (Top, Left, Visible).
//
// read_state decides "damaged" before any window takes a value: the windows
// use target rows, row modes, the solve index, the focused row and column as
// indices, so a file holding one outside its range in the substrate or film
// block is refused as a whole (the caller then starts from factory state, as
// for another header); so is a file holding a NaN or an infinity where a number
// is stored, which the program never writes. An index out of range in the
// export block costs only that block: the export settings start from factory
// state, every other block is kept. A target row that appears twice is kept:
// the selector strip can produce it. The export block's format choice is
// carried as stored, whatever its value. The substrate's lattice row has one mode: a stored 1 reads
// as 0. Decimal counts are taken as stored; the formatter clamps them where
// numbers are shown. Finite values are taken as stored.
//
// A default-constructed state_values holds the factory values of every block
// whose factory state is plain data (the stores, the two panels, export and
// Append, the windows' factory places with the application's base offsets 20
// and 60). The Preferences window's factory place depends on the screen and is
// the window layer's to set.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/Egtype.h"
#include "model/comp.h"
#include "model/data.h"

// Top and Left are the window's frame position; Visible whether it was shown.
struct window_block {
  std::int16_t top = 0, left = 0;
  bool visible = false;
};

struct prefs_block {
  // The twelve decimal counts in the order of the Preferences fields
  // (normal, focused) and of the file.
  std::int8_t dig_comp = 4, foc_dig_comp = 5;
  std::int8_t dig_Eg = 4, foc_dig_Eg = 5;
  std::int8_t dig_wvln = 2, foc_dig_wvln = 3;
  std::int8_t dig_a = 4, foc_dig_a = 5;
  std::int8_t dig_f = 3, foc_dig_f = 5;
  std::int8_t dig_c = 2, foc_dig_c = 3;
  bool revers_cont = false;
  window_block window{60, 20, false};  // placeholder: the real factory place depends on the screen
};

struct data_block {
  data store;  // the 37 parameters (296 bytes); factory values when constructed
  window_block window{60, 20, false};
};

struct Egtype_block {
  Egtype store;  // the eight boundaries (256 bytes); factory values when constructed
  window_block window{60, 20, false};
};

// The block of the substrate and of the film window (49 bytes each).
struct panel_block {
  comp wxyz{{0.0, 1.0, 1.0, 0.0}};
  std::int8_t fList[4] = {0, 1, 2, 3};  // target rows 0..5, duplicates allowed
  std::int8_t fMode[6] = {};            // 0 or 1; the substrate's row 5 has mode 0 only (a stored 1 reads as 0)
  std::int8_t solve_index = -1;         // -1..5
  std::int8_t focused_index = 0;        // -1..5
  window_block window;
};

// The Export window's block (86 bytes).
struct export_block {
  comp wxyzi{{0.0, 1.0, 1.0, 0.0}};  // initial point
  comp wxyzf{{0.0, 1.0, 1.0, 0.0}};  // final point
  std::int8_t fList[4] = {0, 1, 2, 3};
  std::int8_t fMode[6] = {};
  std::int8_t bin_format = 0;  // carried only: read and written back as stored
  bool add_header = true;
  std::uint16_t nsteps = 10;
  std::int8_t solve_index = 0;
  std::int8_t focused_index = -1;
  std::int8_t focused_column = 1;  // 1 initial, 2 final, -1 none
  // Placed by the factory state, and recorded hidden, as the first start shows it.
  window_block window{80, 40, false};
};

// The Append window's block (19 bytes): which of the 14 export columns are ticked.
struct append_block {
  bool ticked[14] = {};
  window_block window;
};

struct state_values {
  prefs_block prefs;
  data_block data_blk;
  Egtype_block Egtype_blk;
  panel_block substrate{.window = {80, 40, true}};
  panel_block film{.window = {100, 60, true}};
  export_block export_blk;
  append_block append;
  // False when the file's export block held an index out of range: export_blk
  // then holds the factory export state, and the window takes its own.
  bool export_read = true;
  std::string host_URL;   // at most 255 bytes are stored
  std::string copyright;  // at most 255 bytes are stored
};

namespace state_file {
inline constexpr const char* file_name = "Quennet_Data";
inline constexpr const char* header = "v203";

// Block sizes and offsets in the file.
inline constexpr std::size_t header_size = 5;
inline constexpr std::size_t prefs_size = 18;
inline constexpr std::size_t data_size = 301;
inline constexpr std::size_t Egtype_size = 261;
inline constexpr std::size_t panel_size = 49;
inline constexpr std::size_t export_size = 86;
inline constexpr std::size_t append_size = 19;

inline constexpr std::size_t prefs_offset = header_size;
inline constexpr std::size_t data_offset = prefs_offset + prefs_size;
inline constexpr std::size_t Egtype_offset = data_offset + data_size;
inline constexpr std::size_t substrate_offset = Egtype_offset + Egtype_size;
inline constexpr std::size_t film_offset = substrate_offset + panel_size;
inline constexpr std::size_t export_offset = film_offset + panel_size;
inline constexpr std::size_t append_offset = export_offset + export_size;
inline constexpr std::size_t fixed_size = append_offset + append_size;  // 788: host_URL starts here
// The longest file the program writes is fixed_size + 2 + 255 + 255 = 1300
// bytes; a reader need not look further than read_limit, well beyond it.
inline constexpr std::size_t read_limit = 64 * 1024;

// Valid ranges of the values that the windows use as indices.
inline bool is_row(int v) { return v >= 0 && v <= 5; }
inline bool is_mode(int v) { return v == 0 || v == 1; }
inline bool is_row_or_none(int v) { return v >= -1 && v <= 5; }
inline bool is_column_or_none(int v) { return v == -1 || v == 1 || v == 2; }
}  // namespace state_file

// The state of a whole file, or nullopt when the header is not "v203", the
// input ends before the last field, a value used as an index is out of its
// range outside the export block, or a stored number is not finite. Bytes
// after the copyright string are ignored.
std::optional<state_values> read_state(std::span<const std::uint8_t> bytes);

// The file's bytes: fixed_size + 2 + the two strings' stored lengths, starting
// 04 76 32 30 33. Strings longer than 255 bytes are cut at a character boundary.
std::vector<std::uint8_t> write_state(const state_values& s);
