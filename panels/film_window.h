#pragma once
// The Film window, the program's main window: the film layer with its
// mismatch to the substrate. It holds the targets, row values and row modes of
// the film, solves it through its six-row editor, falls back to the last good
// set when a solve fails, and offers the Info, Data, Substrate and Export
// buttons and the copy and paste of parameter sets.

#include "panels/panel_window.h"

class QPushButton;
class func_select_film;

class film_window : public panel_window {
  Q_OBJECT
 public:
  film_window();
  ~film_window() override;

  fpar_set pars;      // the film layer, with its mismatch f
  fpar_set parsLast;  // last good set

  func_select_film* fs = nullptr;  // the six-row target editor
  QPushButton* info_button = nullptr;
  QPushButton* data_button = nullptr;
  QPushButton* sub_button = nullptr;
  QPushButton* export_PushButton = nullptr;

  void set_values() override;
  void draw();

  // The labels' contextual menu: one "Copy" that puts the label's text on the
  // system clipboard. The action reports the entry as not handled.
  QStringList label_entries() const;
  bool label_action(int index, const QString& entry);

  // The button handlers.
  void info_button_Action();
  void data_button_Action();
  void sub_button_Action();
  void export_PushButton_Action();

 protected:
  par_set& layer() override { return pars; }
  const par_set& layer() const override { return pars; }
  void keep_good() override { parsLast.copy(pars); }
  void solve_layer() override;
  void layer_changed() override;
  // A pasted set gets its mismatch against the substrate as it is now.
  void paste(const par_set& p) override;
  bool row5_has_mismatch() const override { return true; }

  bool eventFilter(QObject* o, QEvent* e) override;
};

// The one film window, created on first use in factory state (which shows it).
film_window& film();
// Whether the film window exists now (a query that creates nothing).
bool film_exists();
