#include "export/export_window.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "app/App.h"
#include "app/FileTypes1.h"
#include "app/Prefs.h"
#include "app/atomic_file.h"
#include "app/platform.h"
#include "controls/EditQuant.h"
#include "controls/contextRect.h"
#include "export/append_window.h"
#include "export/func_select_export.h"
#include "export/sweep_file.h"
#include "model/numfmt.h"
#include "panels/panel_common.h"

namespace {
export_win* the_export_window = nullptr;

// How long the windows get to repaint between the save dialog and the sweep.
// The window system reports the parts that the dialog uncovered a moment
// after it is gone (the window manager first removes its frame), so a single
// pass over the events already queued would often find nothing to paint.
constexpr int repaint_wait_ms = 100;

// Lets every window repaint what the closed save dialog covered before the
// sweep holds the event loop. Input stays queued meanwhile (and so do socket
// notifiers), so no key or click can start a command, a second export
// included, before this export has ended.
void let_windows_repaint() {
  QEventLoop loop;
  QTimer::singleShot(repaint_wait_ms, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

// The step count typed as `text`: its leading number truncated toward zero
// to a 32-bit integer, whose low 16 bits are the count (so -1 gives 65535
// and 70000 gives 4464). A number beyond the 32-bit range is first held at
// its nearer end: converting it as it is would be undefined.
std::uint16_t step_count(const QString& text) {
  const double v = parse_number(text.toStdString());
  std::int32_t n = 0;
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    n = std::numeric_limits<std::int32_t>::max();
  else if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    n = std::numeric_limits<std::int32_t>::min();
  else if (v == v)
    n = static_cast<std::int32_t>(v);
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(n) & 0xFFFFu);
}

// What a failed export left at the chosen name, which stood there before.
const char* left_unchanged(standing before) {
  switch (before) {
    case standing::nothing: return "No file was created.";
    case standing::file: return "An existing file of that name is unchanged.";
    case standing::folder: return "The folder of that name is unchanged.";
    case standing::other: break;
  }
  return "What stands at that name is unchanged.";
}
}  // namespace

export_win& export_window() { return single_window<export_win>(); }
bool export_window_exists() { return the_export_window != nullptr; }

export_win::export_win() : editor_window("Export", content_size) {
  the_export_window = this;
  QWidget* c = content();
  fs = new func_select_export(c);
  place_editor(fs, QRect(17, 16, 380, 216));
  fs->focused_column = -1;
  export_button = panels::make_button(c, "Export", QRect(303, 274, 80, 20));
  nsteps_edit = new EditQuant(c);
  nsteps_edit->setGeometry(202, 236, 80, 22);
  nsteps_edit->setFrame(true);
  StaticText1 = new QLabel("# of steps:", c);
  StaticText1->setGeometry(121, 236, 69, 20);
  StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPalette pal = StaticText1->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  StaticText1->setPalette(pal);
  header_CheckBox = new QCheckBox("header", c);
  header_CheckBox->setGeometry(26, 238, 74, 20);
  append_list = panels::make_button(c, "Append...", QRect(304, 244, 80, 20));
  ProgressBar1 = new QProgressBar(c);
  ProgressBar1->setGeometry(26, 279, 256, 12);
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  // Tab order: Export, the editor, the step count, the header box, Append...
  setTabOrder(append_list, export_button);

  // Opening: the window holds the focus itself (so no field takes it on the
  // first activation), its factory state, then the delegates, so nothing
  // that the factory state sets off reaches the window.
  parsi.set(0, 1, 1, 0);
  parsf.set(0, 1, 1, 0);
  take_focus();
  make();
  bind_editor();
  fs->solvei_ptr = [this] { solvei(); };
  fs->solvef_ptr = [this] { solvef(); };
  fs->get_value_ptr = [this](std::int64_t row, std::int64_t column, const QString& text) {
    get_value(row, column, text);
  };

  nsteps_edit->got_focus = [this] { nsteps_edit_GotFocus(); };
  nsteps_edit->lost_focus = [this] { nsteps_edit_LostFocus(); };
  nsteps_edit->key_down = [this](int code) { return nsteps_edit_KeyDown(code); };
  nsteps_edit->text_changed = [this] { nsteps_edit_TextChange(); };
  connect(export_button, &QPushButton::clicked, this, [this] { export_button_Action(); });
  connect(append_list, &QPushButton::clicked, this, [this] { append_list_Action(); });
}

export_win::~export_win() {
  if (the_export_window == this) the_export_window = nullptr;
  // The base clears the delegates every editor has; these are this one's own.
  fs->solvei_ptr = nullptr;
  fs->solvef_ptr = nullptr;
  fs->get_value_ptr = nullptr;
  nsteps_edit->got_focus = nullptr;
  nsteps_edit->lost_focus = nullptr;
  nsteps_edit->key_down = nullptr;
  nsteps_edit->text_changed = nullptr;
}

bool export_win::add_header() const { return app().is_checked(header_CheckBox); }

export_win::point export_win::point_of(int column) {
  if (column == 1) return {parsi, parsi_last, fVali, restricted_solutioni, fs->value_editis(), 1};
  return {parsf, parsf_last, fValf, restricted_solutionf, fs->value_editfs(), 2};
}

// ---- state ----

void export_win::make() {
  parsi.set(0, 1, 1, 0);  // GaAs
  parsf.set(0, 1, 1, 0);
  panels::measure_mismatch(parsi);
  panels::measure_mismatch(parsf);
  for (auto& m : fMode) m = 0;
  for (int j = 0; j < 4; ++j) fList[j] = static_cast<std::int8_t>(j);
  parsi.set_fVals(fVali, fMode);
  parsf.set_fVals(fValf, fMode);
  bin_format = 0;
  header_CheckBox->setChecked(true);
  nsteps = 10;
  fs->solve_index = 0;
  fs->focused_index = -1;
  fs->focused_column = 1;
  set_funcs();
  set_values();
  set_modes();
  // Placed, and recorded hidden: a first start shows the window only when
  // the Film window's Export button is pressed.
  vis = false;
  reset_window(20, 20, false);
}

void export_win::read(const export_block& b) {
  parsi.set(b.wxyzi.x[0], b.wxyzi.x[1], b.wxyzi.x[2], b.wxyzi.x[3]);  // Eg and a from the model
  parsf.set(b.wxyzf.x[0], b.wxyzf.x[1], b.wxyzf.x[2], b.wxyzf.x[3]);
  // The substrate's block was read before this one.
  panels::measure_mismatch(parsi);
  panels::measure_mismatch(parsf);
  parsi_last.copy(parsi);
  parsf_last.copy(parsf);
  for (int j = 0; j < 4; ++j) fList[j] = b.fList[j];
  for (int k = 0; k < 6; ++k) fMode[k] = b.fMode[k];
  bin_format = b.bin_format;
  header_CheckBox->setChecked(b.add_header);
  nsteps = b.nsteps;
  fs->solve_index = b.solve_index;
  fs->focused_index = b.focused_index;
  fs->focused_column = b.focused_column;
  read_window(b.window, vis);
  set_funcs();
  set_values();
  parsi.set_fVals(fVali, fMode);
  parsf.set_fVals(fValf, fMode);
  set_modes();
}

void export_win::write(export_block& b) const {
  b.wxyzi = parsi.wxyz;
  b.wxyzf = parsf.wxyz;
  for (int j = 0; j < 4; ++j) b.fList[j] = fList[j];
  for (int k = 0; k < 6; ++k) b.fMode[k] = fMode[k];
  b.bin_format = bin_format;
  b.add_header = add_header();
  b.nsteps = nsteps;
  b.solve_index = fs->solve_index;
  b.focused_index = fs->focused_index;
  // The file keeps the column's low byte.
  b.focused_column = static_cast<std::int8_t>(static_cast<std::uint8_t>(fs->focused_column & 0xFF));
  write_window(b.window);
}

// ---- solving and display ----

void export_win::solve() {
  solvei();
  solvef();
}

void export_win::solvei() { solve_point(point_of(1)); }
void export_win::solvef() { solve_point(point_of(2)); }

void export_win::solve_point(const point& p) {
  if (app().quitting) return;
  // The final point starts from the solve index that the initial one left.
  panels::solve_kept(p.pars, p.last, fList, p.fVal, fMode, fs->solve_index, p.restricted);
  panels::measure_mismatch(p.pars);
  p.pars.set_fVals(p.fVal, fMode);  // a failed target gives way to the last good value
}

void export_win::set_values() {
  if (app().quitting) return;
  set_valuesi();
  set_valuesf();
  nsteps_edit->show_text(QString::number(nsteps));
  nsteps_edit->set_back_color(Qt::white);
}

void export_win::set_valuesi() { show_point(point_of(1)); }
void export_win::set_valuesf() { show_point(point_of(2)); }

void export_win::show_point(const point& p) {
  if (app().quitting) return;
  p.pars.set_fVals(p.fVal, fMode);
  const int focused = fs->focused_column == p.column ? fs->focused_index : -1;
  panels::show_rows(p.fields,
                    {p.fVal, fMode, fList, fs->solve_index, p.restricted, focused, fs->focus_is_selected, true});
}

void export_win::get_value(std::int64_t row, std::int64_t column, const QString& text) {
  if (row < 0 || row > 5 || (column != 1 && column != 2)) return;
  (column == 1 ? fVali : fValf)[row] = parse_number(text.toStdString());
}

void export_win::changed_selector() {
  restricted_solutioni = false;
  restricted_solutionf = false;
}

void export_win::export_text() {
  const QString path = platform::get_save_file_name(this, "out.txt", FileTypes1::Text().filter());
  if (path.isEmpty()) {
    ProgressBar1->setMaximum(1);
    return;
  }
  sweep::table t;
  std::copy(std::begin(fList), std::end(fList), t.fList);
  std::copy(std::begin(fMode), std::end(fMode), t.fMode);
  t.set_ends(parsi, parsf);
  t.solve_index = fs->solve_index;
  t.nsteps = nsteps;
  t.header = add_header();
  for (int k = 0; k < sweep::n_columns; ++k) t.ticked[k] = append().get_checkbox_state(k);
  const Prefs_window& p = Prefs();
  t.digits = {p.foc_dig_comp, p.foc_dig_Eg, p.foc_dig_wvln, p.foc_dig_a, p.foc_dig_f};
  t.a_sub = a_sub();

  // Busy, with no known end, while the table is written; the bar is repainted
  // now and then (by the clock), which is the only screen update meanwhile.
  ProgressBar1->setMaximum(0);
  ProgressBar1->repaint();
  let_windows_repaint();
  // What stands at the name before the write, to say what the failure left.
  const standing before = what_stands(path);
  QString reason;
  const bool ok = write_sweep_file(path, t, &reason, [this] { ProgressBar1->repaint(); });
  ProgressBar1->setMaximum(1);
  if (!ok)
    platform::warn(this, QString("The sweep could not be written to the file\n%1\n\n%2.\n\n%3")
                             .arg(QDir::toNativeSeparators(path), reason, left_unchanged(before)));
}

// ---- commands ----

void export_win::export_button_Action() { export_text(); }

void export_win::append_list_Action() { append().show_front(); }

// The step-count field shares the record (2, 0) with the final column's
// first field.
void export_win::nsteps_edit_GotFocus() {
  fs->focused_column = 2;
  fs->focused_index = 0;
}

void export_win::nsteps_edit_LostFocus() {
  fs->focused_index = -1;
  set_values();
}

bool export_win::nsteps_edit_KeyDown(int code) {
  if (code != 13) return false;  // no key filter; Enter included
  solve();
  set_values();
  nsteps_edit->selectAll();
  return true;
}

void export_win::nsteps_edit_TextChange() {
  // At every edit of the user's, while the record names the step count.
  if (fs->focused_column == 2 && fs->focused_index == 0) nsteps = step_count(nsteps_edit->text());
}

EditQuant* export_win::arrow_field(int code) const {
  return code == 30 ? fs->value_editi(0) : fs->value_editf(5);
}

QStringList export_win::context_entries(qint64 x, qint64 y) const {
  const bool inI = fs->qsi()->Is_in(x, y), inF = fs->qsf()->Is_in(x, y);
  QStringList entries;
  if (inI || inF) entries << "Swap";
  if (inI) {
    entries << "Copy Initial";
    if (app().pars_c) entries << "Paste Initial";
  }
  if (inF) {
    entries << "Copy Final";
    if (app().pars_c) entries << "Paste Final";
  }
  return entries;
}

bool export_win::context_action(const QString& entry) {
  if (entry == "Swap") swap();
  if (entry == "Copy Initial") panels::copy_set(parsi);
  if (entry == "Copy Final") panels::copy_set(parsf);
  if (entry == "Paste Initial") paste(point_of(1));
  if (entry == "Paste Final") paste(point_of(2));
  return true;
}

void export_win::swap() {
  // The last good copies travel with their points: a re-solve that fails
  // then falls back to the point that was swapped in, not to the one that
  // was swapped out (which the other column now holds).
  for (auto [a, b] : {std::pair<fpar_set*, fpar_set*>{&parsi, &parsf}, {&parsi_last, &parsf_last}}) {
    fpar_set t;
    t.copy(*b);
    b->copy(*a);
    a->copy(t);
  }
  parsi.set_fVals(fVali, fMode);
  parsf.set_fVals(fValf, fMode);
  solve();
  set_values();
}

void export_win::paste(const point& p) {
  if (!app().pars_c) return;  // never offered then
  p.last.copy(p.pars);  // a failed solve goes back to the point as it was
  p.pars.copy(*app().pars_c, a_sub());
  p.restricted = false;
  p.pars.set_fVals(p.fVal, fMode);
  solve();
  set_values();
}
