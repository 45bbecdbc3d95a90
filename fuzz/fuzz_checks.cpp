#include "fuzz/fuzz_checks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "model/numfmt.h"
#include "solver/state_file.h"

namespace {

// ======================= state file =======================

// The file layout written out as absolute offsets, independently of the
// reader's own constants, so that a shifted field in either shows up.
constexpr std::size_t url_offset = 788;

struct panel_offsets {
  std::size_t fList, fMode, solve_index, focused_index;
};
constexpr panel_offsets substrate_at{617, 621, 627, 628};
constexpr panel_offsets film_at{666, 670, 676, 677};
constexpr panel_offsets export_at{747, 751, 761, 762};
constexpr std::size_t export_at_start = 683, export_at_end = 769;
constexpr std::size_t export_focused_column_at = 763;
// Where the Doubles stand: (first byte, count) of the material parameters, the
// boundaries, the substrate and film compositions and the two export points.
constexpr std::pair<std::size_t, std::size_t> double_runs[] = {{23, 37}, {324, 32}, {585, 4}, {634, 4}, {683, 8}};

// Offsets of every Boolean of the fixed part (written 1/0, read non-zero as True).
std::vector<std::size_t> bool_offsets() {
  std::vector<std::size_t> v = {17, 22, 323, 584, 633, 682, 758, 768, 787};
  for (std::size_t i = 769; i < 769 + 14; ++i) v.push_back(i);
  return v;
}

std::int8_t s8(std::uint8_t b) { return static_cast<std::int8_t>(b); }

bool row_at(std::span<const std::uint8_t> b, std::size_t at) { return s8(b[at]) >= 0 && s8(b[at]) <= 5; }
bool mode_at(std::span<const std::uint8_t> b, std::size_t at) { return b[at] == 0 || b[at] == 1; }
bool row_or_none_at(std::span<const std::uint8_t> b, std::size_t at) { return s8(b[at]) >= -1 && s8(b[at]) <= 5; }

// Whether the indices of a panel-like block at p are all in range.
bool indices_ok(std::span<const std::uint8_t> b, const panel_offsets& p) {
  for (std::size_t i = 0; i < 4; ++i)
    if (!row_at(b, p.fList + i)) return false;
  for (std::size_t i = 0; i < 6; ++i)
    if (!mode_at(b, p.fMode + i)) return false;
  return row_or_none_at(b, p.solve_index) && row_or_none_at(b, p.focused_index);
}

// Whether the export block's indices are in range (else the block alone is dropped).
bool export_acceptable(std::span<const std::uint8_t> b) {
  const std::int8_t col = s8(b[export_focused_column_at]);
  return indices_ok(b, export_at) && (col == -1 || col == 1 || col == 2);
}

// Whether the raw bytes make a file the program can take.
bool bytes_acceptable(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t head[5] = {4, 'v', '2', '0', '3'};
  if (b.size() < 5 || std::memcmp(b.data(), head, 5) != 0) return false;
  if (b.size() < url_offset + 1) return false;
  const std::size_t L = b[url_offset];
  if (b.size() < url_offset + 1 + L + 1) return false;
  const std::size_t M = b[url_offset + 1 + L];
  if (b.size() < url_offset + 2 + L + M) return false;
  if (!indices_ok(b, substrate_at) || !indices_ok(b, film_at)) return false;
  // Every stored Double is finite: its eleven exponent bits are not all set.
  // A dropped export block's points do not count.
  const bool export_ok = export_acceptable(b);
  for (const auto& [from, count] : double_runs)
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = from + 8 * i;
      if (!export_ok && at >= export_at_start && at < export_at_end) continue;
      if ((b[at] & 0x7F) == 0x7F && (b[at + 1] & 0xF0) == 0xF0) return false;
    }
  return true;
}

// ---- bitwise equality of two states, field by field ----

bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_comp(const comp& a, const comp& b) {
  for (int i = 0; i < 4; ++i)
    if (!same_double(a.x[i], b.x[i])) return false;
  return true;
}

bool same_window(const window_block& a, const window_block& b) {
  return a.top == b.top && a.left == b.left && a.visible == b.visible;
}

bool same_data(const data& a, const data& b) {
  for (int i = 0; i < 9; ++i) {
    if (!same_double(*a.a_prop.at(i), *b.a_prop.at(i))) return false;
    if (!same_double(*a.Eg0_prop.at(i), *b.Eg0_prop.at(i))) return false;
    if (!same_double(*a.dE_prop.at_III(i), *b.dE_prop.at_III(i))) return false;
    if (!same_double(*a.dE_prop.at_V(i), *b.dE_prop.at_V(i))) return false;
  }
  return same_double(a.dE_prop.c, b.dE_prop.c);
}

bool same_panel(const panel_block& a, const panel_block& b) {
  return same_comp(a.wxyz, b.wxyz) && std::memcmp(a.fList, b.fList, 4) == 0 &&
         std::memcmp(a.fMode, b.fMode, 6) == 0 && a.solve_index == b.solve_index &&
         a.focused_index == b.focused_index && same_window(a.window, b.window);
}

bool same_state(const state_values& a, const state_values& b) {
  const prefs_block &p = a.prefs, &q = b.prefs;
  const std::int8_t pa[12] = {p.dig_comp, p.foc_dig_comp, p.dig_Eg, p.foc_dig_Eg, p.dig_wvln, p.foc_dig_wvln,
                              p.dig_a,    p.foc_dig_a,    p.dig_f,  p.foc_dig_f,  p.dig_c,    p.foc_dig_c};
  const std::int8_t qa[12] = {q.dig_comp, q.foc_dig_comp, q.dig_Eg, q.foc_dig_Eg, q.dig_wvln, q.foc_dig_wvln,
                              q.dig_a,    q.foc_dig_a,    q.dig_f,  q.foc_dig_f,  q.dig_c,    q.foc_dig_c};
  if (std::memcmp(pa, qa, 12) != 0 || p.revers_cont != q.revers_cont || !same_window(p.window, q.window))
    return false;
  if (!same_data(a.data_blk.store, b.data_blk.store) || !same_window(a.data_blk.window, b.data_blk.window))
    return false;
  for (int i = 0; i < 8; ++i)
    if (!same_comp(a.Egtype_blk.store.x_bound[i], b.Egtype_blk.store.x_bound[i])) return false;
  if (!same_window(a.Egtype_blk.window, b.Egtype_blk.window)) return false;
  if (!same_panel(a.substrate, b.substrate) || !same_panel(a.film, b.film)) return false;
  const export_block &e = a.export_blk, &f = b.export_blk;
  if (!same_comp(e.wxyzi, f.wxyzi) || !same_comp(e.wxyzf, f.wxyzf) || std::memcmp(e.fList, f.fList, 4) != 0 ||
      std::memcmp(e.fMode, f.fMode, 6) != 0 || e.bin_format != f.bin_format || e.add_header != f.add_header ||
      e.nsteps != f.nsteps || e.solve_index != f.solve_index || e.focused_index != f.focused_index ||
      e.focused_column != f.focused_column || !same_window(e.window, f.window))
    return false;
  for (int i = 0; i < 14; ++i)
    if (a.append.ticked[i] != b.append.ticked[i]) return false;
  return same_window(a.append.window, b.append.window) && a.host_URL == b.host_URL && a.copyright == b.copyright;
}

// ---- what the windows do with the values ----

std::string check_usable_panel(const std::int8_t fList[4], const std::int8_t fMode[6], int solve_index,
                               int focused_index, const char* name) {
  for (int i = 0; i < 4; ++i)
    if (fList[i] < 0 || fList[i] > 5) return std::string(name) + ": target row out of 0..5";
  for (int i = 0; i < 6; ++i)
    if (fMode[i] != 0 && fMode[i] != 1) return std::string(name) + ": row mode not 0/1";
  if (solve_index < -1 || solve_index > 5) return std::string(name) + ": solve index out of -1..5";
  if (focused_index < -1 || focused_index > 5) return std::string(name) + ": focused row out of -1..5";
  return {};
}

// Shows a value as the value fields do: rounded, then formatted with a count.
bool shows_sanely(double v, int count) {
  const std::string t = format_fixed(good_round(v, count), count);
  // Every finite value is shown as a number: all its digits, never "INF".
  if (std::isfinite(v) && t.find_first_of("IN") != std::string::npos) return false;
  return !t.empty() && t.size() <= 1 + 309 + 1 + 127;
}

std::string check_model_uses(const state_values& s) {
  const data& d = s.data_blk.store;
  const Egtype& g = s.Egtype_blk.store;
  const prefs_block& p = s.prefs;
  const double a_sub = d.get_a(s.substrate.wxyz);
  for (const comp* c : {&s.substrate.wxyz, &s.film.wxyz, &s.export_blk.wxyzi, &s.export_blk.wxyzf}) {
    const double Eg = d.get_Eg(*c), a = d.get_a(*c);
    const double f = 100.0 * (1.0 - a_sub / a);
    (void)g.is_Eg_indirect(*c);
    const std::string formula = d.get_Formula(*c, p.dig_comp);
    if (formula.size() > 6 * (2 + 2 + 20)) return "formula text unreasonably long";
    double rows[6];
    c->set_xVals(rows);
    for (int i = 0; i < 4; ++i)
      if (!shows_sanely(c->x[i], p.dig_comp) || !shows_sanely(rows[i], p.foc_dig_comp))
        return "composition value not shown";
    if (!shows_sanely(Eg, p.dig_Eg) || !shows_sanely(Eg_to_wvln(Eg), p.foc_dig_wvln) ||
        !shows_sanely(a, p.dig_a) || !shows_sanely(f, p.foc_dig_f))
      return "gap, wavelength, lattice constant or mismatch not shown";
  }
  for (int i = 0; i < 9; ++i)
    if (!shows_sanely(*d.a_prop.at(i), p.dig_a) || !shows_sanely(*d.Eg0_prop.at(i), p.dig_Eg) ||
        !shows_sanely(*d.dE_prop.at_III(i), p.foc_dig_Eg) || !shows_sanely(*d.dE_prop.at_V(i), p.dig_Eg))
      return "material parameter not shown";
  if (!shows_sanely(d.dE_prop.c, p.dig_c)) return "blend c not shown";
  for (const comp& b : g.x_bound)
    for (double v : b.x)
      if (!shows_sanely(v, p.foc_dig_comp)) return "boundary not shown";
  return {};
}

// ======================= number reader =======================

bool digit(char c) { return c >= '0' && c <= '9'; }
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The parts of the longest valid prefix of a text.
struct number_prefix {
  std::size_t length = 0;  // 0: no number
  bool negative = false;
  std::string int_digits, frac_digits;
  bool exp_negative = false;
  std::string exp_digits;
};

// A deterministic automaton over the grammar; the last accepting state seen
// marks the longest prefix.
number_prefix scan_number(std::string_view t) {
  enum state { lead, sign, int_part, point_first, point_after_int, frac, e, e_sign, exp, dead };
  number_prefix best, cur;
  state st = lead;
  for (std::size_t i = 0; i <= t.size() && st != dead; ++i) {
    const bool accepting = st == int_part || st == point_after_int || st == frac || st == exp;
    if (accepting) {
      best = cur;
      best.length = i;
    }
    if (i == t.size()) break;
    const char c = t[i];
    switch (st) {
      case lead:
        if (blank(c)) {
        } else if (c == '+' || c == '-') {
          cur.negative = c == '-';
          st = sign;
        } else if (digit(c)) {
          cur.int_digits += c;
          st = int_part;
        } else if (c == '.') {
          st = point_first;
        } else {
          st = dead;
        }
        break;
      case sign:
        if (digit(c)) {
          cur.int_digits += c;
          st = int_part;
        } else if (c == '.') {
          st = point_first;
        } else {
          st = dead;
        }
        break;
      case int_part:
        if (digit(c)) cur.int_digits += c;
        else if (c == '.') st = point_after_int;
        else if (c == 'e' || c == 'E') st = e;
        else st = dead;
        break;
      case point_first:
        if (digit(c)) {
          cur.frac_digits += c;
          st = frac;
        } else {
          st = dead;
        }
        break;
      case point_after_int:
      case frac:
        if (digit(c)) {
          cur.frac_digits += c;
          st = frac;
        } else if (c == 'e' || c == 'E') {
          st = e;
        } else {
          st = dead;
        }
        break;
      case e:
        if (c == '+' || c == '-') {
          cur.exp_negative = c == '-';
          st = e_sign;
        } else if (digit(c)) {
          cur.exp_digits += c;
          st = exp;
        } else {
          st = dead;
        }
        break;
      case e_sign:
      case exp:
        if (digit(c)) {
          cur.exp_digits += c;
          st = exp;
        } else {
          st = dead;
        }
        break;
      case dead:
        break;
    }
  }
  return best;
}

// The value the prefix stands for, correctly rounded; 0 when it overflows.
double prefix_value(const number_prefix& p) {
  if (p.length == 0) return 0.0;
  // value = digits * 10^exp10, digits without leading zeros.
  std::string digits = p.int_digits + p.frac_digits;
  const std::size_t nz = digits.find_first_not_of('0');
  const double zero = p.negative ? -0.0 : 0.0;
  if (nz == std::string::npos) return zero;
  digits.erase(0, nz);
  long long e10 = 0;  // saturating: far beyond any exponent that matters
  for (char c : p.exp_digits) {
    e10 = e10 * 10 + (c - '0');
    if (e10 > 1000000000LL) e10 = 1000000000LL;
  }
  if (p.exp_negative) e10 = -e10;
  e10 -= static_cast<long long>(p.frac_digits.size());
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++e10;
  }
  const long long magnitude = static_cast<long long>(digits.size()) + e10;  // value < 10^magnitude
  if (magnitude - 1 > 308) return 0.0;  // at least 1e309: not finite, so 0
  if (magnitude < -324) return zero;    // below 1e-324: rounds to zero
  double v;
  if (digits.size() <= 15 && e10 >= -22 && e10 <= 22) {
    // Both factors are exact doubles, so one operation rounds correctly.
    double m = 0;
    for (char c : digits) m = m * 10 + (c - '0');
    double p10 = 1;
    for (long long i = 0; i < (e10 < 0 ? -e10 : e10); ++i) p10 *= 10;
    v = e10 < 0 ? m / p10 : m * p10;
  } else {
    // Outside the exact range: a correctly rounding conversion of the
    // normalised digits (a form the reader under test never builds).
    const std::string t = digits + "e" + std::to_string(e10);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::scientific);
    if (r.ec == std::errc::result_out_of_range) return magnitude > 0 ? 0.0 : zero;
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nan("");  // cannot happen
  }
  if (!std::isfinite(v)) return 0.0;
  return p.negative ? -v : v;
}

}  // namespace

std::string check_state_input(std::span<const std::uint8_t> bytes) {
  const std::optional<state_values> s = read_state(bytes);
  const bool expected = bytes_acceptable(bytes);
  if (s.has_value() != expected) return expected ? "a sound file was refused" : "a damaged file was accepted";
  if (!s) return {};

  // Every accepted value is one the windows can use.
  std::string err = check_usable_panel(s->substrate.fList, s->substrate.fMode, s->substrate.solve_index,
                                       s->substrate.focused_index, "substrate");
  if (err.empty() && s->substrate.fMode[5] != 0) err = "substrate: lattice row mode not 0";
  if (err.empty())
    err = check_usable_panel(s->film.fList, s->film.fMode, s->film.solve_index, s->film.focused_index, "film");
  if (err.empty())
    err = check_usable_panel(s->export_blk.fList, s->export_blk.fMode, s->export_blk.solve_index,
                             s->export_blk.focused_index, "export");
  if (err.empty() && s->export_blk.focused_column != -1 && s->export_blk.focused_column != 1 &&
      s->export_blk.focused_column != 2)
    err = "export: focused column not -1, 1 or 2";
  if (err.empty() && s->export_read != export_acceptable(bytes)) err = "export block kept or dropped wrongly";
  if (err.empty() && (s->host_URL.size() > 255 || s->copyright.size() > 255)) err = "string longer than 255 bytes";
  if (!err.empty()) return err;

  // Writing gives the input's own bytes, Booleans normalised to 1/0.
  const std::vector<std::uint8_t> w = write_state(*s);
  const std::size_t expected_size = url_offset + 2 + s->host_URL.size() + s->copyright.size();
  if (w.size() != expected_size) return "written size is not 790 + L + M";
  std::vector<std::uint8_t> norm(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected_size));
  for (std::size_t at : bool_offsets()) norm[at] = norm[at] != 0 ? 1 : 0;
  norm[substrate_at.fMode + 5] = 0;  // the substrate's lattice row has one mode
  if (!s->export_read) {
    // A dropped export block is written back in its factory state.
    state_values factory = *s;
    factory.export_blk = export_block{};
    const std::vector<std::uint8_t> f = write_state(factory);
    std::copy(f.begin() + export_at_start, f.begin() + export_at_end, norm.begin() + export_at_start);
  }
  if (w != norm) return "written bytes differ from the bytes read";

  // And the written file reads back to the same state.
  const std::optional<state_values> again = read_state(w);
  if (!again) return "the written file is refused";
  if (!same_state(*s, *again)) return "the written file reads back to another state";

  return check_model_uses(*s);
}

std::string check_number_input(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const double got = parse_number(text);
  if (!std::isfinite(got)) return "result not finite";
  const number_prefix p = scan_number(text);
  const double want = prefix_value(p);
  // Equal values; zeros of either sign count as equal.
  if (!(got == want)) return "result " + format_fixed(got, 15) + " differs from the prefix's value";
  if (parse_number(text.substr(0, p.length)) != got) return "the prefix alone reads differently";
  return {};
}
