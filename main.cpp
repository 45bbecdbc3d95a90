#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QWidget w;
  w.setWindowTitle("Film");
  w.show();
  return qapp.exec();
}
