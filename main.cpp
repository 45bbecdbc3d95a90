// The program: the application object, the Film window as the default
// window, the open event, the event loop, and an orderly teardown.
// A request to end from outside (SIGTERM, SIGHUP, SIGINT, the session
// manager's end of the session) is the Quit command.

#include <QApplication>

#include "app/App.h"
#include "app/end_signals.h"
#include "panels/film_window.h"

int main(int argc, char** argv) {
  end_signals::install();
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("Quennet");
  QApplication::setApplicationVersion("1.0.0");
  // Hiding the last window runs Quit (which saves); Qt must not end the
  // program on its own before that.
  QApplication::setQuitOnLastWindowClosed(false);

  // Once Quit has saved and closed the windows the loop ends, whatever
  // else is still on the screen.
  QObject::connect(&app(), &App::quit_requested, &qapp, [] { QCoreApplication::exit(app().exit_status); }, Qt::QueuedConnection);
  app().start_up();
  end_signals::listen();
  QApplication::exec();
  // Qt's own quit may have ended the loop first, with status 0.
  const int rc = app().exit_status;
  app_teardown();
  return rc;
}
