// The Export button as a user presses it: the save dialog, the table written
// from the window's points, targets, step count, header box and the Append
// window's ticks, and what the window shows before and after.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>

#include "export/append_window.h"
#include "export/export_window.h"
#include "export/func_select_export.h"
#include "tests/panels/panel_test_util.h"

using namespace paneltest;

namespace {

class export_text_test : public panel_fixture {
 protected:
  QString chosen;            // what the save dialog answers ("" cancels)
  QStringList asked;         // default names the dialog was opened with
  int alerts = 0;

  void SetUp() override {
    panel_fixture::SetUp();
    platform::set_save_dialog([this](QWidget*, const QString& name, const QString&) {
      asked << name;
      return chosen;
    });
    platform::set_alert([this](QWidget*) { ++alerts; });
  }
  void TearDown() override {
    platform::set_alert({});
    platform::set_save_dialog({});
    panel_fixture::TearDown();
  }
  export_win& open_export() {
    start_program();
    QTest::mouseClick(film().export_PushButton, Qt::LeftButton);
    export_win& w = export_window();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    return w;
  }
  static QStringList shown(const export_win& w) {
    QStringList t;
    for (int r = 0; r < 6; ++r) t << w.fs->value_editi(r)->text() << w.fs->value_editf(r)->text();
    return t << w.nsteps_edit->text();
  }
  // Replaces the step count as a user does: click, select all, type, Return.
  static void set_steps(export_win& w, const char* text) {
    QTest::mouseClick(w.nsteps_edit, Qt::LeftButton);
    QTest::keyClick(w.nsteps_edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.nsteps_edit, text);
    QTest::keyClick(w.nsteps_edit, Qt::Key_Return);
  }
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(export_text_test, golden_sweep_from_GaAs_to_InAs_through_the_window) {
  export_win& w = open_export();
  type_into(w.fs->value_editf(1), "0");  // the final point: InAs
  set_steps(w, "5");
  append().set_checkbox_state(1, true);   // x
  append().set_checkbox_state(10, true);  // Eg (eV)
  QTest::mouseClick(w.content(), Qt::LeftButton, {}, QPoint(150, 268));  // commits, no field focused
  const QStringList before = shown(w);
  chosen = dir.path() + "/sweep.txt";

  QTest::mouseClick(w.export_button, Qt::LeftButton);
  EXPECT_EQ(asked, QStringList{"out.txt"});
  EXPECT_EQ(read(chosen),
            "x\tEg (eV)\n"
            "1.00000\t1.42400\n"
            "0.80000\t1.13736\n"
            "0.60000\t0.88724\n"
            "0.40000\t0.67364\n"
            "0.20000\t0.49656\n"
            "0.00000\t0.35600\n");
  EXPECT_EQ(alerts, 0);
  EXPECT_EQ(w.ProgressBar1->maximum(), 1) << "idle again";
  EXPECT_EQ(shown(w), before) << "the export changes nothing of the window";

  // The header box off and a step count of 0: the initial point alone.
  QTest::mouseClick(w.header_CheckBox, Qt::LeftButton);
  set_steps(w, "0");
  QTest::mouseClick(w.export_button, Qt::LeftButton);
  EXPECT_EQ(read(chosen), "1.00000\t1.42400\n");
}

TEST_F(export_text_test, cancelled_or_failed_exports_write_nothing) {
  export_win& w = open_export();
  chosen.clear();
  QTest::mouseClick(w.export_button, Qt::LeftButton);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.txt"}).isEmpty());
  EXPECT_EQ(w.ProgressBar1->maximum(), 1);
  EXPECT_EQ(alerts, 0) << "cancelling is no failure";

  // A place that cannot be written: nothing is created, and the user hears so.
  chosen = dir.path() + "/no such folder/out.txt";
  QTest::mouseClick(w.export_button, Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(chosen));
  EXPECT_EQ(alerts, 1);
  EXPECT_EQ(w.ProgressBar1->maximum(), 1);
}

}  // namespace
