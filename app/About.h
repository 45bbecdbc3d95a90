#pragma once
// The About window: the program's name and version, the copyright line and
// an "Info" button that opens the information page. A plain window, centred
// on the main screen when it is made; it keeps nothing in the state file.

#include <QWidget>

class QLabel;
class QPushButton;

class About_window : public QWidget {
  Q_OBJECT
 public:
  About_window();
  ~About_window() override;

  QLabel* NameVersion = nullptr;
  QLabel* Copyright = nullptr;
  QPushButton* info_button = nullptr;

  void info_button_Action();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Event_Open();
};

About_window& About();
