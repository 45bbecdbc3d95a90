#pragma once
// Base class of every window whose place and visibility survive a restart.
//
// A cWindow is a fixed-size top-level window: an optional menu bar on top
// (the application's shared menus) and below it the content widget, whose
// size is the layout's content size. Controls go into content() at their
// layout positions (content coordinates).
//
// Place and visibility travel in a window_block of the state file:
// write_window fills one from the window as it is now; read_window applies
// one, either at once or deferred (visibility handed back, window hidden).
// A stored place that lies on no screen gives the window its factory place,
// the place of its last reset_window (or factory_offset() when overridden).
//
// A close request hides a visible window and keeps it, unless the
// application is quitting; hiding the last visible window runs Quit.

#include <QPoint>
#include <QSize>
#include <QWidget>

class QCloseEvent;
class QMenuBar;
struct window_block;

// The frame of every window of the program: title, close and minimise
// boxes, no maximise box.
inline constexpr Qt::WindowFlags window_frame_flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                      Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;

class cWindow : public QWidget {
  Q_OBJECT
 public:
  // The application's menus stand above the content, in every window: on the
  // platform the program was drawn for, one menu bar serves whichever window
  // is in front. Their shortcuts work in every cWindow.
  cWindow(const QString& title, QSize content_size);
  ~cWindow() override;

  // The visibility that a deferred read found, or that make chose; the
  // application turns it into real visibility at start-up.
  bool vis = false;

  QWidget* content() const { return content_; }
  QMenuBar* menu_bar() const { return menu_bar_; }

  // Immediate form: moves the window and shows or hides it as stored.
  void read_window(const window_block& b);
  // Deferred form: moves the window, hands the stored flag to `visible`
  // and hides the window whatever the flag says.
  void read_window(const window_block& b, bool& visible);
  // The window's current frame place and real visibility (not vis).
  void write_window(window_block& b) const;
  // Moves to (App.pos_left + x, App.pos_top + y), shows or hides; leaves vis.
  void reset_window(int x, int y, bool visible);

  // Whether the window is shown; during the start-up, whether it is to be.
  bool shown() const { return held_ ? held_visible_ : isVisible(); }
  // Puts a window held back during the start-up on the screen, or not, as
  // it was last asked to be.
  void reveal();
  void setVisible(bool visible) override;

  // "Show": make visible, bring to the front, give it the activation.
  void show_front();
  // The window takes the keyboard focus itself, so no control keeps it.
  void take_focus();
  // Whether a press at window position pos hit no control (the window's own
  // surface, or the bare content widget).
  bool is_background(QPoint pos) const;

  // Offsets (added to App.pos_left / pos_top) of the window's factory
  // place. The default is the offsets of the last reset_window call.
  virtual QPoint factory_offset() const { return last_reset_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  // Tab reaching the window itself (which took the focus so that no field
  // keeps it) does nothing; the fields move the focus on their own.
  bool focusNextPrevChild(bool next) override;

 private:
  void apply_place(int top, int left);

  QWidget* content_ = nullptr;
  QMenuBar* menu_bar_ = nullptr;
  QPoint last_reset_{0, 0};
  bool held_ = false, held_visible_ = false;
};

// A close request on a visible window hides it and keeps it, unless the
// program is quitting or the window is already hidden.
void hide_instead_of_close(QWidget* w, QCloseEvent* e);

// Whether the frame of a window of size `size` placed at `pos` can be seen
// on some screen (enough of its top strip to grab it).
bool place_on_a_screen(QPoint pos, QSize size);
