#pragma once
// end_signals: what the program does with the signals that would otherwise
// end it and lose the session.
//
// - SIGXFSZ (a file-size limit was reached) is ignored: the write fails with
//   EFBIG and takes the failure path of every other failed write.
// - SIGCHLD, where the program was started with it ignored, gets its default
//   action back: the end of a child (the page opener) must be known.
// - SIGTERM (log-out, shut-down, kill), SIGHUP (the terminal closed) and
//   SIGINT (Ctrl+C in the terminal) ask the program to end: the Quit command
//   runs, from the event loop, so the state file is written as at Quit and the
//   program exits with 0 (with 1, and a line on standard error, where the
//   file could not be written). A signal that was ignored when the program
//   started stays ignored (nohup, or a background job of a script).
//
// The handler itself only writes a byte into a pipe (async-signal-safe); a
// socket notifier on the pipe's other end runs Quit. A request that comes
// during start-up waits in the pipe until the event loop runs; one that comes
// while quitting is dropped; one that comes while a dialog runs its own event
// loop (the save dialog) runs Quit there, which ends every loop.
//
//   int main(...) {
//     end_signals::install();   // first: before anything can be lost
//     QApplication qapp(...);
//     app().start_up();
//     end_signals::listen();     // once the windows are set up
//     return QApplication::exec();
//   }

namespace end_signals {

// Ignores SIGXFSZ, gives an ignored SIGCHLD its default and catches SIGTERM,
// SIGHUP and SIGINT. Safe to call again.
void install();

// Lets every request caught since install() run the Quit command of app()
// from the event loop (a notifier owned by the application object).
void listen();

}  // namespace end_signals
