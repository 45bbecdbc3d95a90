#pragma once
// Helpers of the application tests: a private data folder per test, the
// program's start-up as main runs it, and a "restart" that drops every
// window and the application object and starts again.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/platform.h"
#include "panels/film_window.h"

namespace apptest {

inline void start() {
  app().start_up();
}

inline QByteArray file_bytes(const QString& folder) {
  QFile f(folder + "/Quennet_Data");
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

inline void put_file(const QString& folder, const QByteArray& bytes) {
  QFile f(folder + "/Quennet_Data");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Every test gets an empty data folder, a recording URL opener and warning
// window, and an 800 x 600 main screen, and ends with every window gone.
class app_fixture : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::vector<QUrl> opened;
  bool browser = true;  // whether a browser can be started for an address
  // For each address opened, what an opener that ends with an error calls.
  std::vector<std::function<void()>> opener_failed;
  struct warning {
    QWidget* window;  // the window it stands in front of
    QString text;
  };
  std::vector<warning> warnings;  // every warning shown, none of them blocking
  std::vector<warning> questions;  // every warning that offered a choice
  bool go_on = false;              // the user's answer to each: false is "Cancel"

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    platform::set_data_folder(dir.path());
    platform::set_url_opener([this](const QUrl& u, std::function<void()> failed) {
      opened.push_back(u);
      opener_failed.push_back(std::move(failed));
      return browser;
    });
    platform::set_warning([this](QWidget* w, const QString& text) { warnings.push_back({w, text}); });
    platform::set_choice([this](QWidget* w, const QString& text, const QString&) {
      questions.push_back({w, text});
      return go_on;
    });
    platform::set_main_screen_size(QSize(800, 600));
  }
  void TearDown() override {
    app_teardown();
    platform::set_warning({});
    platform::set_choice({});
    platform::set_url_opener({});
    platform::set_main_screen_size(QSize());
    platform::set_data_folder(QString());
  }
  void restart() {
    app_teardown();
    start();
  }
  QByteArray bytes() const { return file_bytes(dir.path()); }
};

}  // namespace apptest
