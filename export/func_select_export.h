#pragma once
// The Export window's two-column target editor `fs`: per row (func_id 0 w,
// 1 x, 2 y, 3 z, 4 gap, 5 lattice constant) a unit pop-up `func_mode(row)`,
// a field of the initial point `value_editi(row)` inside the area `qsi`
// ("Initial") and a field of the final point `value_editf(row)` inside `qsf`
// ("Final"), and the selector strip `Selector1`. Targets and row modes are
// common to both points. The editor owns no model; it reaches the Export
// window through the delegates below (an unset one does nothing).
//
// The focus record is the pair (focused_column: 1 initial, 2 final, -1 none;
// focused_index: row, -1 none).
//
// The two columns behave differently on purpose:
//  - The final column is the panels' deferred column (panels/func_select.h):
//    digits, '-', '.', '/' mark a solve pending, letters are refused, Return
//    and Enter solve both points, Escape drops the pending solve; leaving a
//    field always solves the final point, and both points when a solve is
//    pending.
//  - The initial column works at once and filters no key: gaining the focus
//    makes a target row the solve index and redisplays; Return, Enter and
//    leaving a field take the text (only text the user edited, as in the
//    final column) and solve the initial point alone;
//    Escape redisplays; Tab, Down and Up move within the column (wrapping).
// Ctrl combinations reach neither column's logic: they go to the field.

#include <cstdint>
#include <functional>

#include "panels/func_select.h"

class func_select_export : public func_select {
  Q_OBJECT
 public:
  // Row, column (1 initial, 2 final) and the committed text.
  using get_value_delegate = std::function<void(std::int64_t row, std::int64_t column, const QString& text)>;

  explicit func_select_export(QWidget* parent = nullptr);
  ~func_select_export() override;

  std::int64_t focused_column = -1;
  solve_delegate solvei_ptr;  // the window's solve of the initial point
  solve_delegate solvef_ptr;  // the window's solve of the final point
  // The commit of either column. It stands in for the panels' two-argument
  // get_value_ptr, which this editor never calls.
  get_value_delegate get_value_ptr;

  // ---- controls; a row outside 0..5 gives null ----
  EditQuant* value_editi(int row) const;
  EditQuant* value_editf(int row) const { return value_edit(row); }
  EditQuant* const* value_editis() const { return value_editi_; }
  EditQuant* const* value_editfs() const { return value_edits(); }
  contextRect* qsi() const { return qsi_; }
  contextRect* qsf() const { return qs(); }

  // ---- the initial column's handlers (the final column's are the base's) ----
  void value_editi_GotFocus(EditQuant* field);
  void value_editi_LostFocus(EditQuant* field);
  bool value_editi_KeyDown(EditQuant* field, int key);

  // ---- methods ----
  void set_values() override;  // the strip's set_values delegate
  void draw() override;        // the strip, set_values
  void solvei();
  void solvef();
  void get_value(std::int64_t row, std::int64_t column, const QString& text);
  // value_editi or value_editf of the recorded row; null for any other pair.
  EditQuant* focus_field() const override;

 protected:
  void take_text(int row, const QString& text) override { get_value(row, 2, text); }
  void took_focus(int /*row*/) override { focused_column = 2; }
  void leaving(int row) override;
  std::vector<QWidget*> inputs() const override;

 private:
  int row_of_initial(const EditQuant* field) const;
  // Return, Enter or leaving an initial field: its text if the user edited
  // it, the row as solve index if it is a target, the initial point solved.
  void commit_initial(int r, EditQuant* field);

  EditQuant* value_editi_[6]{};
  contextRect* qsi_ = nullptr;
};
