#include "engine/app/QuitSignals.h"

#include <SDL.h>
#include <atomic>
#include <csignal>

namespace engine {
namespace {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onQuitSignal(int sig) {
    // A game that does not stop on the first request must still be stoppable.
    if (received.exchange(sig) != 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
}

} // namespace

void installQuitSignals() {
    // SDL's own handlers only post a quit event, which a headless run never polls, and leave SIGHUP
    // to kill the process unsaved.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kQuitSignals)
        sigaction(sig, &sa, nullptr);
}

int quitSignal() {
    return received.load(std::memory_order_relaxed);
}

} // namespace engine
