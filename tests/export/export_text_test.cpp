// The Export button as a user presses it: the save dialog, the table written
// from the window's points, targets, step count, header box and the Append
// window's ticks, and what the window shows before and after.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

#include "export/append_window.h"
#include "export/export_window.h"
#include "export/func_select_export.h"
#include "tests/panels/panel_test_util.h"

using namespace paneltest;

namespace {

// While it stands, the process may write no file beyond `bytes` (0: no
// limit), and a write beyond it fails instead of raising SIGXFSZ.
class file_size_limit {
 public:
  explicit file_size_limit(rlim_t bytes) : on_(bytes > 0) {
    if (!on_) return;
    getrlimit(RLIMIT_FSIZE, &saved_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~file_size_limit() {
    if (!on_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }
  file_size_limit(const file_size_limit&) = delete;
  file_size_limit& operator=(const file_size_limit&) = delete;

 private:
  bool on_;
  rlimit saved_{};
  void (*handler_)(int) = nullptr;
};

class export_text_test : public panel_fixture {
 protected:
  QString chosen;            // what the save dialog answers ("" cancels)
  QStringList asked;         // default names the dialog was opened with

  void SetUp() override {
    panel_fixture::SetUp();
    platform::set_save_dialog([this](QWidget*, const QString& name, const QString&) {
      asked << name;
      return chosen;
    });
  }
  void TearDown() override {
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
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(w.ProgressBar1->maximum(), 1) << "idle again";
  EXPECT_EQ(shown(w), before) << "the export changes nothing of the window";

  // The header box off and a step count of 0: the initial point alone.
  QTest::mouseClick(w.header_CheckBox, Qt::LeftButton);
  set_steps(w, "0");
  QTest::mouseClick(w.export_button, Qt::LeftButton);
  EXPECT_EQ(read(chosen), "1.00000\t1.42400\n");
}

TEST_F(export_text_test, a_cancelled_export_writes_nothing_and_says_nothing) {
  export_win& w = open_export();
  chosen.clear();
  QTest::mouseClick(w.export_button, Qt::LeftButton);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.txt"}).isEmpty());
  EXPECT_EQ(w.ProgressBar1->maximum(), 1);
  EXPECT_TRUE(warnings.empty()) << "cancelling is no failure";
}

// A file that cannot be written: a warning in front of the Export window
// names it, gives the system's reason and says that the old file is
// unchanged, which it is, or, where there was none, that no file was created.
TEST_F(export_text_test, a_failed_export_is_named_in_a_warning_and_keeps_the_old_file) {
  export_win& w = open_export();
  set_steps(w, "300");
  for (int k = 0; k < 14; ++k) append().set_checkbox_state(k, true);  // far more than 4 KiB
  ASSERT_TRUE(QFile(dir.filePath("a_file")).open(QIODevice::WriteOnly));
  QDir(dir.path()).mkdir("read-only");
  struct failure {
    const char* name;
    const char* file;
    int error;
    bool old_file;  // whether a file of that name stands there already
  };
  const failure cases[] = {
      {"folder that does not exist", "no such folder/out.txt", ENOENT, false},
      {"folder that is a file", "a_file/out.txt", ENOTDIR, false},
      {"read-only folder", "read-only/out.txt", EACCES, true},
      {"file-size limit", "out.txt", EFBIG, true},
      {"file-size limit, a new name", "new.txt", EFBIG, false},
  };
  const QByteArray old = "an old table\n";
  for (const failure& c : cases) {
    SCOPED_TRACE(c.name);
    chosen = dir.filePath(c.file);
    const QString folder = QFileInfo(chosen).path();
    const bool has_old = c.old_file;
    if (has_old) {
      QFile f(chosen);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    if (c.error == EACCES) {
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
      if (QFileInfo(folder).isWritable()) continue;  // root writes there all the same
    }
    warnings.clear();
    {
      const file_size_limit limit(c.error == EFBIG ? 4096 : 0);
      QTest::mouseClick(w.export_button, Qt::LeftButton);
    }
    if (c.error == EACCES) QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].window, &w);
    const QString& text = warnings[0].text;
    EXPECT_TRUE(text.contains(chosen)) << text.toStdString();
    EXPECT_TRUE(text.contains(qt_error_string(c.error))) << text.toStdString();
    EXPECT_TRUE(text.contains(has_old ? "An existing file of that name is unchanged." : "No file was created."))
        << text.toStdString();
    EXPECT_EQ(text.contains("existing file"), has_old) << text.toStdString();
    if (has_old) {
      EXPECT_EQ(read(chosen), old);
    } else {
      EXPECT_FALSE(QFileInfo::exists(chosen)) << "no file was created";
    }
    EXPECT_EQ(w.ProgressBar1->maximum(), 1) << "idle again";
  }
  // The same export where it can be written: no warning.
  warnings.clear();
  chosen = dir.filePath("written.txt");
  QTest::mouseClick(w.export_button, Qt::LeftButton);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(read(chosen).count('\n'), 302);
}

// The windows repaint what the save dialog covered before the sweep starts,
// not only once it has ended.
TEST_F(export_text_test, windows_repaint_between_the_dialog_and_the_sweep) {
  export_win& w = open_export();
  chosen = dir.filePath("out.txt");
  struct paint_watch : QObject {
    QString file;
    int paints = 0;
    bool file_there = false;  // at the first paint
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && paints++ == 0) file_there = QFile::exists(file);
      return false;
    }
  } watch;
  watch.file = chosen;
  film().installEventFilter(&watch);
  platform::set_save_dialog([&](QWidget*, const QString&, const QString&) {
    film().update();  // what the dialog covered
    return chosen;
  });
  w.export_button_Action();  // nothing else handles events meanwhile
  film().removeEventFilter(&watch);
  EXPECT_GT(watch.paints, 0);
  EXPECT_FALSE(watch.file_there) << "painted only after the sweep";
  EXPECT_TRUE(QFile::exists(chosen));
}

}  // namespace
