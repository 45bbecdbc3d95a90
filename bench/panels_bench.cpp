// What one commit costs in the real windows, offscreen: a target value put
// into a field and committed with Return (the editor's solve and redisplay),
// in the Film window, and in the Substrate window, whose solve re-solves and
// redisplays the visible Film window.
//
// Arg 0: the commit alone. Arg 1: the commit and the event processing that
// follows it (the repaint of the changed fields), as a user waits for it.
//
// Run: QT_QPA_PLATFORM=offscreen ./panels_bench

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "app/App.h"
#include "app/platform.h"
#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "panels/film_window.h"
#include "panels/func_select.h"
#include "panels/substrate_window.h"

namespace {

void type_commit(EditQuant* f, const char* text) {
  f->setText(text);
  QTest::keyClick(f, Qt::Key_Return);
}

void activate(QWidget& w) {
  w.show();
  w.raise();
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);
}

// The program as a user leaves it after designing GaInAs on InP: InP
// substrate, film targets w, y, z and the mismatch (row 5 in % mode).
void set_up_GaInAs_on_InP() {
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

void BM_film_commit(benchmark::State& state) {
  activate(film());
  EditQuant* f = film().fs->value_edit(5);
  f->setFocus();
  const bool repaint = state.range(0) != 0;
  const char* values[] = {"0", "0.25", "-0.5", "0.1"};
  std::size_t k = 0;
  for (auto _ : state) {
    type_commit(f, values[k++ % 4]);
    if (repaint) QCoreApplication::processEvents();
  }
  if (!film().pars.is_valid) state.SkipWithError("film solve failed");
}
BENCHMARK(BM_film_commit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_substrate_commit_resolves_film(benchmark::State& state) {
  activate(film());
  type_commit(film().fs->value_edit(5), "0");
  activate(substrate());
  if (!film().isVisible()) state.SkipWithError("film not visible");
  EditQuant* f = substrate().fs->value_edit(2);  // y of the substrate
  f->setFocus();
  const bool repaint = state.range(0) != 0;
  const char* values[] = {"0", "0.02", "0.05", "0.01"};
  std::size_t k = 0;
  for (auto _ : state) {
    type_commit(f, values[k++ % 4]);
    if (repaint) QCoreApplication::processEvents();
  }
  if (!substrate().pars.is_valid || !film().pars.is_valid) state.SkipWithError("solve failed");
}
BENCHMARK(BM_substrate_commit_resolves_film)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir home;  // never the user's own folders
  if (!home.isValid()) return 2;
  setenv("XDG_DATA_HOME", qPrintable(home.path() + "/data"), 1);
  setenv("XDG_CONFIG_HOME", qPrintable(home.path() + "/config"), 1);
  setenv("XDG_RUNTIME_DIR", qPrintable(home.path() + "/runtime"), 1);
  QApplication qapp(argc, argv);
  platform::set_data_folder(home.path() + "/data");
  set_up_GaInAs_on_InP();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  app_teardown();
  return 0;
}
