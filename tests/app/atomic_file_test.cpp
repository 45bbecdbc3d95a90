// The one file writer and symbolic links: a link to a regular file is
// followed and that file replaced; a link to anything else is itself replaced
// and what it points at stays as it was; a failure leaves both as they were.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "app/atomic_file.h"
#include "../file_test_util.h"

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

using filetest::contents;
using filetest::entries;
using filetest::put;

bool link_to(const QString& target, const QString& link) {
  return ::symlink(native(target).constData(), native(link).constData()) == 0;
}

// What stands at a path, without following a link: enough to tell that a node
// was neither replaced nor changed.
struct node {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  dev_t rdev = 0;
  QByteArray points_to;  // a link's text
  bool operator==(const node&) const = default;
};
node node_at(const QString& path) {
  node n;
  struct stat st{};
  if (::lstat(native(path).constData(), &st) != 0) return n;
  n = {true, st.st_dev, st.st_ino, st.st_mode, st.st_rdev, {}};
  if (S_ISLNK(st.st_mode)) {
    char buf[4096];
    const ssize_t len = ::readlink(native(path).constData(), buf, sizeof buf);
    if (len > 0) n.points_to = QByteArray(buf, len);
  }
  return n;
}

bool write_whole(const QString& path, const QByteArray& bytes) {
  atomic_file f(path);
  return f.open() && f.write(bytes.constData(), bytes.size()) && f.commit();
}

// A folder for the link and one for what it points at.
struct folders {
  QTemporaryDir dir;
  QString place = dir.filePath("place"), targets = dir.filePath("targets"), out = place + "/out";
  folders() {
    QDir().mkdir(place);
    QDir().mkdir(targets);
  }
};

}  // namespace

TEST(AtomicFileLinks, a_link_to_a_regular_file_is_followed_and_the_file_replaced) {
  // A chain of relative links, as a user who keeps the file elsewhere has it.
  folders f;
  put(f.targets + "/real", QByteArray(5000, 'o'));  // longer than the new file
  ASSERT_TRUE(link_to("../targets/real", f.place + "/mid"));
  ASSERT_TRUE(link_to("mid", f.out));
  const node out_before = node_at(f.out), mid_before = node_at(f.place + "/mid");

  ASSERT_TRUE(write_whole(f.out, "new"));
  EXPECT_EQ(contents(f.targets + "/real"), "new");
  EXPECT_EQ(node_at(f.out), out_before) << "the link stays";
  EXPECT_EQ(node_at(f.place + "/mid"), mid_before);
  EXPECT_EQ(entries(f.place), (QStringList{"mid", "out"}));
  EXPECT_EQ(entries(f.targets), QStringList{"real"}) << "no temporary file left";
}

TEST(AtomicFileLinks, a_link_to_anything_else_is_itself_replaced_and_its_target_untouched) {
  const struct {
    const char* what;
    std::function<bool(const folders&)> make;  // makes targets/t (or not) and the link out -> targets/t
    bool may_be_refused = false;  // making a device node needs root (CAP_MKNOD)
  } cases[] = {
      // A device node of our own (the null device's numbers), never a system device.
      {"a device node",
       [](const folders& f) {
         return ::mknod(native(f.targets + "/t").constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 &&
                link_to(f.targets + "/t", f.out);
       },
       true},
      {"a named pipe",
       [](const folders& f) {
         return ::mkfifo(native(f.targets + "/t").constData(), 0600) == 0 && link_to(f.targets + "/t", f.out);
       }},
      {"a folder",
       [](const folders& f) { return QDir().mkdir(f.targets + "/t") && link_to(f.targets + "/t", f.out); }},
      {"nothing (a dangling link)", [](const folders& f) { return link_to(f.targets + "/t", f.out); }},
      {"a loop of links",
       [](const folders& f) { return link_to(f.out, f.targets + "/t") && link_to(f.targets + "/t", f.out); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folders f;
    errno = 0;
    const bool made = c.make(f);
    if (!made && c.may_be_refused && errno == EPERM) continue;
    ASSERT_TRUE(made);
    const node target_before = node_at(f.targets + "/t");
    const QStringList targets_before = entries(f.targets);

    ASSERT_TRUE(write_whole(f.out, "new"));
    EXPECT_TRUE(S_ISREG(node_at(f.out).mode)) << "the link was replaced by the file";
    EXPECT_EQ(contents(f.out), "new");
    EXPECT_EQ(node_at(f.targets + "/t"), target_before) << "what the link pointed at is as it was";
    EXPECT_EQ(entries(f.targets), targets_before) << "nothing created where the link pointed";
    EXPECT_EQ(entries(f.place), QStringList{"out"}) << "no temporary file left";
    if (QFileInfo(f.targets + "/t").isDir()) {
      EXPECT_TRUE(entries(f.targets + "/t").isEmpty());
    }
  }
}

TEST(AtomicFileLinks, a_failed_write_keeps_the_link_and_its_target) {
  const struct {
    const char* what;
    bool over_the_size_limit;  // else: written, but never committed
  } cases[] = {{"never committed", false}, {"a write over the file-size limit", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folders f;
    ASSERT_TRUE(::mkfifo(native(f.targets + "/pipe").constData(), 0600) == 0);
    ASSERT_TRUE(link_to(f.targets + "/pipe", f.out));
    const node link_before = node_at(f.out), pipe_before = node_at(f.targets + "/pipe");
    {
      atomic_file file(f.out);
      ASSERT_TRUE(file.open());
      if (c.over_the_size_limit) {
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 16 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_FALSE(file.write(std::string(64 * 1024, 'x')));
        EXPECT_FALSE(file.commit());
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, old_handler);
      } else {
        ASSERT_TRUE(file.write("new"));
      }
    }
    EXPECT_EQ(node_at(f.out), link_before);
    EXPECT_EQ(node_at(f.targets + "/pipe"), pipe_before);
    EXPECT_EQ(entries(f.place), QStringList{"out"}) << "no temporary file left";
  }
}
