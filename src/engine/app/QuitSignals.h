// SIGTERM, SIGINT and SIGHUP as a request to quit: a logout, Ctrl-C or `kill` leaves through the
// same path as closing the window, so the game saves. A second one ends the process at once.
#pragma once

namespace engine {

// Takes the three signals over from SDL and the system; call before the application starts.
void installQuitSignals();
// The signal that asked to quit, 0 while none has.
int quitSignal();

} // namespace engine
