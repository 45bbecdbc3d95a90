#pragma once
// The six-row target editor that the film and substrate windows embed as
// `fs`: per row (func_id 0 w, 1 x, 2 y, 3 z, 4 gap, 5 lattice constant) a
// unit pop-up `func_mode(i)` and a value field `value_edit(i)`, the selector
// strip `Selector1` beside them, and the contextual-menu area `qs` round the
// value column. The editor owns no model: it keeps the focused row, the last
// committed target row and two flags of pending work, turns key, focus and
// pop-up events into commits, solves and redisplays, and reaches its window
// only through the delegates below (an unset delegate does nothing).
//
// The window binds the delegates when it opens, after its factory state; the
// editor connects its controls' events only after building them, so building
// raises no handler.
//
// Commit rules (keys arrive as window_key_code of controls/keys.h):
//  - '-', '.', '/', '0'..'9': a solve is pending; the character is typed.
//  - letters: refused.
//  - Tab, Down: focus to the next row (5 wraps to 0); Up: previous (0 to 5).
//  - Return, Enter: take the text, solve (film once; substrate twice, once
//    with Shift), redisplay with the whole text selected; the focus stays.
//    "Take the text" here and below: only when the user edited the field
//    since the window last wrote it (EditQuant::edited).
//  - Escape: drop the pending solve, redisplay with the text selected.
//  - leaving a field (also for another window): take the text, solve only
//    when pending, redisplay with the normal decimals.
//  - any other key (Ctrl combinations included) goes to the field unchanged.
// A committed row that is a target becomes solve_index.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class EditQuant;
class QComboBox;
class QString;
class Selector;
class contextRect;

class func_select : public QWidget {
  Q_OBJECT
 public:
  using solve_delegate = std::function<void()>;
  using get_value_delegate = std::function<void(std::int8_t row, const QString& text)>;
  using get_mode_delegate = std::function<void(std::int8_t row)>;
  using set_mode_delegate = std::function<void(std::int8_t row)>;
  using set_values_delegate = std::function<void()>;

  ~func_select() override;

  // ---- properties (declaration order of the design) ----
  std::int8_t focused_index = 0;  // row whose field has the focus; -1 none
  solve_delegate solve_ptr;
  get_value_delegate get_value_ptr;
  get_mode_delegate get_mode_ptr;
  std::int8_t solve_index = -1;  // target row committed last; -1 none
  bool need_solve = false;
  bool need_set_values = false;
  bool focus_is_selected = false;  // the redisplay selects the focused field's text

  // ---- controls; a row outside 0..5 gives null ----
  Selector* Selector1() const { return selector_; }
  EditQuant* value_edit(int index) const;
  EditQuant* const* value_edits() const { return value_edit_; }  // the six, by row
  QComboBox* func_mode(int index) const;
  contextRect* qs() const { return qs_; }

  // ---- handlers (the row is the sending control's index) ----
  void value_edit_GotFocus(EditQuant* field);
  void value_edit_LostFocus(EditQuant* field);
  // True: the key is consumed and the field does nothing with it.
  bool value_edit_KeyDown(EditQuant* field, int key);
  void func_mode_Change(QComboBox* popup);
  // The window becoming the active one / ceasing to be it: enable / disable
  // the strip, the six fields and the six pop-ups, in this order. Raised by
  // the window-activation events the editor receives; the focused field is
  // kept as the window's focus so the activation gives it the focus back.
  void Activate();
  void Deactivate();

  // ---- methods ----
  virtual void set_values() = 0;  // request a redisplay of the window
  virtual void draw() = 0;        // redraw the strip and redisplay
  void solve();
  void get_value(std::int8_t row, const QString& text);
  void get_mode(std::int8_t row);
  // The field that the focus record names, or null: value_edit(focused_index).
  virtual EditQuant* focus_field() const;
  // Gives the focus to focus_field(); none (focused_index -1, or a row
  // outside 0..5) does nothing.
  void set_focus();
  void do_solve();
  void do_set_values();

 protected:
  explicit func_select(QWidget* parent);
  // Key code as the variant reads it.
  virtual int key_code(int code) const { return code; }
  // Return or Enter in row i: take the text, solve, redisplay with the whole
  // text selected.
  virtual void commit_return(int row, EditQuant* field);
  // Hands a committed field's text to the window (get_value by default).
  virtual void take_text(int row, const QString& text) { get_value(static_cast<std::int8_t>(row), text); }
  // The commit's take of row `row`: only text the user edited. Text that the
  // window wrote is its rounded display of the layer's value, which the row
  // holds already.
  void commit_text(int row, EditQuant* field);
  // A field of value_edit took the focus, after focused_index was set and
  // before the redisplay.
  virtual void took_focus(int /*row*/) {}
  // A field of value_edit is being left: after its text was taken, before
  // the focus record is cleared and the pending solve runs.
  virtual void leaving(int /*row*/) {}
  // Every control that the window's activation enables, in that order.
  virtual std::vector<QWidget*> inputs() const;

  // Layout helpers for the variants.
  void make_selector(int left, int top);
  EditQuant* new_value_edit(int row, int left, int top);
  void make_value_edit(int row, int left, int top) { value_edit_[row] = new_value_edit(row, left, top); }
  void make_func_mode(int row, int left, int top, const QStringList& items);
  // A framed area drawn under the fields, taking no click and no focus.
  contextRect* new_area(int left, int top, int width, int height, const QString& title);
  void make_qs(int left, int top, int width, int height) { qs_ = new_area(left, top, width, height, QString()); }
  void connect_controls();  // after every control is built
  // Tab (9) and Down (31) give the focus to the next field of `column` (row
  // 5 wraps to 0), Up (30) to the previous one; true when `code` is one of them.
  static bool move_in_column(EditQuant* const column[6], int row, int code);
  // A field's focus handling may go on: false while the controls are being
  // enabled or disabled (the focus that moves then is Qt's, not the user's).
  bool focus_arrived();
  // The two items of a row's unit pop-up: the composition variable or the
  // element fraction, the gap or the wavelength, the lattice constant or
  // the mismatch.
  static QStringList mode_items(int row);

  bool event(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

  Selector* selector_ = nullptr;
  EditQuant* value_edit_[6]{};
  QComboBox* func_mode_[6]{};
  contextRect* qs_ = nullptr;

 private:
  int row_of(const EditQuant* field) const;
  int row_of(const QComboBox* popup) const;
  void set_controls_enabled(bool on);

  bool switching_ = false;      // enabling or disabling the controls
  QWidget* resume_ = nullptr;  // control that had the focus at deactivation
};

// The film window's editor: 270 x 204.
class func_select_film : public func_select {
  Q_OBJECT
 public:
  explicit func_select_film(QWidget* parent = nullptr);

  set_values_delegate set_values_ptr;  // redisplay the window's rows
  set_mode_delegate set_mode_ptr;      // show a row's mode in its pop-up

  void set_values() override;  // invokes set_values_ptr
  // The strip, set_mode of rows 0..5, set_values.
  void draw() override;
  void set_mode(std::int8_t row);
};

// The substrate window's editor: 282 x 204; row 5 offers "a (nm):" alone.
class func_select_sub : public func_select {
  Q_OBJECT
 public:
  explicit func_select_sub(QWidget* parent = nullptr);

  // Asks the strip's own set_values delegate (the window binds it to its
  // set_values).
  void set_values() override;
  void draw() override;  // the strip, set_values

 protected:
  // The key's low eight bits read as a signed 8-bit code.
  int key_code(int code) const override;
  void commit_return(int row, EditQuant* field) override;
};
