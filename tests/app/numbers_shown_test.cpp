// What the windows show of a number, as a user meets it: a finite value of
// any size is shown with its digits and reads back as itself, and decimal
// counts far beyond a double's precision are written in full, in the fields
// and in a sweep file, as the exact binary value correctly rounded.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/Prefs.h"
#include "datawin/data_window.h"
#include "export/append_window.h"
#include "export/export_window.h"
#include "model/Egtype.h"
#include "model/data.h"
#include "model/numfmt.h"
#include "solver/state_file.h"
#include "tests/panels/panel_test_util.h"
#include "typewin/Egtype_window.h"

using namespace paneltest;

namespace {

// The exact decimal value of v, rounded to n decimals with halves away from
// zero: an oracle of its own, by whole-number arithmetic on the digits.
std::string exact_rounded(double v, int n) {
  int e = 0;
  const double m = std::frexp(std::fabs(v), &e);  // |v| = m * 2^e, m in [0.5, 1)
  auto mant = static_cast<unsigned long long>(std::ldexp(m, 53));
  e -= 53;
  std::vector<int> d;  // decimal digits of a whole number, lowest first
  for (; mant; mant /= 10) d.push_back(static_cast<int>(mant % 10));
  auto times = [&d](int k) {
    int carry = 0;
    for (int& x : d) {
      const int t = x * k + carry;
      x = t % 10;
      carry = t / 10;
    }
    for (; carry; carry /= 10) d.push_back(carry % 10);
  };
  int point = 0;  // digits after the point
  for (; e > 0; --e) times(2);
  for (; e < 0; ++e, ++point) times(5);  // m / 2^k = m * 5^k / 10^k
  while (static_cast<int>(d.size()) <= point) d.push_back(0);
  std::string s;
  for (auto it = d.rbegin(); it != d.rend(); ++it) s += static_cast<char>('0' + *it);
  s.insert(s.size() - point, ".");
  // Pad or round to n decimals; the exact value's first dropped digit decides.
  const std::size_t dot = s.find('.');
  std::string frac = s.substr(dot + 1), whole = s.substr(0, dot);
  if (static_cast<int>(frac.size()) <= n) {
    frac.append(n - frac.size(), '0');
  } else {
    const bool up = frac[n] >= '5';
    frac.resize(n);
    std::string digits = whole + frac;
    for (int i = static_cast<int>(digits.size()) - 1; up && i >= -1; --i) {
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        break;
      }
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
    }
    whole = digits.substr(0, digits.size() - n);
    frac = digits.substr(digits.size() - n);
  }
  while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
  std::string out = whole + (n > 0 ? "." + frac : "");
  if (std::signbit(v) && out.find_first_not_of("0.") != std::string::npos) out.insert(0, "-");
  return out;
}

TEST(exact_rounded_oracle, known_values) {
  EXPECT_EQ(exact_rounded(0.1, 20), "0.10000000000000000555");
  EXPECT_EQ(exact_rounded(1.4937955867533181, 16), "1.4937955867533181");
  EXPECT_EQ(exact_rounded(-2.5, 0), "-3");
  EXPECT_EQ(exact_rounded(9.9996, 3), "10.000");
  EXPECT_EQ(exact_rounded(-0.0004, 3), "0.000");
  EXPECT_EQ(exact_rounded(1e22, 1), "10000000000000000000000.0");
}

// A point of the window's content where no control stands.
QPoint background_of(QWidget* content) {
  for (int y = 4; y < content->height(); y += 6)
    for (int x = 4; x < content->width(); x += 6)
      if (!content->childAt(x, y)) return {x, y};
  ADD_FAILURE() << "no free background";
  return {};
}

// Types a field's whole new text, as a user does: click, select all, type, Return.
void retype(EditQuant* f, const QString& text) {
  click(f);
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f, text);
  QTest::keyClick(f, Qt::Key_Return);
}

bool shows_a_number(const EditQuant* f) {
  return !f->text().contains("INF") && !f->text().contains("NaN") && !f->text().isEmpty();
}

class numbers_shown : public panel_fixture {
 protected:
  state_values saved() {
    EXPECT_TRUE(app().write());
    const QByteArray b = file_bytes();
    auto s = read_state(std::span(reinterpret_cast<const std::uint8_t*>(b.constData()), b.size()));
    EXPECT_TRUE(s.has_value());
    return s.value_or(state_values{});
  }
  // Focus the field, then a press on its window's background: shown as a
  // number both ways (one that large reads back as itself: it has no digits
  // to round away), and the stored value unchanged.
  void focus_and_background(cWindow& w, EditQuant* f, const std::function<double()>& stored, const char* what) {
    SCOPED_TRACE(what);
    const double before = stored();
    const bool whole = std::fabs(before) >= 1e300;
    activate(w);
    click(f);
    EXPECT_TRUE(shows_a_number(f)) << f->text().left(40).toStdString();
    if (whole) {
      EXPECT_EQ(parse_number(f->text().toStdString()), before) << "focused text reads back";
    }
    QTest::mouseClick(w.content(), Qt::LeftButton, {}, background_of(w.content()));
    EXPECT_NE(QApplication::focusWidget(), f);
    EXPECT_TRUE(shows_a_number(f)) << f->text().left(40).toStdString();
    if (whole) {
      EXPECT_EQ(parse_number(f->text().toStdString()), before) << "shown text reads back";
    }
    EXPECT_EQ(stored(), before);
  }
};

// 1e308 scaled by 10^4 (or 10^5 focused) overflows; the fields show it whole.
TEST_F(numbers_shown, largest_values_show_their_digits_and_stay_as_typed) {
  start_program();

  // A Film row: the layer is solved for its targets, so the typed 1e308
  // stays in no row, but what the row shows and what the file keeps never
  // change by a focus and a background press.
  activate(film());
  retype(film().fs->value_edit(5), "1e308");
  EditQuant* film_a = film().fs->value_edit(5);
  EXPECT_TRUE(shows_a_number(film_a));
  const comp film_c = film().pars.wxyz;
  focus_and_background(film(), film_a, [] { return film().pars.wxyz.x[1]; }, "Film lattice row");
  const QString film_text = film_a->text();

  // The AlAs lattice constant in the Data window.
  activate(data_window());
  EditQuant* AlAs_a = data_window().value_edit(3, 0);
  retype(AlAs_a, "1e308");
  EXPECT_EQ(data_store().a_prop.AlAs, 1e308);
  focus_and_background(data_window(), AlAs_a, [] { return data_store().a_prop.AlAs; }, "Data AlAs lattice");

  // A boundary of the Type window.
  activate(Egtype_window());
  EditQuant* bound = Egtype_window().value_edit(6);
  retype(bound, "1e308");
  EXPECT_EQ(Egtype_store().x_bound[6].x[2], 1e308);
  focus_and_background(Egtype_window(), bound, [] { return Egtype_store().x_bound[6].x[2]; }, "Type row");

  // The blend c (its own decimal counts).
  activate(data_window());
  retype(data_window().value_editc(), "-1e308");
  EXPECT_EQ(data_store().dE_prop.c, -1e308);
  focus_and_background(data_window(), data_window().value_editc(), [] { return data_store().dE_prop.c; }, "blend c");

  const state_values s = saved();
  EXPECT_EQ(s.data_blk.store.a_prop.AlAs, 1e308);
  EXPECT_EQ(s.data_blk.store.dE_prop.c, -1e308);
  EXPECT_EQ(s.Egtype_blk.store.x_bound[6].x[2], 1e308);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.film.wxyz.x[i], film_c.x[i]);
  EXPECT_EQ(film_a->text(), film_text);
}

// Counts typed into the Preferences window: the Film window's fields and the
// sweep file show exactly that many decimals of the exact binary values.
TEST_F(numbers_shown, decimal_counts_to_127_in_fields_and_sweep_file) {
  start_program();
  activate(film());
  retype(film().fs->value_edit(0), "0.3");  // Al(0.3)Ga(0.7)As: no row a round number

  // Normal and focused counts, field by field: composition, gap, wavelength,
  // lattice constant, mismatch.
  const int counts[10] = {16, 16, 40, 40, 127, 127, 127, 127, 40, 40};
  activate(Prefs());
  for (int i = 0; i < 10; ++i) retype(Prefs().value_edit(i), QString::number(counts[i]));
  EXPECT_EQ(Prefs().dig_comp, 16);
  EXPECT_EQ(Prefs().foc_dig_a, 127);

  // The preferences redraw the Film window; a click on its background leaves
  // every row unfocused.
  activate(film());
  QTest::mouseClick(film().content(), Qt::LeftButton, {}, background_of(film().content()));
  const int row_count[6] = {16, 16, 16, 16, 40, 127};
  for (int r = 0; r < 6; ++r) {
    SCOPED_TRACE("film row " + std::to_string(r));
    EXPECT_EQ(film().fs->value_edit(r)->text().toStdString(), exact_rounded(film().fVal[r], row_count[r]));
  }
  // Focused: the lattice row at its focused count.
  click(film().fs->value_edit(5));
  EXPECT_EQ(film().fs->value_edit(5)->text().toStdString(), exact_rounded(film().fVal[5], 127));

  // A sweep of every column from the Export window.
  const QString out = QDir(dir.path()).filePath("out.txt");
  platform::set_save_dialog([&](QWidget*, const QString&, const QString&) { return out; });
  click(film().export_PushButton);
  for (int k = 0; k < 14; ++k) append().set_checkbox_state(k, true);
  click(export_window().export_button);
  platform::set_save_dialog({});
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  ASSERT_GT(lines.size(), 2);
  // The sweep writes the focused counts: composition and fractions, Eg, wvln, a, f.
  int column_count[14];
  for (int k = 0; k < 10; ++k) column_count[k] = 16;
  column_count[10] = 40, column_count[11] = 127, column_count[12] = 127, column_count[13] = 40;
  for (int i = 1; i < static_cast<int>(lines.size()) - 1; ++i) {
    const QList<QByteArray> fields = lines[i].split('\t');
    ASSERT_EQ(fields.size(), 14) << "line " << i;
    for (int k = 0; k < 14; ++k) {
      SCOPED_TRACE("line " + std::to_string(i) + " column " + std::to_string(k));
      const std::string t = fields[k].toStdString();
      ASSERT_NE(t.find('.'), std::string::npos);
      EXPECT_EQ(static_cast<int>(t.size() - t.find('.') - 1), column_count[k]);
      // Where the text has more digits than a double holds it names its
      // double, whose exact value rounded must give the text again.
      if (column_count[k] >= 40) {
        EXPECT_EQ(t, exact_rounded(parse_number(t), column_count[k]));
      }
    }
  }
}

}  // namespace
