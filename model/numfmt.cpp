#include "model/numfmt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

std::string get_form_string(int n) {
  // The count is an Int8 where it comes from; never more than 127 zeros.
  const int zeros = std::clamp(n, 0, 127);
  std::string s = "-0.";
  s.append(static_cast<std::size_t>(zeros), '0');
  return s;
}

double good_round(double x, int n) {
  const double p = std::pow(10.0, n);
  const double q = std::fabs(x * p);
  // Every double from 2^52 up is a whole number: at this scale x has no
  // fraction to round away. Taken back through 1/p it would come out as a
  // neighbour of x about one time in ten, and an overflowed scale as
  // infinity; x itself is the rounded value, shown with all its digits.
  // Past 15 decimals, more than a double's 15 significant digits, the
  // product keeps too few bits below its point to round by (at 16 decimals
  // a value near 0.3 would change its last digit one time in four): there
  // the formatter rounds x's exact value itself.
  if (n > 15 || !(q < 0x1p52)) return x;
  const double r = std::round(q);  // q >= 0: halves go up
  return x < 0 ? -(r / p) : r / p;
}

int clamp_digits(int n) { return std::clamp(n, 0, 127); }

namespace {

// Rounds the decimal digit string s (digits and at most one '.', no sign) at
// its last character, which must be a digit: drops it, and adds one to the
// rest when it is 5 or more. Only used on exact expansions, where the dropped
// digit is the last non-zero one, so "5" is an exact half.
void round_off_last(std::string& s) {
  const char last = s.back();
  s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (last < '5') return;
  int i = static_cast<int>(s.size()) - 1;
  for (; i >= 0; --i) {
    if (s[i] == '.') continue;
    if (s[i] == '9') {
      s[i] = '0';
    } else {
      ++s[i];
      break;
    }
  }
  if (i < 0) s.insert(s.begin(), '1');
}

}  // namespace

std::string format_fixed(double v, int decimals) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  const int d = clamp_digits(decimals);
  const bool negative = std::signbit(v);
  const double a = std::fabs(v);

  // 309 integer digits, the point and 128 decimals fit with room to spare.
  char buf[512];
  std::string s;
  // A value can lie exactly half-way between two d-decimal numbers only when
  // a * 2^(d+1) is a whole number; then its decimal expansion ends within d+1
  // decimals, is printed exactly, and rounded here with halves away from zero.
  // Every other value is correctly rounded by to_chars with no tie to break.
  const double scaled = std::ldexp(a, d + 1);
  if (scaled == std::floor(scaled)) {
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, d + 1);
    s.assign(buf, res.ptr);
    round_off_last(s);
  } else {
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, d);
    s.assign(buf, res.ptr);
  }
  const bool all_zero = s.find_first_not_of("0.") == std::string::npos;
  if (negative && !all_zero) s.insert(s.begin(), '-');
  return s;
}

std::string format_pattern(double v, std::string_view pattern) {
  const auto point = pattern.find('.');
  int decimals = 0;
  if (point != std::string_view::npos) {
    for (std::size_t i = point + 1; i < pattern.size() && pattern[i] == '0'; ++i) ++decimals;
  }
  return format_fixed(v, decimals);
}

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

double parse_number(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Mantissa: digits, then optionally '.' and digits, with at least one digit
  // on either side of the point.
  const std::size_t start = i;
  std::size_t int_digits = 0, frac_digits = 0;
  while (i < n && is_digit(text[i])) ++i, ++int_digits;
  std::size_t end = i;
  if (i < n && text[i] == '.') {
    std::size_t j = i + 1;
    while (j < n && is_digit(text[j])) ++j, ++frac_digits;
    if (int_digits + frac_digits > 0) end = j;
  }
  if (int_digits + frac_digits == 0) return 0.0;
  // Exponent: 'e' or 'E', optional sign, at least one digit; otherwise it is
  // not part of the number ("1e" and "1e+" read 1).
  if (end < n && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t j = end + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exp_digits_start = j;
    while (j < n && is_digit(text[j])) ++j;
    if (j > exp_digits_start) end = j;
  }
  double value = 0.0;
  // from_chars is locale-free and correctly rounded; it takes no '+' and the
  // sign is applied here, so the prefix handed over is unsigned.
  const auto res = std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != text.data() + end) return 0.0;  // overflow or underflow
  if (!std::isfinite(value)) return 0.0;
  return negative ? -value : value;
}

double Eg_to_wvln(double Eg) { return hc_eV_nm / Eg; }
double wvln_to_Eg(double wvln) { return hc_eV_nm / wvln; }
