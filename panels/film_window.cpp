/*
 * Builds the film window's controls and ties them to the film layer it holds in pars. Solving
 * works on pars with the target rows, the row modes and the editor's solve_index, and the editor
 * asks for redisplays through delegates bound in the constructor. The mismatch is measured against
 * a_sub(), so it depends on the substrate as well as on the film.
 */
#include "panels/film_window.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPushButton>

#include "app/App.h"
#include "datawin/data_window.h"
#include "export/export_window.h"
#include "panels/func_select.h"
#include "panels/panel_common.h"
#include "panels/substrate_window.h"

namespace {
// Kept by the window's own constructor and destructor, so film_exists() can answer without calling
// film(), which would create the window.
film_window* the_film = nullptr;
}  // namespace

film_window& film() { return single_window<film_window>(); }
bool film_exists() { return the_film != nullptr; }

// Up focuses row 0, Down row 5.
film_window::film_window() : panel_window("Film", QSize(388, 275), QPoint(40, 40), 0, 5) {
  the_film = this;
  QWidget* c = content();

  fs = new func_select_film(c);
  place_editor(fs, QRect(13, 15, 276, 204));

  info_button = panels::make_button(c, "Info", QRect(297, 35, 80, 20));
  data_button = panels::make_button(c, "Data", QRect(297, 67, 80, 20));
  sub_button = panels::make_button(c, "Substrate", QRect(297, 161, 80, 20));
  export_PushButton = panels::make_button(c, "Export", QRect(298, 193, 80, 20));
  // Tab order of the buttons: Data, Substrate, Info, Export.
  setTabOrder(data_button, sub_button);
  // Each call puts its second button right after its first, so the three calls have to run in
  // chain order.
  setTabOrder(sub_button, info_button);
  setTabOrder(info_button, export_PushButton);

  value_static[0] = panels::make_label(c, "film", QRect(19, 222, 363, 21));
  value_static[1] = panels::make_label(c, "indirect", QRect(19, 243, 221, 21));
  for (QLabel* l : value_static) l->installEventFilter(this);

  // The film editor's own two delegates are still unset during this call, so a redisplay it
  // requests through them does nothing yet.
  open();
  // The film's editor also asks the window for its modes and its redisplay.
  fs->set_mode_ptr = [this](std::int8_t row) { set_mode(row); };
  fs->set_values_ptr = [this] { set_values(); };

  connect(info_button, &QPushButton::clicked, this, [this] { info_button_Action(); });
  connect(data_button, &QPushButton::clicked, this, [this] { data_button_Action(); });
  connect(sub_button, &QPushButton::clicked, this, [this] { sub_button_Action(); });
  connect(export_PushButton, &QPushButton::clicked, this, [this] { export_PushButton_Action(); });
}

// Runs before the base destructors and before Qt deletes the child controls, so fs can still be
// reached here.
film_window::~film_window() {
  if (the_film == this) the_film = nullptr;
  // The base clears the shared delegates; these two are the film editor's own.
  fs->set_mode_ptr = nullptr;
  fs->set_values_ptr = nullptr;
}

void film_window::layer_changed() { panels::measure_mismatch(pars); }

void film_window::solve_layer() {
  panels::solve_kept(pars, parsLast, fList, fVal, fMode, fs->solve_index, restricted_solution);
}

void film_window::paste(const par_set& p) { pars.copy(p, a_sub()); }

void film_window::set_values() { show_layer(); }

void film_window::draw() {
  if (app().quitting) return;
  // The editor redraws its strip, then calls back through set_mode_ptr for rows 0 to 5 and through
  // set_values_ptr.
  fs->draw();
}

// ---- buttons ----

void film_window::info_button_Action() { app().open_page("Quennet/info/index.htm", this); }

void film_window::data_button_Action() { data_window().show_front(); }
void film_window::export_PushButton_Action() { export_window().show_front(); }

void film_window::sub_button_Action() { substrate().show_front(); }

// ---- the labels' menu ----

QStringList film_window::label_entries() const { return {"Copy"}; }

bool film_window::label_action(int index, const QString& entry) {
  // The whole formula, also where the label shows it cut.
  if (entry == "Copy" && index >= 0 && index < 2) QApplication::clipboard()->setText(panels::label_text(value_static[index]));
  // Also false after a copy, so the result does not tell whether the clipboard was written.
  return false;
}

// Sees both labels' events before the labels do; everything but their context-menu events goes on
// to the base class.
bool film_window::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::ContextMenu) {
    for (int i = 0; i < 2; ++i) {
      if (o != value_static[i]) continue;
      auto* ce = static_cast<QContextMenuEvent*>(e);
      const QString chosen = panels::run_menu(this, label_entries(), ce->globalPos());
      if (!chosen.isEmpty()) label_action(i, chosen);
      return true;  // the label's menu, not the window's
    }
  }
  return panel_window::eventFilter(o, e);
}
