#pragma once
// EditQuant: the single-line field in which every editable number is shown
// and typed. It formats, parses and filters nothing itself; the window or
// container that holds it writes numbers through App::show_value (which
// writes the text with show_text), reads the text when it commits, and plugs
// its own logic into the hooks below. The text has no length limit.
//
// Only what the user puts into a field may become a stored value: text the
// program wrote is a rounded display. So a holder stores from text_changed
// (raised for the user's edits only) and, when it commits, only from a field
// that is edited().
//
// Hooks (std::function members; an unset hook does nothing):
//  - key_down(code): called for every key press before Qt's own handling, Tab
//    and Backtab included. `code` is window_key_code() of the event (controls/keys.h:
//    9 Tab, 13 Return, 3 keypad Enter, 27 Escape, 28..31 arrows, else the
//    first character, 0 for Ctrl combinations and keys without text). Return
//    true to consume the key (it never reaches the field: that is how a
//    holder refuses a character or takes Return); false lets the field and
//    Qt have it as usual (Tab then moves the focus).
//  - got_focus(): the field gained the keyboard focus. Focus that comes back
//    from the field's own contextual menu or from the menu bar
//    (Qt::PopupFocusReason, Qt::MenuBarFocusReason) raises nothing.
//  - lost_focus(): the field lost the keyboard focus, also when the user
//    switched to another window (Qt::ActiveWindowFocusReason counts as
//    leaving); then it is raised once, when the switch is announced, before
//    the other window's activation. Losing the focus to a popup or to the
//    menu bar raises nothing, so opening the contextual menu commits nothing.
//  - text_changed(): the user changed the text: typed, pasted, cut or
//    deleted it (keys, the Edit menu, this field's own menu), or dropped
//    text into it. Text that code sets (show_text, setText) raises nothing.
//
// When a mouse click gives the field the focus, QLineEdit places the cursor
// after FocusIn and so clears a selection that got_focus() made; EditQuant
// selects the whole text again at that press and its release when got_focus()
// had left the whole text selected.
//
// Contextual menu (always the same, built afresh at each request):
// "Cut", "Copy", "Paste", "Delete", separator, "Select All". "Cut" and "Copy"
// take the whole text, not only the selection; "Delete" empties the field;
// "Paste" is QLineEdit's paste. Cut, Delete and Paste are the user's edits
// (text_changed, edited()); no entry calls another hook: none commits or
// solves. Asking for the menu first gives the field the focus, as a click
// would.

#include <QColor>
#include <QLineEdit>
#include <QStringList>
#include <functional>

class QMenu;

class EditQuant : public QLineEdit {
  Q_OBJECT
 public:
  explicit EditQuant(QWidget* parent = nullptr);

  // Control index within the holder's set of like fields (row), -1 if none.
  int index = -1;

  std::function<bool(int code)> key_down;
  // While key_down runs: the modifiers of the key press it handles.
  Qt::KeyboardModifiers key_modifiers() const { return key_mods_; }
  std::function<void()> got_focus;
  std::function<void()> lost_focus;
  std::function<void()> text_changed;

  // The program's own text (a value it shows): replaces the text unless it
  // is the same already, shows its start, and clears edited().
  void show_text(const QString& text);
  // Whether the user changed the text since the program last wrote it with
  // show_text (or since the field was made).
  bool edited() const { return edited_; }

  // Background colour of the text area.
  void set_back_color(const QColor& c);
  QColor back_color() const { return back_; }

  // Shows the start of the text; a selection, if any, is kept.
  void scroll_to_start();

  // The menu's entries in order ("-" is the separator).
  static QStringList menu_entries();
  // Fills `menu` with the entries (ConstructContextualMenu): takes the focus
  // first, as a click does. Returns true (handled).
  bool construct_contextual_menu(QMenu& menu);
  // Acts on a chosen entry by its text (ContextualMenuAction). Returns true
  // for every text, also one that matches no entry.
  bool contextual_menu_action(const QString& entry);

 protected:
  bool event(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void apply_back_color();
  // Another window is about to take the focus: the field is left now.
  void leaving_window();

  QColor back_{Qt::white};
  Qt::KeyboardModifiers key_mods_;
  bool reselect_ = false;  // got_focus() selected all on a click focus
  bool edited_ = false;
  bool left_ = false;  // lost_focus() ran at the switch, before the FocusOut
};
