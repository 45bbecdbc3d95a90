// Main of every GUI test program: offscreen platform, a private
// application-data folder, one QApplication for all tests of the program.

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never touch the real user's folders.
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  setenv("XDG_DATA_HOME", qPrintable(home.path() + "/data"), 1);
  setenv("XDG_CONFIG_HOME", qPrintable(home.path() + "/config"), 1);
  setenv("XDG_CACHE_HOME", qPrintable(home.path() + "/cache"), 1);
  setenv("XDG_RUNTIME_DIR", qPrintable(home.path() + "/runtime"), 1);
  QApplication qapp(argc, argv);
  return RUN_ALL_TESTS();
}
