#pragma once
// What the GUI benchmark programs share: a commit typed into a field, the
// activation of a window, the design the program is measured with, and a
// main that runs offscreen in private folders.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>

#include <benchmark/benchmark.h>

#include "app/App.h"
#include "app/platform.h"
#include "controls/EditQuant.h"
#include "panels/film_window.h"
#include "panels/func_select.h"
#include "panels/substrate_window.h"

namespace bench {

// The field's text replaced by `text` as a paste replaces it (one edit of
// the user's, which the window takes), then Return.
inline void type_commit(EditQuant* f, const char* text) {
  f->selectAll();
  f->insert(QString::fromUtf8(text));
  QTest::keyClick(f, Qt::Key_Return);
}

inline void activate(QWidget& w) {
  w.show();
  w.raise();
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);
}

// The program as a user leaves it after designing GaInAs on InP: InP
// substrate, film targets w, y, z and the mismatch (row 5 in % mode).
inline void set_up_GaInAs_on_InP() {
  app();
  film();
  app().open_event();
  activate(substrate());
  type_commit(substrate().fs->value_edit(1), "0");
  type_commit(substrate().fs->value_edit(2), "0");
  activate(film());
  film().fList[0] = 0;
  film().fList[1] = 2;
  film().fList[2] = 3;
  film().fList[3] = 5;
  film().set_funcs();
  film().fMode[5] = 1;
  film().set_modes();
  type_commit(film().fs->value_edit(5), "0");
}

// Runs the registered benchmarks offscreen, never in the user's own
// folders, after `set_up` has built the windows.
inline int run(int argc, char** argv, const std::function<void()>& set_up) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  setenv("XDG_DATA_HOME", qPrintable(home.path() + "/data"), 1);
  setenv("XDG_CONFIG_HOME", qPrintable(home.path() + "/config"), 1);
  setenv("XDG_RUNTIME_DIR", qPrintable(home.path() + "/runtime"), 1);
  QApplication qapp(argc, argv);
  platform::set_data_folder(home.path() + "/data");
  set_up();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  app_teardown();
  return 0;
}

}  // namespace bench
