#pragma once
// What the Film and Substrate windows have in common: a layer with four
// target rows, six row values and six row modes, edited through a six-row
// target editor and shown with its formula and gap type below. The base owns
// the rows, the state-file block, the solve with its fallback to the last
// good set and the value column's contextual menu; the window events come
// from editor_window. Each window supplies its layer (a par_set or a film's
// fpar_set), its editor, its arrow rows, its paste and whatever follows a
// solve.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "panels/editor_window.h"
#include "solver/par_set.h"
#include "solver/state_file.h"

class QLabel;
class func_select;

class panel_window : public editor_window {
  Q_OBJECT
 public:
  ~panel_window() override;

  double fVal[6]{};  // row values in the units of the row modes
  bool restricted_solution = false;

  QLabel* value_static[2]{};  // formula (or "invalid") and gap type

  // Factory state: GaAs, targets w x y z, every mode 0, at the window's
  // factory place and visible.
  void make();
  // Applies a block: composition, fList, fMode, solve index, focused row,
  // then the deferred window read into `vis`.
  void read(const panel_block& b);
  void write(panel_block& b) const;
  // Solves the layer from the targets; a failed solve quietly goes back to
  // the last good set.
  void solve() override;

  void get_value(std::int8_t row, const QString& text);
  void changed_selector() override;

  // Contextual menu over the value column.
  QStringList context_entries(qint64 x, qint64 y) const override;
  bool context_action(const QString& entry) override;
  // "Copy As Text": the six field texts joined by carriage returns.
  QString values_as_text() const;

 protected:
  // factory_place: offsets of make's reset_window. up_row / down_row: the
  // rows that the Up and Down arrows focus.
  panel_window(const QString& title, QSize content_size, QPoint factory_place,
               int up_row, int down_row);

  // ---- what each window supplies ----
  virtual par_set& layer() = 0;
  virtual const par_set& layer() const = 0;
  // parsLast.copy(pars), with the window's own set types.
  virtual void keep_good() = 0;
  // solve_kept of the layer and its last good set, with the window's own set types.
  virtual void solve_layer() = 0;
  // After the layer's set was made, read or solved (the film's mismatch).
  virtual void layer_changed() {}
  // After a solve, before the row values are taken from the set.
  virtual void solved() {}
  // Takes over a pasted set.
  virtual void paste(const par_set& p) = 0;
  // Row 5 offers a second mode (the film's mismatch) beside the lattice constant.
  virtual bool row5_has_mismatch() const { return false; }

  // Opening, after the controls: the window takes the focus, makes its
  // factory state, then binds the editor's delegates, so nothing that the
  // factory state sets off in the editor reaches the window.
  void open();
  // Redisplays the six rows and the labels from the layer.
  void show_layer();
  EditQuant* arrow_field(int code) const override;

 private:
  QPoint factory_place_;
  int up_row_, down_row_;
};
