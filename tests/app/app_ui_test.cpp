// The menu bar, the display helpers, the window base class and the
// Preferences and About windows, driven through real widgets.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <optional>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/About.h"
#include "app/FileTypes1.h"
#include "app/Prefs.h"
#include "app/end_signals.h"
#include "app_test_util.h"
#include "controls/EditQuant.h"
#include "panels/substrate_window.h"
#include "solver/state_file.h"

using apptest::app_fixture;
using app_ui = app_fixture;

// Walks the table row by row against the four menus of the film window. Because the position
// inside each menu advances with its rows, the test pins order as well as captions, shortcuts and
// roles.
TEST_F(app_ui, menu_bar_items_captions_and_shortcuts) {
  struct item {
    const char* menu;
    // Both the object name of the action and the key under which app().action finds it.
    const char* name;
    const char* caption;
    const char* shortcut;
    // Only Preferences and Quit have a platform role; the rest are plain
    // items that no platform may move by their captions.
    QAction::MenuRole role = QAction::NoRole;
  };
  // Rows of one menu must stand in that menu's order, since each row is compared with the next
  // unread action of its menu. A row without a role expects NoRole.
  const item items[] = {
      {"FileMenu", "FilePrefs", "Preferences...", "", QAction::PreferencesRole},
      {"FileMenu", "FileQuit", "Quit", "Ctrl+Q", QAction::QuitRole},
      {"EditMenu", "EditCut", "Cu&t", "Ctrl+X"},
      {"EditMenu", "EditCopy", "&Copy", "Ctrl+C"},
      {"EditMenu", "EditPaste", "&Paste", "Ctrl+V"},
      {"EditMenu", "EditClear", "&Delete", ""},
      {"EditMenu", "UntitledMenu0", "-", ""},
      {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A"},
      {"WindowMenu", "ViewFilm", "Film", ""},
      {"WindowMenu", "ViewSubstrate", "Substrate", ""},
      {"WindowMenu", "ViewData", "Data", ""},
      {"WindowMenu", "UntitledSeparator", "-", ""},
      {"WindowMenu", "ViewOrganize", "Organize", ""},
      {"HelpMenu", "HelpAbout", "About Quennet...", ""},
      {"HelpMenu", "HelpHelp", "Help", ""},
  };
  QMenuBar* bar = film().menu_bar();
  ASSERT_NE(bar, nullptr) << "the film window shows the menu bar";
  // Every persistent window shows the same menus, so whichever is in front
  // offers View > Film and Quit.
  for (cWindow* w : {static_cast<cWindow*>(&substrate()), static_cast<cWindow*>(&Prefs())}) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    ASSERT_NE(w->menu_bar(), nullptr);
    const QList<QAction*> own = w->menu_bar()->actions();
    ASSERT_EQ(own.size(), 4);
    // The lists hold QAction pointers, so equality means the very same action objects in the other
    // window's menu, not merely equal captions.
    for (int m = 0; m < 4; ++m) EXPECT_EQ(own[m]->menu()->actions(), bar->actions()[m]->menu()->actions());
  }
  const QList<QAction*> menus = bar->actions();
  // The loops below index four menus, so a different number has to end the test here.
  ASSERT_EQ(menus.size(), 4);
  const char* captions[] = {"File", "&Edit", "View", "Help"};
  const char* names[] = {"FileMenu", "EditMenu", "WindowMenu", "HelpMenu"};
  for (int m = 0; m < 4; ++m) {
    EXPECT_EQ(menus[m]->text(), captions[m]);
    ASSERT_NE(menus[m]->menu(), nullptr);
    EXPECT_EQ(menus[m]->menu()->objectName(), names[m]);
  }
  // For each menu, the position of the next action not yet compared with a row.
  int at[4] = {};
  for (const item& it : items) {
    SCOPED_TRACE(it.name);
    // Finds the menu by object name. The search has no bound of its own, so a row may only name
    // one of the four menus checked above.
    int m = 0;
    while (menus[m]->menu()->objectName() != it.menu) ++m;
    const QList<QAction*> acts = menus[m]->menu()->actions();
    ASSERT_LT(at[m], acts.size());
    QAction* a = acts[at[m]++];
    EXPECT_EQ(a->objectName(), it.name);
    EXPECT_EQ(a, app().action(it.name)) << "one shared action";
    // The caption "-" stands for a separator: its name and place count, while text, shortcut and
    // role are not compared.
    if (QString(it.caption) == "-") {
      EXPECT_TRUE(a->isSeparator());
    } else {
      EXPECT_EQ(a->text(), it.caption);
      EXPECT_EQ(a->shortcut(), QKeySequence(it.shortcut));
      EXPECT_EQ(a->menuRole(), it.role);
    }
  }
  // An action the table does not list would be left over at the end of its menu. The Edit menu,
  // for example, has six rows, so at[1] must end at 6 and the menu must hold six actions.
  for (int m = 0; m < 4; ++m) EXPECT_EQ(at[m], menus[m]->menu()->actions().size());
  // The content keeps its layout size below the menu bar.
  EXPECT_EQ(film().content()->size(), QSize(388, 275));
}

// Triggers the shared actions, as a menu choice would, and looks at which window comes up or which
// address reaches the fixture's recording opener.
TEST_F(app_ui, view_and_help_commands) {
  apptest::start();
  // The film window is still visible, so this close only hides the substrate window; closing the
  // last visible one would quit.
  substrate().close();
  ASSERT_FALSE(substrate().isVisible());
  EXPECT_TRUE(app().action("ViewSubstrate") != nullptr);
  app().action("ViewSubstrate")->trigger();
  EXPECT_TRUE(substrate().isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&substrate()));
  app().action("ViewFilm")->trigger();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&film()));
  EXPECT_TRUE(app().ViewData_Action());
  app().action("FilePrefs")->trigger();
  EXPECT_TRUE(Prefs().isVisible());
  app().action("HelpAbout")->trigger();
  EXPECT_TRUE(About().isVisible());

  // The built-in address points at pages that exist.
  opened.clear();
  app().action("HelpHelp")->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toString(), app().host_URL + "Quennet/help/index.htm");
  EXPECT_TRUE(opened[0].isLocalFile());
  EXPECT_TRUE(QFileInfo::exists(opened[0].toLocalFile())) << opened[0].toLocalFile().toStdString();
  QTest::mouseClick(About().info_button, Qt::LeftButton);
  // The list was not cleared after Help, so the Info click adds the second entry.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(QFileInfo::exists(opened[1].toLocalFile()));
  EXPECT_TRUE(opened[1].toString().endsWith("/Quennet/index.htm"));
}

// Sets the base address directly, without start-up, and opens a page below it. Only http, https
// and file may reach the opener. The scheme's case does not matter, and a base without a scheme,
// such as "" or "/tmp/q/", is refused.
TEST_F(app_ui, pages_open_only_for_web_and_file_addresses) {
  const struct {
    const char* base;
    bool opens;
  } cases[] = {
      {"http://example.org/", true},  {"https://example.org/x/", true}, {"file:///tmp/q/", true},
      {"FILE:///tmp/q/", true},       {"javascript:alert(1)//", false}, {"ftp://example.org/", false},
      {"", false},                    {"/tmp/q/", false},               {"mailto:a@b.c?", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    opened.clear();
    warnings.clear();
    app().host_URL = c.base;
    // No window asks for the page here; a null window must still give the right answer and, for a
    // refused address, the warning.
    EXPECT_EQ(app().open_page("Quennet/index.htm", nullptr), c.opens);
    // The opener records each address it is given, so an empty list shows that a refused one never
    // got that far.
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    // A refused address is named, so the user knows why nothing opened.
    ASSERT_EQ(warnings.size(), c.opens ? 0u : 1u);
    if (!c.opens) {
      EXPECT_TRUE(warnings[0].text.contains(QString(c.base) + "Quennet/index.htm")) << warnings[0].text.toStdString();
    }
    // The menu command reports true even for an address that open_page has just refused. What it
    // adds to the two lists is cleared at the start of the next case.
    EXPECT_TRUE(app().HelpHelp_Action()) << "handled whatever happens";
  }
}

// Without a browser, each page is named by its full path in a warning in
// front of the window that asked for it; nothing else pops up.
TEST_F(app_ui, a_page_without_browser_is_named_in_a_warning) {
  apptest::start();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&film()));
  struct command {
    const char* name;
    std::function<QWidget*()> run;  // does it, and answers which window asked
    const char* page;
  };
  const command commands[] = {
      {"Help in the Film window",
       [] {
         show_window(&film());
         EXPECT_TRUE(QTest::qWaitForWindowActive(&film()));
         EXPECT_TRUE(app().HelpHelp_Action()) << "handled all the same";
         return &film();
       },
       "Quennet/help/index.htm"},
      {"Info of the Film window",
       [] {
         QTest::mouseClick(film().info_button, Qt::LeftButton);
         return &film();
       },
       "Quennet/info/index.htm"},
      {"Info of the About window",
       [] {
         show_window(&About());
         QTest::mouseClick(About().info_button, Qt::LeftButton);
         return &About();
       },
       "Quennet/index.htm"},
  };
  enum opener { starts, none, fails_later };
  const struct {
    const char* name;
    opener kind;
  } openers[] = {{"an opener that starts", starts},
                 {"no opener", none},
                 {"an opener that starts and then ends with an error", fails_later}};
  for (const auto& o : openers) {
    for (const command& c : commands) {
      SCOPED_TRACE(std::string(c.name) + ", " + o.name);
      browser = o.kind != none;
      opened.clear();
      opener_failed.clear();
      warnings.clear();
      QWidget* asker = c.run();
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_TRUE(opened[0].toString().endsWith(c.page));
      if (o.kind == fails_later) {
        EXPECT_TRUE(warnings.empty()) << "nothing is said while the opener runs";
        ASSERT_TRUE(opener_failed[0]);
        opener_failed[0]();
      }
      if (o.kind == starts) {
        EXPECT_TRUE(warnings.empty());
        continue;
      }
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0].window, asker);
      const QString path = opened[0].toLocalFile();
      ASSERT_TRUE(QFileInfo::exists(path));
      EXPECT_TRUE(warnings[0].text.endsWith(path)) << warnings[0].text.toStdString();
    }
  }
  // An opener that fails once the program quits says nothing.
  warnings.clear();
  app().HelpHelp_Action();
  app().FileQuit_Action();
  opener_failed.back()();
  EXPECT_TRUE(warnings.empty());
}

// The real warning runs an event loop of its own, which delivers the ends of
// openers started before it (quick clicks on Info): while a page's warning
// stands, further failures of that page add none; another page's failure, or
// one after the warning closed, is told.
TEST_F(app_ui, one_warning_of_a_page_stands_at_a_time) {
  apptest::start();
  // What arrives while the next warning stands.
  std::vector<std::function<void()>> while_shown;
  platform::set_warning([this, &while_shown](QWidget* w, const QString& text) {
    warnings.push_back({w, text});
    const auto arriving = std::move(while_shown);
    while_shown.clear();
    for (const auto& f : arriving) f();
  });
  for (int i = 0; i < 4; ++i) QTest::mouseClick(film().info_button, Qt::LeftButton);
  app().HelpHelp_Action();
  ASSERT_EQ(opener_failed.size(), 5u);
  while_shown = {opener_failed[1], opener_failed[2],
                 [this] {
                   browser = false;  // one that cannot even start
                   EXPECT_FALSE(app().open_page("Quennet/info/index.htm", &film()));
                 },
                 opener_failed[4]};
  opener_failed[0]();
  ASSERT_EQ(warnings.size(), 2u) << "Info's, and the Help page's within it";
  EXPECT_TRUE(warnings[0].text.endsWith("/Quennet/info/index.htm")) << warnings[0].text.toStdString();
  EXPECT_TRUE(warnings[1].text.endsWith("/Quennet/help/index.htm")) << warnings[1].text.toStdString();
  opener_failed[3]();
  ASSERT_EQ(warnings.size(), 3u) << "a closed warning may come again";
  EXPECT_EQ(warnings[2].text, warnings[0].text);
}

namespace {

// A stand-in for the desktop's opener, alone on PATH while it lives. The
// script of shell(body) writes its process number into `pid` beside it,
// then runs `body`.
struct stand_in_opener {
  QTemporaryDir dir;
  const QByteArray old_path = qgetenv("PATH");
  explicit stand_in_opener(const QByteArray& script) {
    QFile f(dir.filePath("xdg-open"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(script);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(dir.path()));
  }
  static QByteArray shell(const QByteArray& body) { return "#!/bin/sh\necho $$ >\"${0%/*}/pid\"\n" + body + "\n"; }
  ~stand_in_opener() { qputenv("PATH", old_path); }
  pid_t pid() const {
    QFile f(dir.filePath("pid"));
    const QByteArray line = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    return line.endsWith('\n') ? line.trimmed().toInt() : 0;
  }
};

// Uses up the descriptors this process may open, so that pidfd_open fails
// (EMFILE) as it does where process descriptors do not exist. Starting the
// opener needs none; the ones held here close at its exec, which leaves it
// room below the limit it inherits to read its script.
struct no_descriptor_left {
  rlimit saved{};
  std::vector<int> held;
  no_descriptor_left() {
    ::getrlimit(RLIMIT_NOFILE, &saved);
    for (int i = 0; i < 16; ++i) held.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int lowest_free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowest_free);
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(lowest_free);
    ::setrlimit(RLIMIT_NOFILE, &low);
  }
  ~no_descriptor_left() {
    ::setrlimit(RLIMIT_NOFILE, &saved);
    for (const int fd : held) ::close(fd);
  }
};

// Puts back the dispositions of the signals that the tests and
// end_signals::install() change.
struct dispositions_kept {
  static constexpr int sigs[] = {SIGCHLD, SIGPIPE, SIGXFSZ, SIGTERM, SIGHUP, SIGINT};
  struct sigaction saved[std::size(sigs)]{};
  dispositions_kept() {
    for (std::size_t i = 0; i < std::size(sigs); ++i) ::sigaction(sigs[i], nullptr, &saved[i]);
  }
  ~dispositions_kept() {
    for (std::size_t i = 0; i < std::size(sigs); ++i) ::sigaction(sigs[i], &saved[i], nullptr);
  }
};

bool no_child_left() {
  errno = 0;
  return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

}  // namespace

// The desktop's opener, started for real: each is reaped, with or without a
// process descriptor and whatever SIGCHLD the program was started with, and
// an end with a status other than 0 or by a signal calls `failed`, once;
// the program never waits for it.
TEST_F(app_ui, the_default_opener_is_reaped_and_its_failure_known) {
  platform::set_url_opener({});
  enum watch { descriptor, no_descriptor, sigchld_ignored_at_start };
  const struct {
    const char* name;
    watch how;
  } watches[] = {{"with a process descriptor", descriptor},
                 {"with no process descriptor left", no_descriptor},
                 {"started with SIGCHLD ignored", sigchld_ignored_at_start}};
  const struct {
    const char* name;
    const char* body;
    bool fails;
  } ends[] = {{"an opener that exits with 3", "exit 3", true},
              {"an opener that exits with 0", "exit 0", false},
              {"an opener that dies of SIGSEGV", "kill -SEGV $$", true},
              {"an opener that exits with 3 after a while", "/bin/sleep 1; exit 3", true}};
  for (const auto& w : watches) {
    for (const auto& e : ends) {
      SCOPED_TRACE(std::string(e.name) + ", " + w.name);
      ASSERT_TRUE(no_child_left());
      stand_in_opener opener(stand_in_opener::shell(e.body));
      dispositions_kept kept;
      if (w.how == sigchld_ignored_at_start) {
        std::signal(SIGCHLD, SIG_IGN);  // as some launchers leave it
        end_signals::install();         // as main does first
      }
      int failures = 0;
      // The longest the event loop stood still, from the start on. Waiting
      // for the slowest of these openers would take a second.
      constexpr qint64 stood_still_at_most = 400;
      QElapsedTimer clock, since_turn;
      qint64 longest_still = 0;
      QTimer turns;
      QObject::connect(&turns, &QTimer::timeout, [&] { longest_still = std::max(longest_still, since_turn.restart()); });
      turns.start(10);
      clock.start();
      since_turn.start();
      bool started = false;
      {
        std::optional<no_descriptor_left> none;
        if (w.how == no_descriptor) {
          none.emplace();
          ASSERT_LT(::syscall(SYS_pidfd_open, ::getpid(), 0), 0) << "a descriptor is left";
        }
        started = platform::open_url(QUrl::fromLocalFile("/nowhere/index.htm"), [&failures] { ++failures; });
      }
      EXPECT_LT(clock.elapsed(), stood_still_at_most) << "the program waited for the opener";
      ASSERT_TRUE(started);
      ASSERT_TRUE(QTest::qWaitFor([&opener] { return opener.pid() > 0; }, 5000)) << "the opener did not run";
      const QString proc = QString("/proc/%1").arg(opener.pid());
      EXPECT_TRUE(QTest::qWaitFor([&proc] { return !QFileInfo::exists(proc); }, 5000)) << "not reaped";
      EXPECT_EQ(failures, e.fails ? 1 : 0);
      EXPECT_TRUE(no_child_left());
      EXPECT_LT(longest_still, stood_still_at_most) << "the event loop waited for the opener";
    }
  }
}

// The opener starts as one started from the desktop would: with the default
// action of the signals this program ignores or was started with ignored,
// and none blocked. (A shell would change them itself; cp copies the
// status of the process it is, the started one, into the folder it is given
// as the address.)
TEST_F(app_ui, the_default_opener_starts_with_default_signal_actions) {
  platform::set_url_opener({});
  stand_in_opener opener("#!/bin/cp /proc/self/status\n");
  const QString out = opener.dir.filePath("out");
  ASSERT_TRUE(QDir().mkdir(out));
  dispositions_kept kept;
  for (const int sig : {SIGCHLD, SIGPIPE, SIGXFSZ}) std::signal(sig, SIG_IGN);
  sigset_t usr1, old;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &usr1, &old);
  const bool started = platform::open_url(QUrl(out + "/"), {});
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ASSERT_TRUE(started);
  // Ignored SIGCHLD: the kernel reaps it.
  ASSERT_TRUE(QTest::qWaitFor(no_child_left, 5000));
  QFile status(out + "/status");
  ASSERT_TRUE(status.open(QIODevice::ReadOnly)) << "the opener did not run";
  quint64 ignored = ~0ull, blocked = ~0ull;
  for (const QByteArray& line : status.readAll().split('\n')) {
    const QList<QByteArray> kv = line.simplified().split(' ');
    if (kv.size() != 2) continue;
    if (kv[0] == "SigIgn:") ignored = kv[1].toULongLong(nullptr, 16);
    if (kv[0] == "SigBlk:") blocked = kv[1].toULongLong(nullptr, 16);
  }
  for (const int sig : {SIGCHLD, SIGPIPE, SIGXFSZ}) {
    EXPECT_EQ(ignored & (1ull << (sig - 1)), 0u) << "ignored in the opener: " << sigabbrev_np(sig);
  }
  EXPECT_EQ(blocked, 0u);
}

TEST_F(app_ui, edit_menu_acts_on_the_focused_field) {
  apptest::start();
  Prefs().show_front();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Prefs()));
  EditQuant* f = Prefs().value_edit(2);
  // The edit commands act on whichever field has the focus, so it must be set before any of them
  // is triggered.
  f->setFocus();
  // The platform's editing of the focused field: each command on "12345"
  // with the cursor after "1", with and without "23" selected.
  const struct {
    const char* command;
    bool select;
    const char* text;
    const char* selected;
  } cases[] = {
      {"EditSelectAll", false, "12345", "12345"}, {"EditClear", true, "145", ""},
      {"EditClear", false, "12345", ""},  // no selection: Delete takes nothing
      {"EditCut", true, "145", ""},              {"EditCut", false, "12345", ""},
      {"EditCopy", true, "12345", "23"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.select ? " with a selection" : " without"));
    // Setting the text also drops a selection left by the case before, such as the whole text
    // after EditSelectAll.
    f->setText("12345");
    if (c.select)
      f->setSelection(1, 2);
    else
      f->setCursorPosition(1);
    app().action(c.command)->trigger();
    EXPECT_EQ(f->text(), c.text);
    EXPECT_EQ(f->selectedText(), c.selected);
  }
}

// Checks the number text and the background colour. The focused flag picks the decimals: 1.25 with
// counts 1 and 2 shows "1.3" unfocused and "1.25" focused.
TEST_F(app_ui, show_value_forms) {
  EditQuant f;
  struct row {
    double value;
    bool focused;
    int digits, foc_digits;
    const char* text;
  };
  // Ties round away from zero (2.5 to "3", -2.5 to "-3"), a negative value that rounds to zero
  // loses its sign, and a count of -4 acts as 0. 1.005 with two decimals gives "1.00", as the
  // stored double lies just below 1.005. Values near 1e308 must come out in full, with more than
  // 300 digits.
  const row rows[] = {
      {1.25, false, 1, 2, "1.3"},     {1.25, true, 1, 2, "1.25"},   {2.5, false, 0, 0, "3"},
      {-2.5, false, 0, 0, "-3"},      {-0.00001, false, 3, 5, "0.000"},
      {0.5653, false, 20, 5, "0.56530000000000002469"},  // the stored binary value, to the last digit
      {1e308, true, 3, 4, "1" "00000000000000001097906362944045541740492309677311846336810682903157585404911491537163328978494688899061249669721172515611590283743140088328307009198146046031271664502933027185697489699588559043338384466165001178426897626212945177628091195786707458122783970171784415105291802893207873272974885715430223118336.0000"},
      {-1e308, false, 1, 4, "-1" "00000000000000001097906362944045541740492309677311846336810682903157585404911491537163328978494688899061249669721172515611590283743140088328307009198146046031271664502933027185697489699588559043338384466165001178426897626212945177628091195786707458122783970171784415105291802893207873272974885715430223118336.0"},
      {3.14159, false, -4, 5, "3"},   {1.005, true, 3, 2, "1.00"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    // Starts from a long text with the cursor at its end, so the check also shows that the old
    // text is replaced completely.
    f.setText(QString(200, 'x'));
    f.setCursorPosition(200);
    // Red is neither of the two colours expected below, so a call that left the background alone
    // would fail.
    f.set_back_color(Qt::red);
    app().show_value(r.value, &f, r.focused, true, r.digits, r.foc_digits);
    EXPECT_EQ(f.text(), r.text);
    EXPECT_EQ(f.back_color(), QColor(0xFF, 0xFA, 0x00));
    // With the flag false the background must go back to white, even though the call before made
    // it yellow.
    app().show_value(r.value, &f, r.focused, false, r.digits, r.foc_digits);
    EXPECT_EQ(f.back_color(), QColor(0xFF, 0xFF, 0xFF));
  }
  const struct {
    int code;
    // Code 0 gives the same white as the flag false and code 1 the same yellow as true; 2 is
    // orange, and the other codes tried, 5 and -1, give red.
    QColor colour;
  } codes[] = {{0, QColor(0xFF, 0xFF, 0xFF)}, {1, QColor(0xFF, 0xFA, 0x00)}, {2, QColor(0xFF, 0xC0, 0x00)},
               {5, QColor(Qt::red)}, {-1, QColor(Qt::red)}};
  for (const auto& c : codes) {
    f.set_back_color(Qt::red);
    app().show_value(0.56533, &f, false, c.code, 4, 5);
    EXPECT_EQ(f.text(), "0.5653");
    EXPECT_EQ(f.back_color(), c.colour) << c.code;
  }
  // An int8_t must appear as a number, not as the character with that code, and takes no decimal
  // counts.
  app().show_value(std::int8_t{12}, &f, true, false);
  EXPECT_EQ(f.text(), "12");
  app().show_value(std::int8_t{-56}, &f, false, true);
  EXPECT_EQ(f.text(), "-56");
  EXPECT_EQ(f.back_color(), QColor(0xFF, 0xFA, 0x00));

  // The 4 stands in the fourth place and must be found. The 3 stands in the fifth, so a search
  // running one entry too far would wrongly report it.
  const std::int8_t list[5] = {0, 1, 2, 4, 3};
  EXPECT_TRUE(app().is_func(4, list));
  EXPECT_FALSE(app().is_func(3, list)) << "the fifth entry is not looked at";
  QCheckBox box;
  box.setTristate(true);
  // The partial state is a non-zero value in Qt, so treating the state as a plain truth value
  // would count it as checked.
  box.setCheckState(Qt::PartiallyChecked);
  EXPECT_FALSE(app().is_checked(&box));
  box.setCheckState(Qt::Checked);
  EXPECT_TRUE(app().is_checked(&box));
}

// A block stores top before left, while move and pos take x first: the block {100, 460} belongs to
// the position (460, 100). The place (-50, 80) shows that negative coordinates survive too.
TEST_F(app_ui, window_block_round_trip_and_both_reads) {
  cWindow& w = substrate();
  const struct {
    int top, left;
  } places[] = {{100, 460}, {80, -50}, {0, 0}};
  for (const auto& p : places) {
    w.move(p.left, p.top);
    window_block b;
    w.write_window(b);
    EXPECT_EQ(b.top, p.top);
    EXPECT_EQ(b.left, p.left);
    // Moves the window away first; otherwise a read that did nothing would pass.
    w.move(1, 1);
    w.read_window(b);
    EXPECT_EQ(w.pos(), QPoint(p.left, p.top));
  }
  window_block shown{100, 460, true};
  // The flag is off and the window on screen, the opposite of what the deferred read must leave,
  // so both changes can be seen.
  w.vis = false;
  w.show();
  bool& vis = w.vis;
  // Given a flag, the read stores the block's visibility there and hides the window. Here the flag
  // is the window's own vis, so it turns true while the window disappears.
  w.read_window(shown, vis);
  EXPECT_TRUE(w.vis);
  EXPECT_FALSE(w.isVisible()) << "the deferred read hides the window";
  w.read_window(shown);
  EXPECT_TRUE(w.isVisible()) << "the immediate read shows it at once";
  // The place is shifted by 20 across and 60 down: (440, 40) becomes (460, 100).
  w.reset_window(440, 40, false);
  EXPECT_EQ(w.pos(), QPoint(460, 100));
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.vis) << "reset_window leaves vis";
}

TEST_F(app_ui, close_box_hides_and_keeps_the_window) {
  apptest::start();
  Prefs().show_front();
  EditQuant* f = Prefs().value_edit(3);
  f->setText("77");
  Prefs().move(200, 150);
  Prefs().close();
  EXPECT_FALSE(Prefs().isVisible());
  EXPECT_FALSE(app().quitting);
  app().FilePrefs_Action();
  EXPECT_TRUE(Prefs().isVisible());
  EXPECT_EQ(Prefs().pos(), QPoint(200, 150));
  // The same field object as before the close shows that the window was hidden and not built anew.
  EXPECT_EQ(Prefs().value_edit(3), f);
  // While quitting a close request closes a visible window.
  app().quitting = true;
  // Sent directly, so that the answer can be read from the event. A Qt event starts out accepted,
  // so this holds as long as the window does not ignore it. The window was shown again above, as
  // the case needs a visible one.
  QCloseEvent e;
  QApplication::sendEvent(&Prefs(), &e);
  EXPECT_TRUE(e.isAccepted());
}

TEST_F(app_ui, preferences_layout) {
  Prefs_window& p = Prefs();
  EXPECT_EQ(p.windowTitle(), "Preferences");
  EXPECT_EQ(p.content()->size(), QSize(384, 281));
  EXPECT_EQ(p.size(), QSize(384, 281 + p.menu_bar()->sizeHint().height())) << "content under the menu bar";
  // Even indices are the Normal column at x 146, odd ones the Focused column at x 265, two for
  // each row of the window. The uneven y values, such as 50 beside 49, are part of the layout.
  const int places[12][2] = {{146, 50},  {265, 49},  {146, 78},  {265, 78},  {146, 108}, {265, 108},
                             {146, 138}, {265, 138}, {146, 168}, {265, 168}, {146, 197}, {265, 198}};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(p.value_edit(i)->geometry(), QRect(places[i][0], places[i][1], 80, 22)) << i;
  // Each label has exactly one of these looks; the checks below also require the other two to be
  // absent.
  enum look { underlined, italic, right };
  const struct {
    int index;
    const char* text;
    QRect place;
    look how;
  } labels[] = {
      {0, "Decimal Places", {20, 17, 100, 20}, underlined}, {5, "Normal", {158, 17, 74, 20}, italic},
      {6, "Focused", {279, 17, 66, 20}, italic},            {1, "composition:", {20, 51, 100, 20}, right},
      {2, "Eg (eV):", {20, 80, 100, 20}, right},            {8, "wvln (nm):", {21, 110, 100, 20}, right},
      {3, "a (nm):", {20, 139, 100, 20}, right},            {4, "f (%):", {20, 170, 100, 20}, right},
      {7, "c:", {20, 199, 100, 20}, right},
  };
  for (const auto& l : labels) {
    SCOPED_TRACE(l.text);
    // Labels are fetched by their own index, which does not follow their order on the window:
    // "Normal" is 5 and "composition:" is 1.
    const QLabel* w = p.label_static(l.index);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(), l.text);
    EXPECT_EQ(w->geometry(), l.place);
    EXPECT_EQ(w->font().underline(), l.how == underlined);
    EXPECT_EQ(w->font().italic(), l.how == italic);
    EXPECT_EQ(bool(w->alignment() & Qt::AlignRight), l.how == right);
  }
  EXPECT_EQ(p.revers_cont_checkbox->text(), "reverse controls");
  EXPECT_EQ(p.revers_cont_checkbox->geometry(), QRect(20, 240, 154, 20));
  // The fields are 0..11, and the first index past them gives null.
  EXPECT_EQ(p.value_edit(12), nullptr);
}

// Text is read as a number from its start, cut toward zero, and only the low eight bits are kept
// as a signed count: 200 becomes 200 - 256 = -56, 300 becomes 300 - 256 = 44, and 4294967296
// becomes 0. Text without a usable number gives 0.
TEST_F(app_ui, preferences_text_to_count) {
  const struct {
    const char* text;
    int stored;
  } cases[] = {{"3.9", 3}, {"-2", -2}, {"abc", 0}, {"", 0}, {"200", -56}, {"300", 44}, {"4294967296", 0},
               {"-3.9", -3}, {"1e2", 100}, {"nan", 0}, {"  12x", 12}};
  Prefs_window& p = Prefs();
  for (const auto& c : cases) {
    // Index 4 is the normal count of the wavelength, dig_wvln.
    p.get_value(4, c.text);
    EXPECT_EQ(p.dig_wvln, c.stored) << c.text;
  }
  p.dig_wvln = 9;
  p.get_value(12, "5");
  p.get_value(-1, "5");
  EXPECT_EQ(p.dig_wvln, 9) << "an index outside 0..11 does nothing";
  // Puts back the factory counts, the check box setting and the place, and hides the window.
  p.make();
  // Pairs of normal and focused counts, in the order of the rows: composition, Eg, wvln, a, f, c.
  const std::int8_t factory[12] = {4, 5, 4, 5, 2, 3, 4, 5, 3, 5, 2, 3};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(*p.count(i), factory[i]) << i;
  EXPECT_FALSE(p.revers_cont);
  EXPECT_FALSE(p.isVisible());
  // The centred place (208, 159) with the same shift of 20 and 60 that reset_window adds.
  EXPECT_EQ(p.pos(), QPoint(228, 219));
}

TEST_F(app_ui, preferences_typing_tab_return_and_background_click) {
  apptest::start();
  Prefs_window& p = Prefs();
  app().FilePrefs_Action();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
  EXPECT_TRUE(p.value_edit(0)->hasFocus()) << "the first field takes the focus when the window opens";
  EXPECT_EQ(p.value_edit(0)->text(), "4");

  // Typing stores at each keystroke.
  p.value_edit(9)->setFocus(Qt::MouseFocusReason);
  // Taking the focus records the field's index and selects its text, so the first key typed
  // replaces the "5" and the next one is appended: 5, 1, 12.
  EXPECT_EQ(p.focused_index, 9);
  EXPECT_EQ(p.value_edit(9)->selectedText(), "5");
  QTest::keyClick(p.value_edit(9), Qt::Key_1);
  EXPECT_EQ(p.foc_dig_f, 1);
  QTest::keyClick(p.value_edit(9), Qt::Key_2);
  EXPECT_EQ(p.foc_dig_f, 12);
  // Tab goes on to the next field, from the last back to the first.
  QTest::keyClick(p.value_edit(9), Qt::Key_Tab);
  EXPECT_TRUE(p.value_edit(10)->hasFocus());
  p.value_edit(11)->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(p.value_edit(11), Qt::Key_Tab);
  EXPECT_TRUE(p.value_edit(0)->hasFocus());
  // Return shows the stored count, keeps the focus and selects the text.
  p.value_edit(0)->selectAll();
  // The count follows every key, and the texts "3", "3." and "3.9" all store 3. The field keeps
  // "3.9" until something redisplays it.
  QTest::keyClicks(p.value_edit(0), "3.9");
  EXPECT_EQ(p.dig_comp, 3);
  QTest::keyClick(p.value_edit(0), Qt::Key_Return);
  EXPECT_EQ(p.value_edit(0)->text(), "3");
  EXPECT_EQ(p.value_edit(0)->selectedText(), "3");
  EXPECT_TRUE(p.value_edit(0)->hasFocus());
  // Leaving keeps the typed text; a background click redisplays.
  p.value_edit(0)->selectAll();
  QTest::keyClicks(p.value_edit(0), "2.7");
  // The point must hit bare background; it lies to the right of the check box, which ends at x
  // 174.
  QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(300, 260));
  EXPECT_FALSE(p.value_edit(0)->hasFocus());
  // -1 means that no field has the focus.
  EXPECT_EQ(p.focused_index, -1);
  EXPECT_EQ(p.dig_comp, 2);
  EXPECT_EQ(p.value_edit(0)->text(), "2");
  // A contextual click on the background changes nothing.
  p.value_edit(1)->setFocus(Qt::MouseFocusReason);
  QTest::mouseClick(&p, Qt::RightButton, {}, QPoint(300, 260));
  EXPECT_EQ(p.focused_index, 1);
}

TEST_F(app_ui, reverse_controls_follows_the_check_box) {
  apptest::start();
  Prefs_window& p = Prefs();
  app().FilePrefs_Action();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
  QCheckBox* box = p.revers_cont_checkbox;
  // The click falls on the box itself, near the left edge of a control 154 wide and 20 high.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(p.revers_cont);
  // A press that is dragged off the box before release does not toggle it;
  // the setting must stay with the box.
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(8, 10));
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(300, 10));
  EXPECT_EQ(p.revers_cont, box->isChecked());
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(p.revers_cont, box->isChecked());
  // The click turned the setting on, the drag must have left it on, and Space turns it off. Had
  // the drag toggled it, Space would have turned it on again and this would fail.
  EXPECT_FALSE(p.revers_cont);
}

TEST_F(app_ui, about_window_texts_and_centring) {
  const struct {
    // The expected left is (w - 200) / 2 and the top (h - 160) / 2, which is 20 above the true
    // centre for a height of 120. Halves are cut toward zero: 1365 gives 582.5 and so 582, 131
    // gives -14.5 and so -14. The last screen is narrower than the window, so its left is
    // negative.
    int w, h, left, top;
  } screens[] = {{1440, 900, 620, 370}, {1365, 767, 582, 303}, {150, 131, -25, -14}};
  app().copyright = "a stored notice";
  for (const auto& s : screens) {
    app_teardown();
    // The window takes its place when it is built, so the old one has to go and the screen size
    // has to be set before About() is called again.
    platform::set_main_screen_size(QSize(s.w, s.h));
    // The teardown also dropped the application object, and the notice with it, so it is set again
    // before the window that shows it is built.
    app().copyright = "a stored notice";
    About_window& a = About();
    EXPECT_EQ(a.pos(), QPoint(s.left, s.top)) << s.w << "x" << s.h;
  }
  About_window& a = About();
  EXPECT_EQ(a.windowTitle(), "About Quennet");
  EXPECT_EQ(a.NameVersion->text(), "Quennet (v203)");
  EXPECT_EQ(a.Copyright->text(), "a stored notice");
  EXPECT_EQ(a.info_button->text(), "Info");
  EXPECT_FALSE(a.info_button->isDefault());
  EXPECT_FALSE(a.info_button->autoDefault());
  EXPECT_EQ(a.size(), QSize(200, 120));
  const struct {
    const QWidget* control;
    QRect place;
  } controls[] = {{a.NameVersion, {22, 21, 151, 22}}, {a.Copyright, {0, 55, 200, 19}}, {a.info_button, {60, 86, 80, 20}}};
  for (const auto& c : controls) EXPECT_EQ(c.control->geometry(), c.place) << c.control->objectName().toStdString();
  EXPECT_TRUE(a.NameVersion->alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(a.Copyright->alignment() & Qt::AlignHCenter);
  // Shown again after a close it keeps its place.
  show_window(&a);
  // A place different from the centred one, so that centring again on the next show would be
  // noticed.
  a.move(10, 20);
  a.close();
  EXPECT_FALSE(a.isVisible());
  app().HelpAbout_Action();
  EXPECT_EQ(a.pos(), QPoint(10, 20));
}

// Needs no fixture, as it touches neither windows nor the data folder.
TEST(file_types, plain_text_type) {
  const file_type& t = FileTypes1::Text();
  EXPECT_EQ(t.Name, "text/plain");
  EXPECT_TRUE(t.MIMEType.isEmpty());
  EXPECT_EQ(t.MacType, "TEXT");
  EXPECT_EQ(t.MacCreator, "????");
  EXPECT_TRUE(t.ConformsTo.isEmpty());
  EXPECT_EQ(t.Extensions, ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt");
  EXPECT_TRUE(t.Imported);
  // filter() turns the list of extensions into the form of a Qt file dialog: ".asc;.ascii" becomes
  // "*.asc *.ascii" in brackets after the type's name.
  EXPECT_TRUE(t.filter().startsWith("text/plain (*.asc *.ascii *.bas"));
  EXPECT_TRUE(t.filter().endsWith("*.text *.txt)"));
  EXPECT_EQ(FileTypes1::all().size(), 1u);
}
