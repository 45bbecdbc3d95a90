/*
 * Keeps a layer's parameter set and the six row values shown for it in step. Typed text lands in
 * fVal, solve() turns the target rows into a new set or falls back to the last good one, and fVal
 * is then refilled from that set in the units fMode selects. The set is thus the lasting state and
 * fVal working space. Each derived window supplies its set through virtual hooks.
 */
#include "panels/panel_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include "app/App.h"
#include "app/Prefs.h"
#include "controls/EditQuant.h"
#include "controls/contextRect.h"
#include "model/data.h"
#include "model/numfmt.h"
#include "panels/func_select.h"
#include "panels/panel_common.h"

namespace {

// Formula and gap type of a solved set, or "invalid" and nothing.
void show_labels(const par_set& pars, QLabel* const value_static[2]) {
  if (pars.is_valid) {
    panels::set_formula(value_static[0], QString::fromStdString(data_store().get_Formula(pars.wxyz, Prefs().dig_comp)));
    value_static[1]->setText(pars.is_indirect ? "indirect" : "");
  } else {
    panels::set_formula(value_static[0], "invalid");
    value_static[1]->setText("");
  }
}

}  // namespace

// layer() is pure virtual until the derived constructor runs, so that constructor calls open()
// once its controls exist.
panel_window::panel_window(const QString& title, QSize content_size, QPoint factory_place,
                           int up_row, int down_row)
    : editor_window(title, content_size),
      factory_place_(factory_place),
      up_row_(up_row),
      down_row_(down_row) {}

panel_window::~panel_window() = default;

void panel_window::open() {
  // The window holds the focus itself before it is first shown, so Qt does
  // not put it into the first field on activation.
  take_focus();
  make();
  bind_editor();
  editor()->get_value_ptr = [this](std::int8_t row, const QString& text) { get_value(row, text); };
}

void panel_window::make() {
  layer().set(0, 1, 1, 0);  // GaAs
  // A failed solve copies the good set back over the layer, so one must be kept before the first
  // solve.
  keep_good();
  layer_changed();
  for (int j = 0; j < 4; ++j) fList[j] = static_cast<std::int8_t>(j);
  for (auto& m : fMode) m = 0;
  layer().set_fVals(fVal, fMode);
  set_funcs();
  set_values();
  set_modes();
  vis = true;
  reset_window(factory_place_.x(), factory_place_.y(), true);
}

void panel_window::solve() {
  if (app().quitting) return;
  solve_layer();
  // After the restore, so a restored set is brought up to date too.
  layer_changed();
  solved();
  // Runs after success and failure alike, so a target that could not be solved does not linger in
  // fVal.
  layer().set_fVals(fVal, fMode);
}

void panel_window::show_layer() {
  // Overwrites an entry that get_value stored but no solve has used yet.
  layer().set_fVals(fVal, fMode);
  const func_select* ed = editor();
  panels::show_rows(ed->value_edits(), {fVal, fMode, fList, ed->solve_index, restricted_solution, ed->focused_index,
                                        ed->focus_is_selected, row5_has_mismatch()});
  show_labels(layer(), value_static);
}

void panel_window::get_value(std::int8_t row, const QString& text) {
  if (row < 0 || row > 5) return;
  fVal[row] = parse_number(text.toStdString());
}

// Without the flag, the given-up target goes back from orange to yellow.
void panel_window::changed_selector() { restricted_solution = false; }

void panel_window::read(const panel_block& b) {
  const comp& c = b.wxyz;
  layer().set(c.x[0], c.x[1], c.x[2], c.x[3]);  // Eg and a from the model, as a read gives them
  keep_good();
  layer_changed();  // the substrate's block was read before the film's
  for (int j = 0; j < 4; ++j) fList[j] = b.fList[j];
  for (int k = 0; k < 6; ++k) fMode[k] = b.fMode[k];
  // Set before set_values(), whose display picks colours and decimals by these two rows.
  editor()->solve_index = b.solve_index;
  editor()->focused_index = b.focused_index;
  read_window(b.window, vis);
  set_funcs();
  set_values();
  layer().set_fVals(fVal, fMode);
  set_modes();
}

// fVal is left out because read() rebuilds it from the composition and modes.
void panel_window::write(panel_block& b) const {
  b.wxyz = layer().wxyz;
  for (int j = 0; j < 4; ++j) b.fList[j] = fList[j];
  for (int k = 0; k < 6; ++k) b.fMode[k] = fMode[k];
  b.solve_index = editor()->solve_index;
  b.focused_index = editor()->focused_index;
  write_window(b.window);
}

// Code 30 is Up; every other code counts as Down.
EditQuant* panel_window::arrow_field(int code) const {
  return editor()->value_edit(code == 30 ? up_row_ : down_row_);
}

QStringList panel_window::context_entries(qint64 x, qint64 y) const {
  if (!editor()->qs()->Is_in(x, y)) return {};
  QStringList entries{"Copy", "Copy As Text"};
  if (app().pars_c) entries << "Paste";
  return entries;
}

QString panel_window::values_as_text() const {
  QStringList lines;
  for (int i = 0; i < 6; ++i) lines << editor()->value_edit(i)->text();
  return lines.join(QChar(13));
}

bool panel_window::context_action(const QString& entry) {
  if (entry == "Copy") {
    panels::copy_set(layer());
    return true;
  }
  if (entry == "Copy As Text") {
    QApplication::clipboard()->setText(values_as_text());
    return true;
  }
  if (entry == "Paste") {
    if (!app().pars_c) return true;  // never offered then
    paste(*app().pars_c);
    // solve() takes its targets from fVal, so the pasted set must reach it first; otherwise the
    // old targets would be solved again.
    layer().set_fVals(fVal, fMode);
    solve();
    set_values();
    return true;
  }
  return false;
}
