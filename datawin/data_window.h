#pragma once
// The Data window: the one view of the material parameter store data_store(),
// all 37 parameters in one grid, edited live.
//
// The grid has four columns of nine fields (a, Eg, bx, by; datawin/data_cells.h
// says which parameter each cell stands for) and the field of the blend c.
// The window owns no parameter, only its focus record: the cell whose field
// has the keyboard focus, (-1, -1) when none has.
//
// Editing:
//  - every change that the user makes to the focused field's text is stored
//    at once; nothing is redisplayed or solved;
//  - leaving a field, or Return in it, commits: the grid is redisplayed and
//    the substrate, film and export windows solve again and the substrate
//    and film windows redraw (the recomputation). Leaving a field first
//    stores its text if the user edited it: a text the window wrote is the
//    parameter rounded, so passing through a cell never rounds it;
//  - Tab, Up and Down move within a column, wrapping at its ends; in the c
//    field they only select its text;
//  - a plain press on the window's background commits the field being edited
//    and redisplays; a contextual press changes nothing.
// The grid is redisplayed when a field gains the focus, on every commit, on a
// background press, when the window is shown, and on draw() (the Preferences
// window's decimal commits).

#include <QPoint>

#include "app/cWindow.h"

class EditQuant;
class QLabel;
class QPushButton;
struct data_block;

class data_win : public cWindow {
  Q_OBJECT
 public:
  static constexpr QSize content_size{633, 408};

  data_win();
  ~data_win() override;

  // The focus record: row 0..8 (0 for c) and column 0..4 of the cell being edited.
  int focused_index = -1;
  int focused_col = -1;

  // Recomputations run since the window was made (each commit and each Return).
  int recomputations = 0;

  // ---- controls ----
  // Field of cell (row, col): col 0..3 with row 0..8, or col 4 (c, any row); null outside.
  EditQuant* value_edit(int row, int col) const;
  // Row label of a grid cell's row (label0 for columns a and Eg, label1x for
  // bx, label1y for by), label_c for column 4; null outside.
  QLabel* row_label(int row, int col) const;
  QLabel* label_col(int col) const { return (col >= 0 && col < 4) ? label_col_[col] : nullptr; }
  QLabel* label_c() const { return label_c_; }
  EditQuant* value_editc() const { return value_editc_; }
  QPushButton* Type_button() const { return Type_button_; }

  // ---- storing and display ----
  // The leniently read text into the parameter of cell (row, col); a cell
  // that does not exist stores nothing.
  void get_value(int row, int col, const QString& text);
  void get_value_c(const QString& text);
  // Rewrites all 37 fields from the store: the focused cell with its focused
  // count of decimals, every other with its normal count.
  void set_values();
  void draw() { set_values(); }

  // ---- state file ----
  // The store's values from the block, then the deferred window read into vis.
  void read(const data_block& b);
  // The live store's values and the window's place and visibility.
  void write(data_block& b) const;
  // Factory parameters; placed hidden at the base offsets.
  void make();
  // The factory place is make's, whatever Organize did since.
  QPoint factory_offset() const override { return {0, 0}; }

  // ---- handlers (col 0..3 for the grid, 4 for c; the row is the field's index) ----
  void value_edit_GotFocus(int col, EditQuant* field);
  void value_edit_LostFocus(int col, EditQuant* field);
  void value_edit_TextChange(int col, EditQuant* field);
  // True: the key is consumed.
  bool value_edit_KeyDown(int col, EditQuant* field, int code);
  void Type_button_Action();
  // A key that reaches the window itself; always consumed.
  bool Event_KeyDown(int code);

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void recompute();
  void focus_cell(int row, int col);

  QLabel* label_col_[4]{};
  QLabel* row_label_[3][9]{};  // label0, label1x, label1y
  QLabel* label_c_ = nullptr;
  EditQuant* value_edit_[4][9]{};
  EditQuant* value_editc_ = nullptr;
  QPushButton* Type_button_ = nullptr;
};

// The one Data window, created hidden on first use.
data_win& data_window();
// Whether the Data window exists now (a query that creates nothing).
bool data_window_exists();
