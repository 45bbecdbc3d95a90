#include "app/App.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSessionManager>
#include <QUrl>
#include <cstdio>
#include <span>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/About.h"
#include "app/Prefs.h"
#include "app/atomic_file.h"
#include "app/cWindow.h"
#include "app/platform.h"
#include "controls/EditQuant.h"
#include "datawin/data_window.h"
#include "export/append_window.h"
#include "export/export_window.h"
#include "model/Egtype.h"
#include "model/data.h"
#include "model/numfmt.h"
#include "panels/film_window.h"
#include "panels/substrate_window.h"
#include "solver/par_set.h"
#include "solver/state_file.h"
#include "typewin/Egtype_window.h"

#ifndef QUENNET_RESOURCE_DIR
#define QUENNET_RESOURCE_DIR ""
#endif

namespace {
App* g_app = nullptr;
std::vector<std::function<void()>>& teardown_list() {
  static std::vector<std::function<void()>> list;
  return list;
}

// The folder that holds the pages (Quennet/index.htm ...): next to the
// program, else the source tree's resources folder (a program run from its
// build folder finds them either way).
QString pages_folder() {
  const QStringList candidates = {QCoreApplication::applicationDirPath(), QString::fromUtf8(QUENNET_RESOURCE_DIR)};
  for (const QString& dir : candidates)
    if (!dir.isEmpty() && QFileInfo::exists(dir + "/Quennet/index.htm")) return dir;
  return QCoreApplication::applicationDirPath();
}

QString built_in_host_URL() {
  QString url = QUrl::fromLocalFile(QDir(pages_folder()).absolutePath()).toString(QUrl::FullyEncoded);
  if (!url.endsWith('/')) url += '/';
  return url;
}

// Input of the user that may change a setting: a key, a click, a wheel or a
// drop in a window of the program or in one of its menus, or a window closed
// or moved through its frame. Input to a warning changes no setting.
bool user_input(QObject* watched, const QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::InputMethod:
      break;
    case QEvent::Close:
    case QEvent::Move:
      if (!e->spontaneous()) return false;
      break;
    default:
      return false;
  }
  const auto* w = qobject_cast<QWidget*>(watched);
  if (!w) return false;
  const QWidget* top = w->window();
  return qobject_cast<const cWindow*>(top) || qobject_cast<const QMenu*>(top);
}

QString state_path() { return platform::data_folder() + "/" + state_file::file_name; }

// What a failed write left in the state file's place, which stood there
// before: true whether a file was ever written, by a quit or a checkpoint.
QString left_unchanged(standing before) {
  switch (before) {
    case standing::nothing: return "No file was created: none of the settings are saved.";
    case standing::file: return "The file there is unchanged: it holds what was last saved in it.";
    case standing::folder:
      return "A folder stands in the file's place; it is unchanged, and none of the settings are saved.";
    case standing::other: break;
  }
  return "What stands in the file's place is unchanged.";
}

// A state file that could not be written, where no window may ask: one line
// on standard error.
void tell_not_saved(const App::write_failure& f) {
  const QString line = QString("Quennet: the settings could not be saved to %1: %2. %3\n")
                           .arg(QDir::toNativeSeparators(state_path()), f.reason, f.left);
  std::fputs(line.toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
}

// The warning of a state file that could not be written, with the question
// that follows it.
QString not_saved_text(const App::write_failure& f, const char* question) {
  return QString("The settings could not be saved to the file\n%1\n\n%2.\n\n%3\n\n%4")
      .arg(QDir::toNativeSeparators(state_path()), f.reason, f.left, QString::fromUtf8(question));
}

// The window a warning of the whole program stands in front of: the active
// one, else the Film window where it is shown (at a log-out another program
// may be in front).
QWidget* front_window() {
  if (QWidget* w = QApplication::activeWindow()) return w;
  return film().isVisible() ? &film() : nullptr;
}

// The first bytes of the state file, up to the reader's limit; nothing when
// it is missing or not a regular file. Opened without blocking, so a pipe or
// a device in its place can never hold up the start; and a huge file in its
// place is never read whole.
std::vector<std::uint8_t> read_state_bytes(const QString& path) {
  std::vector<std::uint8_t> bytes;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    bytes.resize(state_file::read_limit);
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  return bytes;
}
}  // namespace

App& app() {
  if (!g_app) g_app = new App();
  return *g_app;
}

void register_teardown(std::function<void()> deleter) { teardown_list().push_back(std::move(deleter)); }

void app_teardown() {
  // Hide every window while all of them are whole: hiding moves the focus,
  // and the focus-lost handlers must not run inside a half-destroyed window.
  if (g_app) g_app->quitting = true;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->hide();
  // Newest first; a deleter that makes something new only adds to the list.
  auto& list = teardown_list();
  while (!list.empty()) {
    auto f = std::move(list.back());
    list.pop_back();
    f();
  }
  delete g_app;
  g_app = nullptr;
}

void show_window(QWidget* w) {
  w->show();
  w->raise();
  w->activateWindow();
}

App::App() {
  host_URL = built_in_host_URL();
  copyright = QString::fromUtf8("\u00A9 The Quennet project");
  build_menus();
  // The control that had the focus when a menu bar took it (Escape in an
  // open menu leaves the menu bar in keyboard mode, holding the focus).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old && qobject_cast<QMenuBar*>(now) && !qobject_cast<QMenuBar*>(old)) menu_return_ = old;
  });
  // The desktop's session manager: a save request writes the state file; the
  // end of the session is the Quit command (eventFilter).
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    if (!save_for_session([&manager] { return manager.allowsErrorInteraction(); })) manager.cancel();
  });
  qApp->installEventFilter(this);
}

App::~App() = default;

// ---------------------------------------------------------------- menus

void App::build_menus() {
  struct item {
    const char* name;
    const char* caption;
    const char* shortcut;  // nullptr: a separator
  };
  struct menu {
    const char* name;
    const char* caption;
    std::vector<item> items;
  };
  const std::vector<menu> bar = {
      {"FileMenu", "File", {{"FilePrefs", "Preferences...", ""}, {"FileQuit", "Quit", "Ctrl+Q"}}},
      {"EditMenu",
       "&Edit",
       {{"EditCut", "Cu&t", "Ctrl+X"},
        {"EditCopy", "&Copy", "Ctrl+C"},
        {"EditPaste", "&Paste", "Ctrl+V"},
        {"EditClear", "&Delete", ""},
        {"UntitledMenu0", "-", nullptr},
        {"EditSelectAll", "Select &All", "Ctrl+A"}}},
      {"WindowMenu",
       "View",
       {{"ViewFilm", "Film", ""},
        {"ViewSubstrate", "Substrate", ""},
        {"ViewData", "Data", ""},
        {"UntitledSeparator", "-", nullptr},
        {"ViewOrganize", "Organize", ""}}},
      {"HelpMenu", "Help", {{"HelpAbout", "About Quennet...", ""}, {"HelpHelp", "Help", ""}}},
  };
  const std::vector<std::pair<QString, bool (App::*)()>> handlers = {
      {"ViewFilm", &App::ViewFilm_Action},         {"ViewSubstrate", &App::ViewSubstrate_Action},
      {"ViewData", &App::ViewData_Action},         {"HelpAbout", &App::HelpAbout_Action},
      {"HelpHelp", &App::HelpHelp_Action},         {"FilePrefs", &App::FilePrefs_Action},
      {"ViewOrganize", &App::ViewOrganize_Action}, {"FileQuit", &App::FileQuit_Action},
  };
  for (const menu& m : bar) {
    menu_def d{m.name, m.caption, {}};
    for (const item& it : m.items) {
      auto* a = new QAction(this);
      a->setObjectName(it.name);
      if (!it.shortcut) {
        // A separator: the caption "-" of the layout is not shown.
        a->setSeparator(true);
      } else {
        a->setText(QString::fromUtf8(it.caption));
        a->setShortcut(QKeySequence(QString::fromUtf8(it.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
      }
      const QString name = it.name;
      // Only Preferences and Quit carry a platform role; every other item is
      // plain, so no platform moves it by its caption (Qt's default guesses).
      a->setMenuRole(QAction::NoRole);
      if (name == "FilePrefs") a->setMenuRole(QAction::PreferencesRole);
      if (name == "FileQuit") a->setMenuRole(QAction::QuitRole);
      for (const auto& [hname, h] : handlers)
        if (hname == name) connect(a, &QAction::triggered, this, [this, h] { (this->*h)(); });
      if (name.startsWith("Edit")) connect(a, &QAction::triggered, this, [this, name] { edit_command(name); });
      d.items.push_back(a);
    }
    menus_.push_back(std::move(d));
  }
}

QAction* App::action(const QString& name) const {
  for (const menu_def& m : menus_)
    for (QAction* a : m.items)
      if (a->objectName() == name) return a;
  return nullptr;
}

void App::fill_menu_bar(QMenuBar* bar) {
  for (const menu_def& m : menus_) {
    QMenu* menu = bar->addMenu(m.caption);
    menu->setObjectName(m.name);
    for (QAction* a : m.items) menu->addAction(a);
    // A menu closed without a command gives the focus back to the field being
    // edited: the field neither commits nor stops being edited. Queued, so the
    // menu bar has taken the focus (if it does) before it is given back.
    connect(menu, &QMenu::aboutToHide, this, [this, bar = QPointer<QMenuBar>(bar)] {
      QMetaObject::invokeMethod(
          this,
          [this, bar] {
            if (!bar || QApplication::activePopupWidget() || QApplication::focusWidget() != bar) return;
            if (menu_return_ && menu_return_->window() == bar->window()) menu_return_->setFocus(Qt::MenuBarFocusReason);
          },
          Qt::QueuedConnection);
    });
  }
}

void App::add_shortcuts(QWidget* window) const {
  for (const menu_def& m : menus_)
    for (QAction* a : m.items)
      if (!a->isSeparator()) window->addAction(a);
}

void App::edit_command(const QString& name) {
  // The platform's own editing, on the field that has the focus in the
  // window in front.
  QWidget* w = QApplication::activeWindow() ? QApplication::activeWindow()->focusWidget() : nullptr;
  if (!w) w = QApplication::focusWidget();
  auto* field = qobject_cast<QLineEdit*>(w);
  if (!field) return;
  if (name == "EditCut") field->cut();
  if (name == "EditCopy") field->copy();
  if (name == "EditPaste") field->paste();
  // Delete removes the selection only (QLineEdit::del would otherwise take
  // the character after the cursor).
  if (name == "EditClear" && field->hasSelectedText()) field->del();
  if (name == "EditSelectAll") field->selectAll();
}

// ---------------------------------------------------------------- handlers

bool App::ViewFilm_Action() {
  film().show_front();
  return true;
}

bool App::ViewSubstrate_Action() {
  substrate().show_front();
  return true;
}

bool App::ViewData_Action() {
  data_window().show_front();
  return true;
}

bool App::HelpAbout_Action() {
  show_window(&About());
  return true;
}

bool App::HelpHelp_Action() {
  // Asked from the menu bar of the window in front.
  open_page("Quennet/help/index.htm", QApplication::activeWindow());
  return true;
}

bool App::FilePrefs_Action() {
  Prefs().show_front();
  return true;
}

bool App::ViewOrganize_Action() {
  const QPoint p = Prefs().factory_offset();
  Prefs().reset_window(p.x(), p.y(), false);
  Egtype_window().reset_window(40, 40, false);
  data_window().reset_window(40, 40, false);
  substrate().reset_window(440, 40, true);
  export_window().reset_window(440, 40, false);
  film().reset_window(40, 40, true);
  film().show_front();
  return true;
}

bool App::FileQuit_Action() {
  quit(quit_from::program);
  return false;
}

bool App::quit(quit_from from) {
  if (quitting) return true;
  if (good_prefs) {
    write_failure failure;
    if (!write(&failure)) {
      if (from != quit_from::program) {
        // Nobody may be there to answer: say it where a log-out's or a
        // terminal's output goes (unless the session's save request just
        // told the failure of these same settings), and end with a failure
        // status.
        const bool told = from == quit_from::session_end && session_told_ &&
                          (!session_told_->touched || session_told_->settings == failure.settings);
        if (!told) tell_not_saved(failure);
        exit_status = 1;
      } else {
        const bool anyway =
            platform::choose(front_window(),
                             not_saved_text(failure, "Quit anyway without saving, or cancel and go on working?"),
                             "Quit Anyway");
        // A request from outside may have ended the program meanwhile.
        if (quitting) return true;
        if (!anyway) return false;
      }
    }
  }
  quitting = true;
  export_window().close();
  film().close();
  substrate().close();
  // The toolkit's standard quit: it closes the remaining windows and ends the loop.
  QCoreApplication::quit();
  emit quit_requested();
  return true;
}

bool App::save_for_session(const std::function<bool()>& may_ask) {
  if (quitting || !good_prefs) return true;
  write_failure failure;
  if (write(&failure)) return true;
  session_told_ = told_failure{failure.settings};
  if (!may_ask || !may_ask()) {
    // Where nobody may be asked, cancel() cancels nothing: it reports the
    // save as failed, and the session manager may show it (xsm lists the
    // program and offers to cancel its shut-down).
    tell_not_saved(failure);
    return false;
  }
  // Cancel stops a log-out; at a checkpoint the program runs on either way.
  const bool go_on = platform::choose(
      front_window(),
      not_saved_text(failure,
                     "Cancel stops a log-out in progress, and the program runs on. \"Continue Without Saving\" "
                     "lets the session go on; at a log-out the program then ends without asking again."),
      "Continue Without Saving");
  // After Cancel no end of the session follows that could tell it again.
  if (!go_on) session_told_.reset();
  return go_on || quitting;
}

bool App::eventFilter(QObject* watched, QEvent* e) {
  if (session_told_ && !session_told_->touched && user_input(watched, e)) session_told_->touched = true;
  // The platform's quit (the session manager's end of a session): the Quit
  // command, instead of Qt's own round of close requests, which the
  // windows would answer by hiding, so that nothing saves and nothing ends.
  if (watched == qApp && e->type() == QEvent::Quit && !quitting) {
    quit(quit_from::session_end);
    return true;
  }
  return QObject::eventFilter(watched, e);
}

bool App::open_page(const QString& page, QWidget* asker) {
  // The pages whose warning stands. Its own event loop delivers the ends of
  // openers started by quick clicks before it: they add no second warning
  // of the same page.
  static QStringList warning_shown;
  const auto warn = [page](QWidget* window, const QString& text) {
    if (warning_shown.contains(page)) return;
    warning_shown.append(page);
    platform::warn(window, text);
    warning_shown.removeOne(page);
  };
  QUrl url(host_URL + page);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "file")) {
    warn(asker, QString("The page could not be opened: its address is neither a web nor a file address.\n\n%1")
                    .arg(host_URL + page));
    return false;
  }
  if (scheme == "file" && !QFileInfo::exists(url.toLocalFile())) url = QUrl(built_in_host_URL() + page);
  const QString text = QString("The page could not be opened: no web browser could show it.\n\n"
                               "Open it by hand; it is here:\n%1")
                           .arg(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString());
  // An opener that starts and then fails says so only later.
  QPointer<QWidget> window(asker);
  const auto failed = [self = QPointer<App>(this), window, asker, text, warn] {
    if (self && !self->quitting && (window || !asker)) warn(window, text);
  };
  if (platform::open_url(url, failed)) return true;
  warn(asker, text);
  return false;
}

bool App::other_window_visible(const QWidget* w) const {
  for (const QWidget* o : QApplication::topLevelWidgets()) {
    const Qt::WindowType t = o->windowType();
    const auto* c = qobject_cast<const cWindow*>(o);
    if (o != w && (c ? c->shown() : o->isVisible()) && (t == Qt::Window || t == Qt::Dialog)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- start-up

void App::start_up() {
  starting_ = true;
  film();  // the default window
  open_event();
}

bool App::hold_back(cWindow* w) {
  if (!starting_) return false;
  held_.push_back(w);
  return true;
}

void App::open_event() {
  starting_ = true;
  quitting = false;
  if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
  read();
  substrate().solve();
  // The Data window is shown without the focus; Export, Substrate and Film
  // take it in this order, so the Film window ends in front.
  data_window().setVisible(data_window().vis);
  cWindow* front = nullptr;
  for (cWindow* w : {static_cast<cWindow*>(&export_window()), static_cast<cWindow*>(&substrate()),
                     static_cast<cWindow*>(&film())}) {
    w->setVisible(w->vis);
    if (w->vis) {
      w->take_focus();
      front = w;
    }
  }
  // A state that shows no window (all closed by hand, or an old file) would
  // leave the program running with no menu to reach or quit it.
  if (!other_window_visible(nullptr)) {
    film().take_focus();
    film().show();
    front = &film();
  }
  // Now the windows go on the screen, once each, in the order in which the
  // start-up showed them last (a window manager activates each as it appears:
  // the Film window appears last); then the front one asks for the activation.
  starting_ = false;
  std::vector<QPointer<cWindow>> order;
  for (const QPointer<cWindow>& w : held_)
    if (w && w != &data_window() && w != &export_window() && w != &substrate() && w != &film()) order.push_back(w);
  for (cWindow* w : {static_cast<cWindow*>(&data_window()), static_cast<cWindow*>(&export_window()),
                     static_cast<cWindow*>(&substrate()), static_cast<cWindow*>(&film())})
    order.push_back(w);
  for (const QPointer<cWindow>& w : order)
    if (w) w->reveal();
  held_.clear();
  if (front) show_window(front);
}

void App::read() {
  const std::vector<std::uint8_t> bytes = read_state_bytes(state_path());
  if (const auto s = read_state(bytes)) {
    apply(*s);
    good_prefs = true;
  }
  if (!good_prefs) {
    make();
    write();
  }
}

void App::apply(const state_values& s) {
  // The file's order: later blocks compute from the earlier ones.
  Prefs().read(s.prefs);
  data_window().read(s.data_blk);
  Egtype_window().read(s.Egtype_blk);
  substrate().read(s.substrate);
  film().read(s.film);
  if (s.export_read)
    export_window().read(s.export_blk);
  else
    export_window().make();
  append().read(s.append);
  host_URL = QString::fromStdString(s.host_URL);
  copyright = QString::fromStdString(s.copyright);
}

void App::collect(state_values& s) const {
  Prefs().write(s.prefs);
  data_window().write(s.data_blk);
  Egtype_window().write(s.Egtype_blk);
  substrate().write(s.substrate);
  film().write(s.film);
  export_window().write(s.export_blk);
  append().write(s.append);
  s.host_URL = host_URL.toStdString();
  s.copyright = copyright.toStdString();
}

bool App::write(write_failure* failure) {
  state_values s;
  collect(s);
  const std::vector<std::uint8_t> bytes = write_state(s);
  QDir().mkpath(platform::data_folder());
  // A failed write leaves what stood there as it was.
  const standing before = what_stands(state_path());
  atomic_file f(state_path());
  const bool ok = f.open() && f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) &&
                  f.commit();
  if (ok) session_told_.reset();
  if (!ok && failure) *failure = {f.error_string(), left_unchanged(before), bytes};
  return ok;
}

void App::make() {
  // The store first: the windows compute their factory layers from it; the
  // substrate before the film and export windows, which measure against it.
  data_window().make();
  Egtype_window().make();
  substrate().make();
  film().make();
  Prefs().make();
  export_window().make();
  append().make();
  good_prefs = true;
}

// ---------------------------------------------------------------- display helpers

namespace {
void show_text(double value, EditQuant* field, int n) {
  n = clamp_digits(n);
  field->show_text(QString::fromStdString(format_fixed(good_round(value, n), n)));
}
const QColor white(0xFF, 0xFF, 0xFF), yellow(0xFF, 0xFA, 0x00), orange(0xFF, 0xC0, 0x00);
}  // namespace

void App::show_value(double value, EditQuant* field, bool focused, bool highlight, int digits, int foc_digits) {
  show_text(value, field, focused ? foc_digits : digits);
  field->set_back_color(highlight ? yellow : white);
}

void App::show_value(std::int8_t value, EditQuant* field, bool /*focused*/, bool highlight) {
  field->show_text(QString::number(static_cast<int>(value)));
  field->set_back_color(highlight ? yellow : white);
}

void App::show_value(double value, EditQuant* field, bool focused, int color_code, int digits, int foc_digits) {
  show_text(value, field, focused ? foc_digits : digits);
  if (color_code == 0) field->set_back_color(white);
  if (color_code == 1) field->set_back_color(yellow);
  if (color_code == 2) field->set_back_color(orange);
}

bool App::is_func(int row, const std::int8_t* list) { return ::is_func(row, list); }

bool App::is_checked(const QCheckBox* box) { return box->checkState() == Qt::Checked; }
