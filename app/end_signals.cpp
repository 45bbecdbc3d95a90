#include "app/end_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "app/App.h"

namespace end_signals {
namespace {

// Both ends stay open for the life of the process: a signal may come at any
// moment, even during teardown, and must never write into a reused descriptor.
int request_pipe[2] = {-1, -1};

extern "C" void on_end_signal(int) {
  const int saved = errno;
  const char byte = 1;
  // Non-blocking: when the pipe is full, a request is already waiting.
  [[maybe_unused]] const ssize_t n = ::write(request_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void install() {
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
  // An ignored SIGCHLD (left so by some launchers) would have the kernel
  // discard the page opener's end, and with it the failure to tell. A
  // handler set since (Qt's, for its own processes) is left alone.
  struct sigaction child{};
  if (::sigaction(SIGCHLD, nullptr, &child) == 0 && !(child.sa_flags & SA_SIGINFO) && child.sa_handler == SIG_IGN) {
    child = {};
    child.sa_handler = SIG_DFL;
    sigemptyset(&child.sa_mask);
    ::sigaction(SIGCHLD, &child, nullptr);
  }

  // Without the pipe, the signals keep their default action.
  if (request_pipe[0] < 0 && ::pipe2(request_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction old{};
    if (::sigaction(sig, nullptr, &old) != 0) continue;
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
    struct sigaction request{};
    request.sa_handler = on_end_signal;
    sigemptyset(&request.sa_mask);
    request.sa_flags = SA_RESTART;  // a write under way when the signal comes goes on
    ::sigaction(sig, &request, nullptr);
  }
}

void listen() {
  if (request_pipe[0] < 0) return;
  // Level-triggered: requests already in the pipe are seen at the event
  // loop's first turn.
  auto* notifier = new QSocketNotifier(request_pipe[0], QSocketNotifier::Read, &app());
  QObject::connect(notifier, &QSocketNotifier::activated, &app(), [] {
    char bytes[64];
    while (::read(request_pipe[0], bytes, sizeof bytes) > 0) {
    }
    app().quit(App::quit_from::outside);
  });
}

}  // namespace end_signals
