#pragma once
// The Substrate window: the substrate layer, whose composition is the
// reference of every film mismatch. It holds the targets, row values and row
// modes of the layer, solves it through its six-row editor, falls back to the
// last good set when a solve fails, and re-solves a visible Film window after
// every solve of its own.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "app/cWindow.h"
#include "solver/par_set.h"
#include "solver/state_file.h"

class QLabel;
class QMenu;
class func_select_sub;

class substrate_window : public cWindow {
  Q_OBJECT
 public:
  substrate_window();
  ~substrate_window() override;

  std::int8_t fList[4]{};   // the four target rows (func_id each)
  par_set& pars;            // the substrate layer: substrate_pars(), which the core reads too
  par_set parsLast;         // last good set
  double fVal[6]{};         // row values in the units of the row modes
  std::int8_t fMode[6]{};   // row modes (the pop-ups' choices)
  bool restricted_solution = false;

  func_select_sub* fs = nullptr;      // the six-row target editor
  QLabel* value_static[2]{};          // formula (or "invalid") and gap type

  void set_values();
  void read(const panel_block& b);
  void write(panel_block& b) const;
  void get_value(std::int8_t row, const QString& text);
  void solve();
  void draw();
  void get_func(std::int8_t slot, std::int8_t row);
  void set_funcs();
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
  // "Copy As Text": the six field texts joined by carriage returns.
  QString values_as_text() const;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void activate();
};

// The one substrate window, created (hidden, in factory state) on first use.
substrate_window& substrate();
// Whether the substrate window exists now (a query that creates nothing).
bool substrate_exists();
