#pragma once
// What every window test shares: a click in the middle of a widget, and a
// fixture that gives each test an empty data folder and a recording URL
// opener and warning window (tests never open a browser or a blocking
// window), and ends it with every window gone.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/platform.h"

namespace guitest {

inline void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton) {
  QTest::mouseClick(w, b, {}, QPoint(w->width() / 2, w->height() / 2));
}

class seams_fixture : public ::testing::Test {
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

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    platform::set_data_folder(dir.path());
    platform::set_url_opener([this](const QUrl& u, std::function<void()> failed) {
      opened.push_back(u);
      opener_failed.push_back(std::move(failed));
      return browser;
    });
    platform::set_warning([this](QWidget* w, const QString& text) { warnings.push_back({w, text}); });
  }
  void TearDown() override {
    app_teardown();
    platform::set_warning({});
    platform::set_url_opener({});
    platform::set_data_folder(QString());
  }
  // The state file as it is on disk; empty when there is none.
  QByteArray file_bytes() const {
    QFile f(dir.path() + "/Quennet_Data");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }
};

}  // namespace guitest
