// A stored value changes only by the user's edit in the field being edited:
// in every window that stores what is typed, a value typed with more
// decimals than the field shows survives switching to another window and
// back, Return, Tab and a later focus gain, in memory and in the state file.
// The desktop test program runs these cases under a window manager too.

#include <functional>
#include <string>

#include "app/Prefs.h"
#include "datawin/data_window.h"
#include "export/export_window.h"
#include "export/func_select_export.h"
#include "model/Egtype.h"
#include "model/data.h"
#include "solver/state_file.h"
#include "tests/panels/panel_test_util.h"
#include "typewin/Egtype_window.h"

using namespace paneltest;

namespace {

struct store_case {
  std::string name;
  std::function<cWindow&()> window;
  std::function<EditQuant*()> field;
  // The window switched to and back from. The Substrate window's activation
  // solves and redisplays the Film and Export windows: that happens before
  // the field being left in them loses the focus, unless it is left first.
  std::function<cWindow&()> other;
  const char* typed;
  double expected;
  // How near the stored value stays: the panels store the composition that
  // their solve finds, to its precision, far finer than any shown decimals.
  double within;
  std::function<double()> stored;
  std::function<double(const state_values&)> in_file;
};

void PrintTo(const store_case& c, std::ostream* os) { *os << c.name; }

class stored_values : public panel_fixture, public ::testing::WithParamInterface<store_case> {
 protected:
  // The Film window is active: switch to the other window, then back.
  void away_and_back(const store_case& c) {
    activate(c.other());
    activate(c.window());
  }
};

TEST_P(stored_values, survive_window_switches_Return_Tab_and_focus) {
  const store_case& c = GetParam();
  start_program();
  activate(c.window());
  EditQuant* f = c.field();
  click(f);
  f->selectAll();
  QTest::keyClicks(f, c.typed);

  // Leaving for the other window commits what was typed; coming back gives
  // the field the focus again and shows the value rounded.
  away_and_back(c);
  ASSERT_EQ(QApplication::focusWidget(), f);
  EXPECT_NEAR(c.stored(), c.expected, c.within) << "after the switch";
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_NEAR(c.stored(), c.expected, c.within) << "after Return";
  QTest::keyClick(f, Qt::Key_Tab);
  EXPECT_NEAR(c.stored(), c.expected, c.within) << "after Tab";

  // Once more from a plain focus gain, with the switch last.
  click(f);
  QTest::keyClick(f, Qt::Key_Return);
  away_and_back(c);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_NEAR(c.stored(), c.expected, c.within) << "after the second round";

  ASSERT_TRUE(app().write());
  const QByteArray b = file_bytes();
  const auto s = read_state(std::span(reinterpret_cast<const std::uint8_t*>(b.constData()), b.size()));
  ASSERT_TRUE(s.has_value());
  EXPECT_NEAR(c.in_file(*s), c.expected, c.within);
}

cWindow& film_w() { return film(); }
cWindow& substrate_w() { return substrate(); }
cWindow& export_w() { return export_window(); }
cWindow& type_w() { return Egtype_window(); }
cWindow& data_w() { return data_window(); }
cWindow& prefs_w() { return Prefs(); }

const char* const many_decimals = "0.123456789";
constexpr double solved = 1e-9;  // 0.12346, as shown focused, lies 3.2e-6 away

const store_case store_cases[] = {
    {"film", film_w, [] { return film().fs->value_edit(0); }, substrate_w, many_decimals, 0.123456789, solved,
     [] { return film().pars.wxyz.x[0]; }, [](const state_values& s) { return s.film.wxyz.x[0]; }},
    {"substrate", substrate_w, [] { return substrate().fs->value_edit(0); }, film_w, many_decimals, 0.123456789,
     solved, [] { return substrate().pars.wxyz.x[0]; }, [](const state_values& s) { return s.substrate.wxyz.x[0]; }},
    {"export_initial", export_w, [] { return export_window().fs->value_editi(0); }, substrate_w, many_decimals,
     0.123456789, solved, [] { return export_window().parsi.wxyz.x[0]; },
     [](const state_values& s) { return s.export_blk.wxyzi.x[0]; }},
    {"export_final", export_w, [] { return export_window().fs->value_editf(0); }, substrate_w, many_decimals,
     0.123456789, solved, [] { return export_window().parsf.wxyz.x[0]; },
     [](const state_values& s) { return s.export_blk.wxyzf.x[0]; }},
    {"type", type_w, [] { return Egtype_window().value_edit(6); }, film_w, many_decimals, 0.123456789, 0,
     [] { return Egtype_store().x_bound[6].x[2]; },
     [](const state_values& s) { return s.Egtype_blk.store.x_bound[6].x[2]; }},
    {"data", data_w, [] { return data_window().value_edit(3, 2); }, film_w, many_decimals, 0.123456789, 0,
     [] { return data_store().dE_prop.GaInAs; }, [](const state_values& s) { return s.data_blk.store.dE_prop.GaInAs; }},
    // The counts are whole numbers: the typed 3.9 stores 3, and what the
    // window shows afterwards never changes it.
    {"preferences", prefs_w, [] { return Prefs().value_edit(8); }, film_w, "3.9", 3, 0,
     [] { return static_cast<double>(Prefs().dig_f); },
     [](const state_values& s) { return static_cast<double>(s.prefs.dig_f); }},
};

INSTANTIATE_TEST_SUITE_P(Windows, stored_values, ::testing::ValuesIn(store_cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
