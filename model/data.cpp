/*
 * Ties the named material parameters to fixed positions, and evaluates and prints alloys from
 * them. The member-pointer tables drive both the file reads and writes and the indexed access
 * through at(), at_III() and at_V(), so one index means the same parameter in each. The get()
 * methods split a composition into its group-III and group-V fractions and pass them to the inline
 * parts in the header.
 */
#include "model/data.h"

#include "model/byte_stream.h"
#include "model/numfmt.h"

namespace {

// Member pointers in the canonical orders, shared by the state file and the grid.
constexpr double prop1::* binary_order[9] = {&prop1::AlP,  &prop1::GaP,  &prop1::InP,  &prop1::AlAs, &prop1::GaAs,
                                             &prop1::InAs, &prop1::AlSb, &prop1::GaSb, &prop1::InSb};
// Moving an entry changes the meaning of saved files and of at_III() indexes. The model names its
// fields directly and does not depend on this order.
constexpr double prop2::* pair_III_order[9] = {&prop2::GaInP,  &prop2::AlInP,  &prop2::AlGaP,
                                               &prop2::GaInAs, &prop2::AlInAs, &prop2::AlGaAs,
                                               &prop2::GaInSb, &prop2::AlInSb, &prop2::AlGaSb};
constexpr double prop2::* pair_V_order[9] = {&prop2::AlAsSb, &prop2::GaAsSb, &prop2::InAsSb,
                                             &prop2::AlPSb,  &prop2::GaPSb,  &prop2::InPSb,
                                             &prop2::AlPAs,  &prop2::GaPAs,  &prop2::InPAs};

bool in_order(int i) { return i >= 0 && i < 9; }

}  // namespace

// ---- prop1 ----

void prop1::read(byte_reader& in) {
  for (auto f : binary_order) this->*f = in.read_double();
}

void prop1::write(byte_writer& out) const {
  for (auto f : binary_order) out.write_double(this->*f);
}

double prop1::get(const comp& c) const {
  double s[3];
  III_sums(c.xAl(), c.xGa(), c.xIn(), s);
  return mix(s, c.yP(), c.yAs(), c.ySb());
}

// The pointer leads into the object itself, so writing through it changes the store.
double* prop1::at(int i) { return in_order(i) ? &(this->*binary_order[i]) : nullptr; }
const double* prop1::at(int i) const { return in_order(i) ? &(this->*binary_order[i]) : nullptr; }

// ---- prop2 ----

void prop2::read(byte_reader& in) {
  for (auto f : pair_III_order) this->*f = in.read_double();
  for (auto f : pair_V_order) this->*f = in.read_double();
  c = in.read_double();
}

void prop2::write(byte_writer& out) const {
  for (auto f : pair_III_order) out.write_double(this->*f);
  for (auto f : pair_V_order) out.write_double(this->*f);
  out.write_double(c);
}

// Example: Ga(0.5)In(0.5)As has one nonzero pair weight, 0.5 * 0.5 = 0.25, and GaInAs is 0.4565,
// so the term is 0.114125. With a single pair the plain sum and the weighted mean are equal, and c
// has no effect.
double prop2::get(const comp& cp) const {
  double wIII[3], dotIII[3], wV[3], dotV[3];
  III_part(cp.xAl(), cp.xGa(), cp.xIn(), wIII, dotIII);
  V_part(cp.yP(), cp.yAs(), cp.ySb(), wV, dotV);
  return combine(wIII, dotIII, wV, dotV);
}

double* prop2::at_III(int i) { return in_order(i) ? &(this->*pair_III_order[i]) : nullptr; }
const double* prop2::at_III(int i) const { return in_order(i) ? &(this->*pair_III_order[i]) : nullptr; }
double* prop2::at_V(int i) { return in_order(i) ? &(this->*pair_V_order[i]) : nullptr; }
const double* prop2::at_V(int i) const { return in_order(i) ? &(this->*pair_V_order[i]) : nullptr; }

// ---- data ----

std::string data::get_Formula(const comp& c, int n) const {
  const std::string pattern = get_form_string(n);
  const double frac[6] = {c.xAl(), c.xGa(), c.xIn(), c.yP(), c.yAs(), c.ySb()};
  static constexpr const char* symbol[6] = {"Al", "Ga", "In", "P", "As", "Sb"};
  std::string s;
  for (int i = 0; i < 6; ++i) {
    // Ordered comparisons: a NaN fraction adds nothing.
    if (frac[i] >= 0.0005) {
      s += symbol[i];
      // A share that would round to 1.000 is shown as the bare symbol. With w = 0.0004, x = 1, y =
      // 1 and z = 0, Al is dropped and Ga, at 0.9996, gets no number: "GaAs".
      if (frac[i] < 0.9995) {
        s += '(';
        s += format_pattern(frac[i], pattern);
        s += ')';
      }
    }
  }
  return s;
}

// Assigns by name, so the order tables have no part in it, and sets every parameter, so it also
// resets a store already in use.
void data::make() {
  a_prop.AlP = 0.5451;
  a_prop.GaP = 0.54512;
  a_prop.InP = 0.58686;
  a_prop.AlAs = 0.56605;
  a_prop.GaAs = 0.56533;
  a_prop.InAs = 0.60584;
  a_prop.AlSb = 0.61355;
  a_prop.GaSb = 0.60959;
  a_prop.InSb = 0.64794;

  Eg0_prop.AlP = 3.58;
  Eg0_prop.GaP = 2.78;
  Eg0_prop.InP = 1.35;
  Eg0_prop.AlAs = 2.671;
  Eg0_prop.GaAs = 1.424;
  Eg0_prop.InAs = 0.356;
  Eg0_prop.AlSb = 1.6;
  Eg0_prop.GaSb = 0.726;
  Eg0_prop.InSb = 0.17;

  dE_prop.GaInP = 0.79;
  dE_prop.AlInP = 0;
  dE_prop.AlGaP = 0;
  dE_prop.GaInAs = 0.4565;
  dE_prop.AlInAs = 0.698;
  dE_prop.AlGaAs = 0;
  dE_prop.GaInSb = 0.415;
  dE_prop.AlInSb = 0.43;
  dE_prop.AlGaSb = 0.368;

  dE_prop.AlAsSb = 0;
  dE_prop.GaAsSb = 1.2;
  dE_prop.InAsSb = 0.58;
  dE_prop.AlPSb = 0;
  dE_prop.GaPSb = 0;
  dE_prop.InPSb = 0;
  dE_prop.AlPAs = 0;
  dE_prop.GaPAs = 0.21;
  dE_prop.InPAs = 0.181;

  dE_prop.c = 0.2;
}

// The gaps come before the bowing parameters, unlike the order of the members: 72 + 72 + 152 = 296
// bytes. When the input runs out, the remaining fields become 0, so test in.failed() before using
// the values.
void data::read(byte_reader& in) {
  a_prop.read(in);
  Eg0_prop.read(in);
  dE_prop.read(in);
}

void data::write(byte_writer& out) const {
  a_prop.write(out);
  Eg0_prop.write(out);
  dE_prop.write(out);
}

// Built on the first call, so it is ready even for code that runs during static initialisation.
data& data_store() {
  static data store;
  return store;
}
