#pragma once
// What every window with a target editor has in common (the Film, Substrate
// and Export windows): the four target rows and six row modes that the
// editor's strip and pop-ups show, the editor's delegates, and the window's
// own events: activation (solve, give the recorded field its focus back), a
// redisplay when shown, the Up and Down arrows, a background press that
// commits the field being edited, and a contextual menu built afresh at each
// click from the window's entries.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "app/cWindow.h"

class EditQuant;
class func_select;

class editor_window : public cWindow {
  Q_OBJECT
 public:
  ~editor_window() override;

  std::int8_t fList[4]{};  // the four target rows (func_id each)
  std::int8_t fMode[6]{};  // row modes (the pop-ups' choices)

  virtual void solve() = 0;
  virtual void set_values() = 0;
  // A marker is being dragged: no row shows a given-up target any more.
  virtual void changed_selector() = 0;

  void get_func(std::int8_t slot, std::int8_t row);
  void set_funcs();
  void get_mode(std::int8_t row);
  void set_mode(std::int8_t row);
  void set_modes();

  // Window-level key handler: the key code of controls/keys.h. Always false.
  bool KeyDown(int code);
  // Contextual menu: the entries for a click at (x, y) in window
  // coordinates, and the action for a chosen entry.
  virtual QStringList context_entries(qint64 x, qint64 y) const = 0;
  virtual bool context_action(const QString& entry) = 0;

 protected:
  editor_window(const QString& title, QSize content_size);

  // Takes `editor` as the window's editor at `geometry`, with the layout
  // values (focused row 0, no solve index).
  void place_editor(func_select* editor, const QRect& geometry);
  // Binds the delegates that every window sets alike: the editor's solve
  // and mode, the strip's redisplay, target slots and drag.
  void bind_editor();
  // The field that Up (code 30) or Down (31) focuses from the window itself.
  virtual EditQuant* arrow_field(int code) const = 0;
  func_select* editor() const { return editor_; }

  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void activate();

  func_select* editor_ = nullptr;
};
