#include "app/About.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "app/App.h"
#include "app/cWindow.h"
#include "app/platform.h"

About_window& About() { return single_window<About_window>(); }

About_window::About_window()
    : QWidget(nullptr, window_frame_flags) {
  setWindowTitle("About Quennet");
  resize(200, 120);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);

  NameVersion = new QLabel("NameVersion", this);
  NameVersion->setGeometry(22, 21, 151, 22);
  NameVersion->setAlignment(Qt::AlignCenter);
  Copyright = new QLabel("Copyright", this);
  Copyright->setGeometry(0, 55, 200, 19);
  Copyright->setAlignment(Qt::AlignCenter);
  info_button = new QPushButton("Info", this);
  info_button->setGeometry(60, 86, 80, 20);
  info_button->setAutoDefault(false);
  info_button->setDefault(false);
  connect(info_button, &QPushButton::clicked, this, [this] { info_button_Action(); });
  // The window has no menu bar, so the shared actions are attached directly for shortcuts such as
  // Ctrl+Q.
  app().add_shortcuts(this);
  Event_Open();
}

About_window::~About_window() = default;

void About_window::Event_Open() {
  NameVersion->setText("Quennet (v203)");
  Copyright->setText(app().copyright);
  // Centred across, 20 pixels above the middle; truncated toward zero.
  const QSize s = platform::main_screen_size();
  // Relies on the earlier resize: 200 by 120 on a 1367 by 900 screen gives left 583, top 370.
  const int left = static_cast<int>(std::trunc((s.width() - static_cast<double>(width())) / 2));
  const int top = static_cast<int>(std::trunc((s.height() - static_cast<double>(height())) / 2 - 20));
  move(left, top);
}

void About_window::info_button_Action() { app().open_page("Quennet/index.htm", this); }

void About_window::closeEvent(QCloseEvent* e) { hide_instead_of_close(this, e); }
