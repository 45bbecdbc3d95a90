#pragma once
// The calls that the parameter windows (Data, Type) make into the Substrate,
// Film and Export windows when a change of the model is committed, each by
// its name, so that tests can watch their order. A window that does not
// exist (only while the program is torn down) is not made again.

#include <functional>

namespace layer_calls {

void substrate_solve();
void film_solve();
void export_solve();
void substrate_draw();
void film_draw();

// Tests watch the calls: the observer gets "substrate.solve", "film.solve",
// "export.solve", "substrate.draw" or "film.draw" just before each call.
// Empty: no observer.
void set_observer(std::function<void(const char* call)> observer);

}  // namespace layer_calls
