// Start-up, the state file, Quit and Organize, as the program runs them.

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Prefs.h"
#include "controls/EditQuant.h"
#include "app_test_util.h"
#include <QComboBox>

#include "export/append_window.h"
#include "export/export_window.h"
#include "panels/film_window.h"
#include "panels/func_select.h"
#include "panels/substrate_window.h"
#include "solver/state_file.h"

using apptest::app_fixture;

namespace {

ino_t inode(const QString& path) {
  struct stat st{};
  if (::stat(path.toLocal8Bit().constData(), &st) != 0) return 0;
  return st.st_ino;
}

std::size_t string_bytes() {
  return static_cast<std::size_t>(app().host_URL.toUtf8().size() + app().copyright.toUtf8().size());
}

// The window block (top, left, visible) that ends the block at `end`.
struct place {
  int top, left;
  bool visible;
};
place block_at(const QByteArray& b, int end) {
  auto i16 = [&](int o) { return static_cast<std::int16_t>((static_cast<std::uint8_t>(b[o]) << 8) | static_cast<std::uint8_t>(b[o + 1])); };
  return {i16(end - 5), i16(end - 3), b[end - 1] != 0};
}

constexpr int prefs_end = 23, data_end = 324, Egtype_end = 585, substrate_end = 634, film_end = 683,
              export_end = 769, append_end = 788;

}  // namespace

using app_state = app_fixture;

TEST_F(app_state, first_start_shows_film_and_substrate_and_writes_factory_file) {
  apptest::start();
  EXPECT_TRUE(film().isVisible());
  EXPECT_TRUE(substrate().isVisible());
  EXPECT_FALSE(Prefs().isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&film()));
  EXPECT_EQ(QApplication::activeWindow(), &film());
  EXPECT_EQ(film().pos(), QPoint(60, 100));
  EXPECT_EQ(substrate().pos(), QPoint(40, 80));

  const QByteArray b = bytes();
  ASSERT_EQ(static_cast<std::size_t>(b.size()), 790 + string_bytes());
  EXPECT_EQ(b.left(5), QByteArray("\x04v203"));
  // The Preferences block: the twelve factory counts in field order, then
  // "reverse controls" off.
  EXPECT_EQ(b.mid(5, 13), QByteArray("\x04\x05\x04\x05\x02\x03\x04\x05\x03\x05\x02\x03\x00", 13));
  EXPECT_TRUE(app().host_URL.endsWith('/'));

  // Where each window block puts its window, as the first start shows them.
  struct row {
    const char* what;
    int end;
    place want;
  };
  const row rows[] = {
      {"Preferences, centred on 800 x 600", prefs_end, {60 + 159, 20 + 208, false}},
      {"Data", data_end, {60, 20, false}},
      {"Type", Egtype_end, {60, 20, false}},
      {"Substrate", substrate_end, {80, 40, true}},
      {"Film", film_end, {100, 60, true}},
      {"Export, placed but recorded hidden", export_end, {80, 40, false}},
      {"Append, never placed", append_end, {0, 0, false}},
  };
  for (const row& r : rows) {
    const place p = block_at(b, r.end);
    EXPECT_EQ(p.top, r.want.top) << r.what;
    EXPECT_EQ(p.left, r.want.left) << r.what;
    EXPECT_EQ(p.visible, r.want.visible) << r.what;
  }
  const auto s = read_state(std::span(reinterpret_cast<const std::uint8_t*>(b.constData()), b.size()));
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->prefs.dig_comp, 4);
  EXPECT_EQ(s->prefs.foc_dig_c, 3);
  for (bool t : s->append.ticked) EXPECT_FALSE(t);
}

TEST_F(app_state, second_start_reads_and_writes_nothing_and_quit_rewrites) {
  apptest::start();
  const QString path = dir.path() + "/Quennet_Data";
  const QByteArray first = bytes();
  const ino_t first_inode = inode(path);
  ASSERT_NE(first_inode, 0u);

  restart();
  EXPECT_EQ(inode(path), first_inode) << "a complete file is not written at start-up";
  EXPECT_EQ(bytes(), first);
  EXPECT_TRUE(app().good_prefs);

  EXPECT_FALSE(app().FileQuit_Action());
  EXPECT_TRUE(app().quitting);
  EXPECT_NE(inode(path), first_inode) << "Quit writes the file";
  EXPECT_EQ(bytes().size(), first.size());
}

TEST_F(app_state, decimals_and_places_survive_quit_and_restart) {
  apptest::start();
  Prefs().get_value(0, "6");   // dig_comp
  Prefs().get_value(9, "7");   // foc_dig_f
  Prefs().show_front();
  Prefs().move(150, 120);
  substrate().move(300, 210);
  film().move(333, 222);
  app().FileQuit_Action();

  restart();
  EXPECT_EQ(Prefs().dig_comp, 6);
  EXPECT_EQ(Prefs().foc_dig_f, 7);
  EXPECT_EQ(Prefs().dig_Eg, 4);
  EXPECT_TRUE(Prefs().isVisible()) << "Preferences reappear while the file is read";
  EXPECT_EQ(Prefs().pos(), QPoint(150, 120));
  EXPECT_EQ(substrate().pos(), QPoint(300, 210));
  EXPECT_EQ(film().pos(), QPoint(333, 222));
  EXPECT_TRUE(film().isVisible());
}

TEST_F(app_state, hidden_windows_stay_hidden_after_restart) {
  apptest::start();
  substrate().close();
  EXPECT_FALSE(substrate().isVisible());
  EXPECT_FALSE(app().quitting) << "the film window is still visible";
  app().FileQuit_Action();
  restart();
  EXPECT_FALSE(substrate().isVisible());
  EXPECT_TRUE(film().isVisible());
}

TEST_F(app_state, stored_strings_replace_built_in_ones_and_are_written_back) {
  apptest::start();
  auto s = *read_state(std::span(reinterpret_cast<const std::uint8_t*>(bytes().constData()), bytes().size()));
  s.host_URL = "https://example.org/q/";
  s.copyright = "\u00A9 someone else";
  const auto out = write_state(s);
  apptest::put_file(dir.path(), QByteArray(reinterpret_cast<const char*>(out.data()), out.size()));

  restart();
  EXPECT_EQ(app().host_URL, "https://example.org/q/");
  EXPECT_EQ(app().copyright, QString::fromUtf8("\u00A9 someone else"));
  app().HelpHelp_Action();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl("https://example.org/q/Quennet/help/index.htm"));
  app().FileQuit_Action();
  const QByteArray b = bytes();
  EXPECT_EQ(b.size(), static_cast<qsizetype>(790 + 22 + QByteArray("\u00A9 someone else").size()));
  EXPECT_EQ(b.right(QByteArray("\u00A9 someone else").size()), QByteArray("\u00A9 someone else"));
}

// A state file from a program that stood in another folder: its file: base
// address is kept and written back as it was, but a page missing there is
// opened from the program's own pages; a folder that holds the page is used.
TEST_F(app_state, stale_file_base_address_opens_the_shipped_pages_and_is_kept) {
  apptest::start();
  const QString built_in = app().host_URL;
  QTemporaryDir other;
  ASSERT_TRUE(QDir(other.path()).mkpath("Quennet/help"));
  QFile page(other.filePath("Quennet/help/index.htm"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.close();
  struct tc {
    const char* name;
    std::string base;
    QString opens;  // the base address of the page opened
  };
  const std::string held = QUrl::fromLocalFile(other.path() + "/").toString().toStdString();
  const tc cases[] = {
      {"folder that is gone", "file:///no/such/quennet/folder/", built_in},
      {"folder without the page", QUrl::fromLocalFile(dir.path() + "/").toString().toStdString(), built_in},
      {"folder with the page", held, QString::fromStdString(held)},
  };
  for (const tc& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = *read_state(std::span(reinterpret_cast<const std::uint8_t*>(bytes().constData()), bytes().size()));
    s.host_URL = c.base;
    const auto out = write_state(s);
    apptest::put_file(dir.path(), QByteArray(reinterpret_cast<const char*>(out.data()), out.size()));
    restart();
    opened.clear();
    app().HelpHelp_Action();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), c.opens + "Quennet/help/index.htm");
    EXPECT_TRUE(warnings.empty());
    app().FileQuit_Action();
    const QByteArray b = bytes();
    const QByteArray stored = QByteArray(1, static_cast<char>(c.base.size())) + QByteArray::fromStdString(c.base);
    EXPECT_EQ(b.mid(append_end, stored.size()), stored) << "the stored address is written back unchanged";
  }
}

// A damaged file starts the program in factory state and is rewritten at
// once; the base file below differs from factory state in its first count,
// so a file that was wrongly taken would show 7.
TEST_F(app_state, damaged_files_give_factory_state_and_are_rewritten) {
  apptest::start();
  QByteArray good = bytes();
  good[5] = 7;  // dig_comp
  const int n = good.size();

  struct variant {
    const char* what;
    int cut;         // keep this many bytes (-1: all)
    int offset = -1;  // then set this byte
    int value = 0;
  };
  const variant damaged[] = {
      {"empty file", 0},
      {"header only in part", 3},
      {"header alone", 5},
      {"ends inside the preferences", 22},
      {"ends after the preferences", 23},
      {"ends inside the material block", 300},
      {"ends after the band-gap-type block", 585},
      {"ends inside the substrate block", 620},
      {"ends after the film block", 683},
      {"ends inside the export block", 740},
      {"ends after the Append block", 788},
      {"ends inside the host address", 792},
      {"ends one byte short", n - 1},
      {"another header", -1, 1, 'x'},
      {"substrate target row 6", -1, 585 + 32, 6},
      {"substrate target row -1", -1, 585 + 33, 0xFF},
      {"substrate row mode 2", -1, 585 + 36, 2},
      {"substrate solve index 6", -1, 585 + 42, 6},
      {"substrate focused row -2", -1, 585 + 43, 0xFE},
      {"film target row 7", -1, 634 + 34, 7},
      {"film focused row 6", -1, 634 + 43, 6},
      {"host address longer than the file", -1, 788, 250},
  };
  for (const variant& v : damaged) {
    SCOPED_TRACE(v.what);
    QByteArray b = v.cut >= 0 ? good.left(v.cut) : good;
    if (v.offset >= 0) b[v.offset] = static_cast<char>(v.value);
    apptest::put_file(dir.path(), b);
    restart();
    EXPECT_EQ(Prefs().dig_comp, 4);
    EXPECT_TRUE(film().isVisible());
    EXPECT_TRUE(substrate().isVisible());
    const QByteArray now = bytes();
    EXPECT_EQ(static_cast<std::size_t>(now.size()), 790 + string_bytes());
    EXPECT_EQ(now[5], 4) << "rewritten at once with factory state";
  }

  // A NaN or an infinity where a number is stored is damage too, in every
  // block that stores numbers; a finite value of any size is not.
  const struct {
    const char* what;
    int offset;  // first byte of a big-endian Double
    quint64 bits;
    bool damaged;
  } numbers[] = {
      {"material parameter NaN", 23, 0x7FF8000000000000ull, true},
      {"blend c infinite", 23 + 36 * 8, 0x7FF0000000000000ull, true},
      {"boundary -infinity", 324 + 8, 0xFFF0000000000000ull, true},
      {"substrate composition NaN", 585, 0x7FF0000000000001ull, true},
      {"film composition NaN", 634 + 24, 0xFFF8000000000000ull, true},
      {"export final point infinite", 683 + 32, 0x7FF0000000000000ull, true},
      {"material parameter 1e300", 23, 0x7E37E43C8800759Cull, false},
  };
  for (const auto& v : numbers) {
    SCOPED_TRACE(v.what);
    QByteArray b = good;
    for (int k = 0; k < 8; ++k) b[v.offset + k] = static_cast<char>((v.bits >> (56 - 8 * k)) & 0xFF);
    apptest::put_file(dir.path(), b);
    restart();
    EXPECT_EQ(Prefs().dig_comp, v.damaged ? 4 : 7);
    EXPECT_EQ(bytes()[5], v.damaged ? 4 : 7);
  }

  // The base file itself is sound, and a repeated target row is no damage.
  QByteArray dup = good;
  dup[585 + 33] = 0;  // substrate targets 0, 0, 2, 3
  apptest::put_file(dir.path(), dup);
  restart();
  EXPECT_EQ(Prefs().dig_comp, 7);
  EXPECT_EQ(substrate().fList[1], 0);

  // Nor is a substrate lattice row stored in the second mode, which that row
  // does not have: it is read as its one mode, and every setting is kept.
  QByteArray lattice = good;
  lattice[585 + 41] = 1;
  apptest::put_file(dir.path(), lattice);
  restart();
  EXPECT_EQ(Prefs().dig_comp, 7);
  EXPECT_EQ(substrate().fMode[5], 0);
  EXPECT_EQ(substrate().fs->func_mode(5)->currentIndex(), 0);
  EXPECT_EQ(bytes(), lattice) << "not rewritten at start-up";
}

// The export block's format choice is carried whatever it holds, and an index
// out of range in the export block costs the export settings alone: every
// other setting of the user is kept.
TEST_F(app_state, export_block_format_carried_and_bad_indices_drop_that_block_alone) {
  apptest::start();
  auto s = *read_state(std::span(reinterpret_cast<const std::uint8_t*>(bytes().constData()), bytes().size()));
  s.prefs.dig_comp = 7;
  s.film.wxyz.set(0.43, 1, 1, 0);
  s.export_blk.nsteps = 123;
  s.export_blk.wxyzf.set(0.5, 1, 1, 0);
  s.export_blk.bin_format = 7;
  s.append.ticked[3] = true;
  const auto out = write_state(s);
  const QByteArray base(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size()));

  apptest::put_file(dir.path(), base);
  restart();
  EXPECT_EQ(Prefs().dig_comp, 7);
  EXPECT_EQ(export_window().nsteps, 123);
  EXPECT_EQ(export_window().bin_format, 7);
  EXPECT_EQ(bytes(), base) << "not rewritten at start-up";
  app().FileQuit_Action();
  // The panels solve at start-up, so their compositions may move in the last
  // bits; the export block is written back as it was read.
  EXPECT_EQ(bytes().mid(683, 86), base.mid(683, 86)) << "format 7 written back";

  // The same file with each kind of bad export index.
  const struct {
    const char* what;
    int offset, value;
  } bad[] = {
      {"export target row 9", 683 + 64, 9},
      {"export row mode 3", 683 + 70, 3},
      {"export solve index 9", 683 + 78, 9},
      {"export focused row -2", 683 + 79, 0xFE},
      {"export focused column 0", 683 + 80, 0},
  };
  for (const auto& v : bad) {
    SCOPED_TRACE(v.what);
    QByteArray b = base;
    b[v.offset] = static_cast<char>(v.value);
    apptest::put_file(dir.path(), b);
    restart();
    EXPECT_EQ(Prefs().dig_comp, 7);
    EXPECT_EQ(film().pars.wxyz.x[0], 0.43);
    EXPECT_TRUE(append().get_checkbox_state(3));
    EXPECT_EQ(export_window().nsteps, 10) << "factory export state";
    EXPECT_EQ(export_window().parsf.wxyz.x[0], 0.0);
    EXPECT_EQ(bytes(), b) << "nothing written at start-up";
    app().FileQuit_Action();
    const QByteArray now = bytes();
    EXPECT_EQ(now.left(Egtype_end), base.left(Egtype_end)) << "preferences and both stores kept";
    EXPECT_EQ(now.mid(export_end), base.mid(export_end)) << "Append block and strings kept";
    const auto r = read_state(std::span(reinterpret_cast<const std::uint8_t*>(now.constData()), now.size()));
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->film.wxyz.x[0], 0.43, 1e-9) << "film kept";
    EXPECT_EQ(r->export_blk.fList[0], 0) << "export targets back to 0..3";
    EXPECT_EQ(r->export_blk.bin_format, 0) << "factory format";
    EXPECT_EQ(r->export_blk.nsteps, 10);
  }
}

TEST_F(app_state, longer_old_file_leaves_no_tail) {
  apptest::start();
  const QByteArray good = bytes();
  QByteArray old = good;
  old[1] = 'w';  // another header
  old += QByteArray(300, 'z');
  apptest::put_file(dir.path(), old);
  restart();
  EXPECT_EQ(bytes().size(), good.size());

  // A complete file with a tail is read (the tail ignored) and Quit writes
  // the file without it.
  apptest::put_file(dir.path(), good + QByteArray(40, 'z'));
  restart();
  EXPECT_EQ(bytes().size(), good.size() + 40) << "nothing written at start-up";
  app().FileQuit_Action();
  const QByteArray now = bytes();
  EXPECT_EQ(now.size(), good.size());
  EXPECT_TRUE(now.endsWith(app().copyright.toUtf8()));
}

TEST_F(app_state, place_on_no_screen_gives_factory_place) {
  apptest::start();
  auto s = *read_state(std::span(reinterpret_cast<const std::uint8_t*>(bytes().constData()), bytes().size()));
  s.substrate.window = {20000, 20000, true};
  s.film.window = {-3000, 150, true};
  s.prefs.window = {200, 200, true};
  const auto out = write_state(s);
  apptest::put_file(dir.path(), QByteArray(reinterpret_cast<const char*>(out.data()), out.size()));
  restart();
  EXPECT_EQ(substrate().pos(), QPoint(40, 80));
  EXPECT_EQ(film().pos(), QPoint(60, 100));
  EXPECT_EQ(Prefs().pos(), QPoint(200, 200)) << "a place on the screen is kept";
}

TEST_F(app_state, organize_puts_every_window_at_its_place) {
  apptest::start();
  Prefs().show_front();
  Prefs().move(5, 5);
  substrate().hide();
  film().move(300, 300);
  const bool film_vis = film().vis, sub_vis = substrate().vis;

  EXPECT_TRUE(app().ViewOrganize_Action());
  // 800 x 600 screen, Preferences 384 x 281: x = 208, y = 159 (159.5 truncated).
  EXPECT_EQ(Prefs().pos(), QPoint(228, 219));
  EXPECT_FALSE(Prefs().isVisible());
  EXPECT_EQ(substrate().pos(), QPoint(460, 100));
  EXPECT_TRUE(substrate().isVisible());
  EXPECT_EQ(film().pos(), QPoint(60, 100));
  EXPECT_TRUE(film().isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&film()));
  EXPECT_EQ(film().vis, film_vis);
  EXPECT_EQ(substrate().vis, sub_vis);

  app().FileQuit_Action();
  const QByteArray b = bytes();
  const place data = block_at(b, data_end), type = block_at(b, Egtype_end), exp = block_at(b, export_end);
  EXPECT_EQ(QPoint(data.left, data.top), QPoint(60, 100));
  EXPECT_EQ(QPoint(type.left, type.top), QPoint(60, 100));
  EXPECT_EQ(QPoint(exp.left, exp.top), QPoint(460, 100));
  EXPECT_FALSE(data.visible || type.visible || exp.visible);
}

TEST_F(app_state, quit_without_good_prefs_writes_nothing) {
  app();
  film();
  EXPECT_FALSE(app().good_prefs);
  app().FileQuit_Action();
  EXPECT_TRUE(bytes().isEmpty());
}

// Closing the last visible window quits, and the file records that window
// shown: the next start shows it again, and the program can be reached and
// quit from it.
TEST_F(app_state, closing_the_last_visible_window_quits_and_keeps_it_for_the_next_start) {
  const struct {
    const char* what;
    bool film_first;  // which window the user closes first
  } orders[] = {{"substrate, then film", false}, {"film, then substrate", true}};
  for (const auto& o : orders) {
    SCOPED_TRACE(o.what);
    app_teardown();
    QFile::remove(dir.path() + "/Quennet_Data");
    apptest::start();  // first start: Film and Substrate shown
    cWindow& first = o.film_first ? static_cast<cWindow&>(film()) : static_cast<cWindow&>(substrate());
    cWindow& last = o.film_first ? static_cast<cWindow&>(substrate()) : static_cast<cWindow&>(film());
    const QString path = dir.path() + "/Quennet_Data";
    const ino_t before = inode(path);
    first.close();
    EXPECT_FALSE(app().quitting);
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(inode(path), before) << "hiding one window saves nothing";
    last.close();
    EXPECT_TRUE(app().quitting);
    EXPECT_NE(inode(path), before) << "Quit saved";
    const QByteArray b = bytes();
    EXPECT_EQ(block_at(b, film_end).visible, !o.film_first);
    EXPECT_EQ(block_at(b, substrate_end).visible, o.film_first);

    restart();
    EXPECT_EQ(film().isVisible(), !o.film_first);
    EXPECT_EQ(substrate().isVisible(), o.film_first);
    cWindow& back = o.film_first ? static_cast<cWindow&>(substrate()) : static_cast<cWindow&>(film());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&back));
    QTest::keyClick(&back, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(app().quitting) << "Quit from the window that came back";
  }
}

// A state that shows no window at all (edited by hand, or left by an older
// version) still shows the Film window, so the program can be reached.
TEST_F(app_state, a_state_without_a_visible_window_shows_the_film_window) {
  apptest::start();
  auto s = *read_state(std::span(reinterpret_cast<const std::uint8_t*>(bytes().constData()), bytes().size()));
  s.substrate.window.visible = false;
  s.film.window.visible = false;
  const auto out = write_state(s);
  apptest::put_file(dir.path(), QByteArray(reinterpret_cast<const char*>(out.data()), out.size()));
  restart();
  EXPECT_TRUE(film().isVisible());
  EXPECT_FALSE(substrate().isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&film()));
}

TEST_F(app_state, ctrl_q_saves_and_quits_from_any_window) {
  for (const bool from_substrate : {false, true}) {
    SCOPED_TRACE(from_substrate ? "substrate window" : "film window");
    restart();
    const QString path = dir.path() + "/Quennet_Data";
    const ino_t before = inode(path);
    QWidget* w = from_substrate ? static_cast<QWidget*>(&substrate()) : static_cast<QWidget*>(&film());
    show_window(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(app().quitting);
    EXPECT_NE(inode(path), before);
  }
}

// Something other than a regular file in the state file's place never blocks
// the start or Quit: it reads as damaged (factory state) and is replaced on
// writing where that can be done, left alone where it cannot.
TEST_F(app_state, a_pipe_a_folder_or_a_huge_file_in_the_state_files_place) {
  const QString path = dir.path() + "/Quennet_Data";
  const struct {
    const char* what;
    std::function<bool()> make;
    bool replaced;
  } places[] = {
      {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, true},
      {"a folder", [&] { return QDir().mkdir(path); }, false},
      {"a 100 MB file",
       [&] {
         QFile f(path);
         return f.open(QIODevice::WriteOnly) && f.resize(100 * 1024 * 1024);
       },
       true},
  };
  go_on = true;  // where it cannot be replaced, the user quits anyway
  for (const auto& p : places) {
    SCOPED_TRACE(p.what);
    questions.clear();
    app_teardown();
    QFile::remove(path);
    QDir().rmdir(path);
    ASSERT_TRUE(p.make());
    apptest::start();  // a blocking open would hang here
    EXPECT_EQ(Prefs().dig_comp, 4) << "factory state";
    EXPECT_TRUE(film().isVisible());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(S_ISREG(st.st_mode), p.replaced);
    if (p.replaced) {
      EXPECT_EQ(static_cast<std::size_t>(st.st_size), 790 + string_bytes());
    }
    app().FileQuit_Action();  // and Quit never hangs
    EXPECT_TRUE(app().quitting);
    EXPECT_EQ(questions.size(), p.replaced ? 0u : 1u) << "a failed save is said";
  }
  QDir().rmdir(path);
}

// On a full file system Quit cannot save; the state file of the last save
// stays byte for byte (a buffered write would report success and the atomic
// rename would replace it with a cut file). Needs root to mount a small tmpfs.
TEST_F(app_state, quit_on_a_full_disk_leaves_the_old_state_file_whole) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  QTemporaryDir mnt;
  ASSERT_TRUE(mnt.isValid());
  const QByteArray where = QFile::encodeName(mnt.path());
  if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  platform::set_data_folder(mnt.path());
  apptest::start();
  Prefs().get_value(0, "6");
  app().FileQuit_Action();
  const QByteArray saved = apptest::file_bytes(mnt.path());
  ASSERT_EQ(saved[5], 6);

  restart();
  Prefs().get_value(0, "2");
  {  // fill the file system
    QFile filler(mnt.path() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
  }
  EXPECT_FALSE(app().write());
  app().FileQuit_Action();
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(apptest::file_bytes(mnt.path()), saved);
  EXPECT_EQ(QDir(mnt.path()).entryList(QDir::Files).size(), 2) << "no temporary file left behind";
  app_teardown();
  platform::set_data_folder(dir.path());
  ::umount2(where.constData(), MNT_DETACH);
}

// Where the state file cannot be written, the program's own Quit (the
// command, or closing the last window) asks: "Cancel" leaves everything as
// it was, "Quit Anyway" ends without saving. A quit from outside (a signal,
// the session's end) asks nobody: a line on standard error, status 1.
TEST_F(app_state, a_quit_that_cannot_save_is_never_silent) {
  const QString path = dir.path() + "/Quennet_Data";
  const struct {
    const char* what;
    std::function<bool()> quit;  // answers whether the program is ending
  } ways[] = {
      {"the Quit command", [] { return (app().FileQuit_Action(), app().quitting); }},
      {"closing the last window",
       [] {
         substrate().close();
         film().close();
         return app().quitting;
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.what);
    restart();
    Prefs().get_value(0, "6");
    // A folder in the file's place cannot be replaced.
    ASSERT_TRUE(QFile::remove(path) && QDir().mkdir(path));
    show_window(&film());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&film()));
    questions.clear();
    go_on = false;
    EXPECT_FALSE(w.quit()) << "Cancel";
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].window, &film()) << "in front of the active window";
    EXPECT_TRUE(questions[0].text.contains(path)) << questions[0].text.toStdString();
    EXPECT_TRUE(questions[0].text.contains("A folder stands in the file's place; it is unchanged"))
        << questions[0].text.toStdString();
    EXPECT_FALSE(app().quitting);
    EXPECT_TRUE(film().isVisible()) << "nothing has closed";
    EXPECT_EQ(Prefs().dig_comp, 6);

    // A later Quit tries again; where it still fails, Quit Anyway ends.
    go_on = true;
    EXPECT_TRUE(w.quit());
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(app().exit_status, 0);
    ASSERT_TRUE(QDir().rmdir(path));
  }

  restart();
  ASSERT_TRUE(QFile::remove(path) && QDir().mkdir(path));
  questions.clear();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(app().quit(App::quit_from::outside));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(app().quitting);
  EXPECT_EQ(app().exit_status, 1);
  EXPECT_NE(said.find(path.toStdString()), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  QDir().rmdir(path);
}

// What a failed save says it left is so in every case: the file as it was
// last saved (by a quit or a checkpoint), no file where none was ever
// written, a folder in its place; never "the last successful quit".
TEST_F(app_state, a_failed_save_says_what_it_left_as_it_is) {
  struct sigaction ignore{}, old_xfsz{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old_xfsz);  // a file-size limit fails the write, as in the program
  struct rlimit old_limit{};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  const auto limit_files = [&](rlim_t bytes) {
    struct rlimit r = old_limit;
    r.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &r);
  };
  const struct {
    const char* what;
    std::function<void(const QString& folder)> before_quit;  // with the program running in `folder`
    const char* left;
    bool file_after;
  } cases[] = {
      {"the last save a checkpoint",
       [&](const QString&) {
         Prefs().get_value(0, "6");
         EXPECT_TRUE(app().save_for_session({}));
         Prefs().get_value(0, "2");
         limit_files(100);
       },
       "The file there is unchanged: it holds what was last saved in it.", true},
      {"no file ever written",
       [&](const QString& folder) {
         QFile::remove(folder + "/Quennet_Data");
         limit_files(0);
       },
       "No file was created: none of the settings are saved.", false},
      {"a folder in the file's place",
       [&](const QString& folder) { QFile::remove(folder + "/Quennet_Data"), QDir().mkdir(folder + "/Quennet_Data"); },
       "A folder stands in the file's place; it is unchanged, and none of the settings are saved.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    app_teardown();
    platform::set_data_folder(folder.path());
    apptest::start();
    c.before_quit(folder.path());
    const QByteArray kept = apptest::file_bytes(folder.path());
    questions.clear();
    go_on = false;
    EXPECT_FALSE(app().quit(App::quit_from::program));
    // Standard error into a pipe: a file-size limit would cut a file.
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const int old_stderr = ::dup(2);
    ::dup2(pipe_fds[1], 2);
    EXPECT_TRUE(app().quit(App::quit_from::outside));
    ::dup2(old_stderr, 2);
    ::close(old_stderr);
    ::close(pipe_fds[1]);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    QByteArray line(4096, '\0');
    line.resize(std::max<ssize_t>(0, ::read(pipe_fds[0], line.data(), line.size())));
    ::close(pipe_fds[0]);
    const QString said = QString::fromLocal8Bit(line);
    ASSERT_EQ(questions.size(), 1u);
    for (const QString& text : {questions[0].text, said}) {
      EXPECT_TRUE(text.contains(folder.path() + "/Quennet_Data")) << text.toStdString();
      EXPECT_TRUE(text.contains(c.left)) << text.toStdString();
      EXPECT_FALSE(text.contains("last successful quit")) << text.toStdString();
    }
    EXPECT_EQ(apptest::file_bytes(folder.path()), kept);
    EXPECT_EQ(QFileInfo(folder.path() + "/Quennet_Data").isFile(), c.file_after);
    if (c.file_after) {
      EXPECT_EQ(kept[5], 6) << "the checkpoint's settings";
    }
    app_teardown();
  }
  ::sigaction(SIGXFSZ, &old_xfsz, nullptr);
  platform::set_data_folder(dir.path());
}

// A save request of the session manager that cannot write: where the manager
// lets the program interact, the warning of a Quit stands in a window, and its
// Cancel cancels the log-out (the program runs on as it was); its other choice
// lets the session end. Where the manager lets nobody interact, one line on
// standard error, and the manager hears that the save failed. The session's
// end that follows tells nothing a second time where it fails to save the
// same settings, though a window activated again solves its layer afresh
// meanwhile; settings the user changed since are told in one line. It ends
// with status 1 either way.
TEST_F(app_state, a_save_request_that_cannot_write_is_told_once) {
  const QString path = dir.path() + "/Quennet_Data";
  enum class then { nothing, activated, edited };
  const struct {
    const char* what;
    bool interact;
    bool go_on;  // the user's answer, where asked
    then before_end;
  } cases[] = {
      {"interaction allowed, Cancel", true, false, then::nothing},
      {"interaction allowed, Continue Without Saving", true, true, then::nothing},
      {"Continue Without Saving, the Film window activated again", true, true, then::activated},
      {"Continue Without Saving, then w typed", true, true, then::edited},
      {"no interaction", false, false, then::nothing},
      {"no interaction, the Film window activated again", false, false, then::activated},
      {"no interaction, then w typed", false, false, then::edited},
  };
  const auto failing_bytes = [] {
    App::write_failure f;
    EXPECT_FALSE(app().write(&f));
    return f.settings;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    show_window(&film());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&film()));
    Prefs().get_value(0, "6");
    int asked = 0;
    const auto may_ask = [&] { return ++asked, c.interact; };
    EXPECT_TRUE(app().save_for_session(may_ask));
    EXPECT_EQ(asked, 0) << "nobody is asked to interact while the save succeeds";
    ASSERT_TRUE(QFile::remove(path) && QDir().mkdir(path));
    questions.clear();
    go_on = c.go_on;
    const std::vector<std::uint8_t> told = failing_bytes();
    testing::internal::CaptureStderr();
    const bool session_goes_on = app().save_for_session(may_ask);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(app().quitting);
    EXPECT_TRUE(film().isVisible());
    EXPECT_EQ(session_goes_on, c.interact && c.go_on) << "false: the session manager hears of the failure";
    if (c.interact) {
      ASSERT_EQ(questions.size(), 1u);
      EXPECT_TRUE(questions[0].text.contains(path)) << questions[0].text.toStdString();
      EXPECT_TRUE(questions[0].text.contains("A folder stands in the file's place")) << questions[0].text.toStdString();
      EXPECT_TRUE(said.empty()) << said;
    } else {
      EXPECT_TRUE(questions.empty());
      EXPECT_NE(said.find(path.toStdString()), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    if (c.interact && !c.go_on) {
      ASSERT_TRUE(QDir().rmdir(path));  // the user mends it; the next log-out saves
      EXPECT_TRUE(app().save_for_session(may_ask));
      EXPECT_EQ(bytes()[5], 6);
      continue;
    }
    if (c.before_end == then::activated) {
      // As when the warning closes: the window solves its layer afresh.
      QEvent activate(QEvent::WindowActivate);
      QCoreApplication::sendEvent(&film(), &activate);
      EXPECT_NE(failing_bytes(), told) << "the fresh solve moves the composition in its last digits";
    }
    if (c.before_end == then::edited) {
      EditQuant* w = film().fs->value_edit(0);
      guitest::click(w);
      w->selectAll();
      QTest::keyClicks(w, "0.4");
      QTest::keyClick(w, Qt::Key_Return);
      ASSERT_NE(failing_bytes(), told);
    }
    // The end of the session follows.
    testing::internal::CaptureStderr();
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(app().quitting);
    EXPECT_EQ(questions.size(), c.interact ? 1u : 0u) << "no second window";
    if (c.before_end == then::edited) {
      EXPECT_NE(said.find(path.toStdString()), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    } else {
      EXPECT_TRUE(said.empty()) << "no second line: " << said;
    }
    EXPECT_EQ(app().exit_status, 1);
    ASSERT_TRUE(QDir().rmdir(path));
  }
}

// The desktop's session manager: its save request writes the state as Quit
// would and the program runs on; the end of the session (Qt's quit, which
// asks every window to close) is the Quit command: it saves the windows as
// they are and ends, though each window would hide instead of closing.
TEST_F(app_state, the_session_managers_save_and_end_are_the_quit_command) {
  apptest::start();
  const QString path = dir.path() + "/Quennet_Data";
  Prefs().get_value(0, "6");
  EXPECT_TRUE(app().save_for_session({}));
  EXPECT_EQ(bytes()[5], 6);
  EXPECT_FALSE(app().quitting);
  EXPECT_TRUE(film().isVisible() && substrate().isVisible()) << "runs on as it was";

  Prefs().get_value(0, "7");
  QEvent quit(QEvent::Quit);
  QCoreApplication::sendEvent(qApp, &quit);
  EXPECT_TRUE(app().quitting);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(app().exit_status, 0);
  const QByteArray b = bytes();
  EXPECT_EQ(b[5], 7);
  EXPECT_TRUE(block_at(b, film_end).visible);
  EXPECT_TRUE(block_at(b, substrate_end).visible);
}
