#pragma once
// The Film window, the program's main window: the film layer with its
// mismatch to the substrate. It holds the targets, row values and row modes of
// the film, solves it through its six-row editor, falls back to the last good
// set when a solve fails, and offers the Info, Data, Substrate and Export
// buttons and the copy and paste of parameter sets.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "app/cWindow.h"
#include "solver/par_set.h"
#include "solver/state_file.h"

class QLabel;
class QPushButton;
class func_select_film;

class film_window : public cWindow {
  Q_OBJECT
 public:
  film_window();
  ~film_window() override;

  std::int8_t fList[4]{};   // the four target rows (func_id each)
  fpar_set pars;            // the film layer, with its mismatch f
  fpar_set parsLast;        // last good set
  std::int8_t fMode[6]{};   // row modes (the pop-ups' choices)
  double fVal[6]{};         // row values in the units of the row modes
  bool restricted_solution = false;

  func_select_film* fs = nullptr;     // the six-row target editor
  QLabel* value_static[2]{};          // formula (or "invalid") and gap type
  QPushButton* info_button = nullptr;
  QPushButton* data_button = nullptr;
  QPushButton* sub_button = nullptr;
  QPushButton* export_PushButton = nullptr;

  void set_values();
  void write(panel_block& b) const;
  void read(const panel_block& b);
  void draw();
  void get_value(std::int8_t row, const QString& text);
  void get_func(std::int8_t slot, std::int8_t row);
  void set_funcs();
  void solve();
  void make();
  void get_mode(std::int8_t row);
  void set_mode(std::int8_t row);
  void set_modes();
  void changed_selector();

  // Window-level key handler: the key code of controls/keys.h. Always false.
  bool KeyDown(int code);
  // Contextual menu over the value column: the entries for a click at (x, y)
  // in window coordinates, and the action for a chosen entry.
  QStringList context_entries(qint64 x, qint64 y) const;
  bool context_action(const QString& entry);
  // The labels' contextual menu: one "Copy" that puts the label's text on the
  // system clipboard. The action reports the entry as not handled.
  QStringList label_entries() const;
  bool label_action(int index, const QString& entry);
  // "Copy As Text": the six field texts joined by carriage returns.
  QString values_as_text() const;

  // The button handlers.
  void info_button_Action();
  void data_button_Action();
  void sub_button_Action();
  void export_PushButton_Action();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void activate();
};

// The one film window, created (hidden, in factory state) on first use.
film_window& film();
// Whether the film window exists now (a query that creates nothing).
bool film_exists();
