#include "solver/state_file.h"

#include <cmath>

#include "model/byte_stream.h"

namespace {

using namespace state_file;

// ---- window block ----

void read_window(byte_reader& in, window_block& w) {
  w.top = in.read_int16();
  w.left = in.read_int16();
  w.visible = in.read_bool();
}

void write_window(byte_writer& out, const window_block& w) {
  out.write_int16(w.top);
  out.write_int16(w.left);
  out.write_bool(w.visible);
}

// ---- shared pieces of the panel and export blocks ----

void read_int8s(byte_reader& in, std::int8_t* v, int n) {
  for (int i = 0; i < n; ++i) v[i] = in.read_int8();
}

void write_int8s(byte_writer& out, const std::int8_t* v, int n) {
  for (int i = 0; i < n; ++i) out.write_int8(v[i]);
}

bool rows_ok(const std::int8_t fList[4]) {
  for (int i = 0; i < 4; ++i)
    if (!is_row(fList[i])) return false;
  return true;
}

bool modes_ok(const std::int8_t fMode[6]) {
  for (int i = 0; i < 6; ++i)
    if (!is_mode(fMode[i])) return false;
  return true;
}

// ---- the blocks, in file order; each reader says whether its values are in range ----

bool read_prefs(byte_reader& in, prefs_block& p) {
  for (std::int8_t* d : {&p.dig_comp, &p.foc_dig_comp, &p.dig_Eg, &p.foc_dig_Eg, &p.dig_wvln, &p.foc_dig_wvln,
                         &p.dig_a, &p.foc_dig_a, &p.dig_f, &p.foc_dig_f, &p.dig_c, &p.foc_dig_c})
    *d = in.read_int8();
  p.revers_cont = in.read_bool();
  read_window(in, p.window);
  return true;  // counts are not indices: the formatter clamps them
}

void write_prefs(byte_writer& out, const prefs_block& p) {
  for (std::int8_t d : {p.dig_comp, p.foc_dig_comp, p.dig_Eg, p.foc_dig_Eg, p.dig_wvln, p.foc_dig_wvln, p.dig_a,
                        p.foc_dig_a, p.dig_f, p.foc_dig_f, p.dig_c, p.foc_dig_c})
    out.write_int8(d);
  out.write_bool(p.revers_cont);
  write_window(out, p.window);
}

bool read_data(byte_reader& in, data_block& d) {
  d.store.read(in);
  read_window(in, d.window);
  return true;
}

void write_data(byte_writer& out, const data_block& d) {
  d.store.write(out);
  write_window(out, d.window);
}

bool read_Egtype(byte_reader& in, Egtype_block& e) {
  e.store.read(in);
  read_window(in, e.window);
  return true;
}

void write_Egtype(byte_writer& out, const Egtype_block& e) {
  e.store.write(out);
  write_window(out, e.window);
}

bool read_panel(byte_reader& in, panel_block& p, bool is_substrate) {
  p.wxyz.read(in);
  read_int8s(in, p.fList, 4);
  read_int8s(in, p.fMode, 6);
  p.solve_index = in.read_int8();
  p.focused_index = in.read_int8();
  read_window(in, p.window);
  const bool ok = rows_ok(p.fList) && modes_ok(p.fMode) && is_row_or_none(p.solve_index) &&
                  is_row_or_none(p.focused_index);
  // The substrate's lattice row has one unit only (its pop-up offers "a (nm):"
  // alone): a stored second mode is taken as that one unit, not as damage.
  if (is_substrate) p.fMode[5] = 0;
  return ok;
}

void write_panel(byte_writer& out, const panel_block& p) {
  p.wxyz.write(out);
  write_int8s(out, p.fList, 4);
  write_int8s(out, p.fMode, 6);
  out.write_int8(p.solve_index);
  out.write_int8(p.focused_index);
  write_window(out, p.window);
}

bool read_export(byte_reader& in, export_block& e) {
  e.wxyzi.read(in);
  e.wxyzf.read(in);
  read_int8s(in, e.fList, 4);
  read_int8s(in, e.fMode, 6);
  e.bin_format = in.read_int8();
  e.add_header = in.read_bool();
  e.nsteps = in.read_uint16();
  e.solve_index = in.read_int8();
  e.focused_index = in.read_int8();
  e.focused_column = in.read_int8();
  read_window(in, e.window);
  return rows_ok(e.fList) && modes_ok(e.fMode) && is_row_or_none(e.solve_index) &&
         is_row_or_none(e.focused_index) && is_column_or_none(e.focused_column);
}

void write_export(byte_writer& out, const export_block& e) {
  e.wxyzi.write(out);
  e.wxyzf.write(out);
  write_int8s(out, e.fList, 4);
  write_int8s(out, e.fMode, 6);
  out.write_int8(e.bin_format);
  out.write_bool(e.add_header);
  out.write_uint16(e.nsteps);
  out.write_int8(e.solve_index);
  out.write_int8(e.focused_index);
  out.write_int8(e.focused_column);
  write_window(out, e.window);
}

bool read_append(byte_reader& in, append_block& a) {
  for (bool& t : a.ticked) t = in.read_bool();
  read_window(in, a.window);
  return true;
}

void write_append(byte_writer& out, const append_block& a) {
  for (bool t : a.ticked) out.write_bool(t);
  write_window(out, a.window);
}

// The program never stores a NaN or an infinity; one in the file is damage,
// and shown it would read "NaN" or "INF" in a value field.
bool all_finite(const state_values& s) {
  auto comp_ok = [](const comp& c) {
    for (double v : c.x)
      if (!std::isfinite(v)) return false;
    return true;
  };
  const data& d = s.data_blk.store;
  for (int i = 0; i < 9; ++i)
    for (double v : {*d.a_prop.at(i), *d.Eg0_prop.at(i), *d.dE_prop.at_III(i), *d.dE_prop.at_V(i)})
      if (!std::isfinite(v)) return false;
  if (!std::isfinite(d.dE_prop.c)) return false;
  for (const comp& b : s.Egtype_blk.store.x_bound)
    if (!comp_ok(b)) return false;
  return comp_ok(s.substrate.wxyz) && comp_ok(s.film.wxyz) && comp_ok(s.export_blk.wxyzi) &&
         comp_ok(s.export_blk.wxyzf);
}

}  // namespace

std::optional<state_values> read_state(std::span<const std::uint8_t> bytes) {
  byte_reader in(bytes);
  // The header is compared as raw bytes, before any text decoding, and exactly.
  if (in.read_string() != header || in.failed()) return std::nullopt;

  state_values s;
  // Every block is read even after one is found out of range, so the reader
  // always walks the same fields; the verdict is taken once at the end.
  bool ok = read_prefs(in, s.prefs);
  ok = read_data(in, s.data_blk) && ok;
  ok = read_Egtype(in, s.Egtype_blk) && ok;
  ok = read_panel(in, s.substrate, true) && ok;
  ok = read_panel(in, s.film, false) && ok;
  // The export settings are the least costly to lose: a bad index there
  // gives them their factory state and keeps the user's other work.
  if (!read_export(in, s.export_blk)) {
    s.export_read = false;
    s.export_blk = export_block{};
  }
  ok = read_append(in, s.append) && ok;
  s.host_URL = in.read_string();
  s.copyright = in.read_string();
  // A short read yields zeros: only the failure flag tells a cut file from a real one.
  if (!ok || in.failed() || !all_finite(s)) return std::nullopt;
  return s;
}

std::vector<std::uint8_t> write_state(const state_values& s) {
  byte_writer out;
  out.write_string(header);
  write_prefs(out, s.prefs);
  write_data(out, s.data_blk);
  write_Egtype(out, s.Egtype_blk);
  write_panel(out, s.substrate);
  write_panel(out, s.film);
  write_export(out, s.export_blk);
  write_append(out, s.append);
  out.write_string(s.host_URL);
  out.write_string(s.copyright);
  return out.take();
}
