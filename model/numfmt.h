#pragma once
// Number helpers used by every part of the program: one formatter and one
// reader, both locale-free, so that a user's locale never changes a value.

#include <string>
#include <string_view>

// The formatting pattern for n decimals: "-0." followed by n zeros (n <= 0: "-0.").
std::string get_form_string(int n);

// x rounded to n decimals, halves away from zero; the sign is applied after the
// division, so a negative x that rounds to zero gives -0.0. Where x scaled by
// 10^n is a whole number (at least 2^52) or overflows, and for n above 15, x
// is returned as it is, for format_fixed to round its exact value: a finite x
// never becomes infinite, and no digit changes by a rounding of the product.
double good_round(double x, int n);

// A decimal count brought into 0..127, the range of the stored counts
// (negative counts give 0).
int clamp_digits(int n);

// v with exactly clamp_digits(decimals) decimals and '.' as the point; halves of
// the exact binary value are rounded away from zero. Every finite value is
// written with all its integer digits. A result whose digits are all zero has
// no minus sign. No point is shown for 0 decimals. NaN gives "NaN",
// infinities "INF" / "-INF" (the program stores neither).
std::string format_fixed(double v, int decimals);

// Formats v with a pattern of get_form_string: its decimal count is the number
// of zeros after the point.
std::string format_pattern(double v, std::string_view pattern);

// The lenient number reader for typed or pasted text. The number is the
// longest prefix of the text that matches
//   blank* [+-]? mantissa exponent?
//   mantissa = digit+ ('.' digit*)? | '.' digit+
//   exponent = [eE] [+-]? digit+
// (blank: space, tab, CR, LF, VT, FF), read correctly rounded; the rest of the
// text is ignored. So "1." reads 1, ".5" 0.5, "2.e3" 2000, "1e" and "1e+" 1,
// "1,5" 1. No prefix (".", "-", "abc", "nan"), or a value that is not finite or
// underflows to zero ("1e999", "1e-999"), gives 0. "-0" gives -0.0.
double parse_number(std::string_view text);

// h*c in eV*nm: a gap in eV and a wavelength in nm convert by division.
constexpr double hc_eV_nm = 1239.842;
double Eg_to_wvln(double Eg);
double wvln_to_Eg(double wvln);
