#pragma once
// Helpers of the application tests: the shared window-test fixture, the
// program's start-up as main runs it, and a "restart" that drops every
// window and the application object and starts again.

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/platform.h"
#include "panels/film_window.h"
#include "tests/gui_test_util.h"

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

// Every test gets the shared seams, a recording question window and an
// 800 x 600 main screen.
class app_fixture : public guitest::seams_fixture {
 protected:
  std::vector<warning> questions;  // every warning that offered a choice
  bool go_on = false;              // the user's answer to each: false is "Cancel"

  void SetUp() override {
    seams_fixture::SetUp();
    platform::set_choice([this](QWidget* w, const QString& text, const QString&) {
      questions.push_back({w, text});
      return go_on;
    });
    platform::set_main_screen_size(QSize(800, 600));
  }
  void TearDown() override {
    seams_fixture::TearDown();
    platform::set_choice({});
    platform::set_main_screen_size(QSize());
  }
  void restart() {
    app_teardown();
    start();
  }
  QByteArray bytes() const { return file_bytes(); }
};

}  // namespace apptest
