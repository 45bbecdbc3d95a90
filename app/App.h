#pragma once
// The application object: start-up, the menu commands, the state file, the
// number display helpers and the parameter-set clipboard. One instance,
// reached through app(); created on first use (after QApplication).
//
// Window lifetime: every persistent window is made once, on first use,
// through single_window<W>(); app_teardown() deletes them newest first and
// then the application object, before QApplication ends. A later reference
// makes a fresh window (tests use this to simulate a restart).

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EditQuant;
class cWindow;
class QAction;
class QCheckBox;
class QMenuBar;
class QWidget;
class par_set;
struct state_values;

class App : public QObject {
  Q_OBJECT
 public:
  App();
  ~App() override;

  // ---- fields (all public) ----
  int pos_top = 60, pos_left = 20;
  bool good_prefs = false;
  std::unique_ptr<par_set> pars_c;  // made by the first Copy of a set
  bool quitting = false;
  int exit_status = 0;  // the program's, once it has quit: 1 when a request from outside could not save
  QString host_URL, copyright;  // built-in values, replaced by the stored ones

  // ---- start-up and quit ----
  // The program's start: the Film window as the default window, then the
  // open event.
  void start_up();
  // The open event: read the state (or make and write it), solve the
  // substrate, show the windows whose remembered visibility is on.
  void open_event();
  // Called by every persistent window as it is made: true during the
  // start-up, when the window keeps its visibility to itself until the open
  // event puts the windows on the screen, each once and in their order.
  bool hold_back(cWindow* w);
  // Reads the state file and applies it; without a usable file gives the
  // factory state and writes the file at once.
  void read();
  // Why the state file could not be written: the system's reason, what the
  // failure left in the file's place, said as a sentence, and the settings
  // (the file's bytes) that could not be saved.
  struct write_failure {
    QString reason, left;
    std::vector<std::uint8_t> settings;
  };
  // Writes the whole state file (through QSaveFile); false when it failed,
  // with the reason in `failure`.
  bool write(write_failure* failure = nullptr);
  // Factory state of every object.
  void make();

  // ---- menu handlers; each answers whether the command was handled ----
  bool ViewFilm_Action();
  bool ViewSubstrate_Action();
  bool ViewData_Action();
  bool HelpAbout_Action();
  bool HelpHelp_Action();
  bool FilePrefs_Action();
  bool ViewOrganize_Action();
  bool FileQuit_Action();  // the Quit command, given in the program

  // Where a quit comes from: the program's own Quit (menu, Ctrl+Q, closing
  // the last window), or outside it (a signal; the session manager's end of
  // the session), where nobody may be there to answer a question.
  enum class quit_from { program, outside, session_end };
  // The Quit command: saves, closes and asks the event loop to end. Where
  // the state file cannot be written, the program's own Quit asks whether to
  // quit anyway (answers false when the user stays: nothing has changed); a
  // quit from outside says so on standard error and sets exit_status to 1;
  // so does the session's end, unless it fails to save the very settings
  // whose failure a save request of the session told. Answers whether the
  // program is ending.
  bool quit(quit_from from);
  // The session manager's save request: writes the state file as Quit does;
  // the program runs on as it was. Where the write fails, the failure is
  // told: in a warning where `may_ask` answers true (the session manager
  // lets the program interact; asked only then), else on standard error.
  // Answers false where the session manager is to hear of the failure
  // (QSessionManager::cancel): the user chose Cancel in that warning, which
  // cancels a log-out in progress, or nobody could be asked, where it only
  // reports the save as failed.
  bool save_for_session(const std::function<bool()>& may_ask);

  // Opens host_URL + page in the browser, only for http, https and file. A
  // file: base address whose page is missing (a state file of a program that
  // stood in another folder) gives way to the built-in one for this opening;
  // host_URL itself stays as stored. A page that cannot be opened (no opener
  // starts, or the opener ends with an error later) is named, by its full
  // path or address, in a warning in front of `asker`, so the user can open
  // it by hand. Answers whether an opener started.
  bool open_page(const QString& page, QWidget* asker);

  // ---- display helpers ----
  void show_value(double value, EditQuant* field, bool focused, bool highlight, int digits, int foc_digits);
  void show_value(std::int8_t value, EditQuant* field, bool focused, bool highlight);
  // color_code: 0 white, 1 yellow, 2 orange, any other leaves the background.
  void show_value(double value, EditQuant* field, bool focused, int color_code, int digits, int foc_digits);
  bool is_func(int row, const std::int8_t* list);
  bool is_checked(const QCheckBox* box);

  // ---- menu bar ----
  // The shared menu item actions, by internal name ("FileQuit", ...);
  // null for an unknown name.
  QAction* action(const QString& name) const;
  // Builds the four menus of the shared actions into a window's menu bar.
  void fill_menu_bar(QMenuBar* bar);
  // Makes the menu commands' shortcuts work in this window.
  void add_shortcuts(QWidget* window) const;

  // Whether a window of the program other than `w` is visible.
  bool other_window_visible(const QWidget* w) const;

  // Raised at the end of the Quit command; the program's main ends its event
  // loop on it, so no window or event can hold the program open after Quit.
  Q_SIGNAL void quit_requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build_menus();
  void collect(state_values& s) const;
  void apply(const state_values& s);
  void edit_command(const QString& name);

  struct menu_def {
    QString name, caption;
    std::vector<QAction*> items;
  };
  std::vector<menu_def> menus_;
  QPointer<QWidget> menu_return_;
  bool starting_ = false;
  // The failure a save request of the session manager told, while no write
  // has succeeded since: the settings (the file's bytes) that could not be
  // saved, and whether the user has given the program input since. A
  // session's end that fails to save the same settings does not tell it
  // again. The bytes alone do not say so: a window that is activated again
  // (as when the warning closes) solves its layer afresh, which moves the
  // composition in its last digits and the focus record, and changes no
  // setting. So the settings count as newer only where they differ and the
  // user has touched the program since.
  struct told_failure {
    std::vector<std::uint8_t> settings;
    bool touched = false;
  };
  std::optional<told_failure> session_told_;
  std::vector<QPointer<cWindow>> held_;
};

App& app();

// Deletes every window made through single_window (newest first), then the
// application object. Called at the end of main and by tests.
void app_teardown();

// Registers a deleter that app_teardown runs (newest first).
void register_teardown(std::function<void()> deleter);

// The one instance of window class W, made on first use.
template <class W>
W& single_window() {
  static W* w = nullptr;
  if (!w) {
    w = new W();
    register_teardown([] {
      W* old = w;
      w = nullptr;
      delete old;
    });
  }
  return *w;
}

// "Show" of any window: show, raise, activate.
void show_window(QWidget* w);
