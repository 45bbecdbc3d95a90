#pragma once
// Helpers of the Data window tests: the 37 parameters of the store as the
// state file writes them, the decimals a field shows, and clicks on fields
// and on the window's background. The program's start-up and restart are
// the panel tests' (tests/panels/panel_test_util.h).

#include <QMouseEvent>
#include <QTest>
#include <vector>

#include "controls/EditQuant.h"
#include "datawin/data_window.h"
#include "model/byte_stream.h"
#include "model/data.h"
#include "tests/panels/panel_test_util.h"

namespace datatest {

// The store's 37 values in the order of its state-file block.
inline std::vector<double> block_values() {
  byte_writer w;
  data_store().write(w);
  byte_reader r(w.bytes());
  std::vector<double> v;
  for (int k = 0; k < 37; ++k) v.push_back(r.read_double());
  return v;
}

// Sets the store's 37 values in block order.
inline void set_block_values(const std::vector<double>& v) {
  byte_writer w;
  for (double x : v) w.write_double(x);
  byte_reader r(w.bytes());
  data_store().read(r);
}

// Digits after the point of a field's text (0 without a point).
inline int decimals(const EditQuant* f) {
  const int dot = f->text().indexOf('.');
  return dot < 0 ? 0 : static_cast<int>(f->text().size()) - dot - 1;
}

using paneltest::click;

// A press on the window's own surface, between the header row and the grid.
inline void click_background(Qt::MouseButton b = Qt::LeftButton) {
  QTest::mouseClick(data_window().content(), b, {}, QPoint(300, 8));
}

// The field that has the keyboard focus, or null when no value field has it.
inline EditQuant* focused_field() { return qobject_cast<EditQuant*>(QApplication::focusWidget()); }

// Every test starts the program in an empty data folder and shows the Data
// window in front.
class data_fixture : public paneltest::panel_fixture {
 protected:
  data_win& dw() { return data_window(); }
  void show_data() {
    start_program();
    paneltest::activate(data_window());
  }
};

}  // namespace datatest
