// A long headless run of the real game through the engine runtime (a new game, and a save with 30
// cats): the frames drawn only when asked for (ours) against every frame drawn, the old headless way
// (bare), two stages on the same seed and clock playing the same frames side by side. Reported: frames
// per second and the multiple of real time (game seconds per wall second) of each, "ratio" ours / bare
// in time, and "same_state" 1 when both stages end in the same state dump.
// The step alone (one frame of a fixed step and the frame's updates, not drawn) has no plain way to
// compare with in one run: its time is compared between builds.
#include "common/GameStage.h"
#include "common/SideBySide.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFramesPerIteration = 600;

void BM_HeadlessRun(benchmark::State& state) {
    const bool saved = state.range(0) != 0;
    const bench::CatsPerKind cats = saved ? bench::CatsPerKind{9, 7, 6, 5, 3} : bench::CatsPerKind{};
    bench::GameStage every(saved ? "run-every" : "new-every", cats);
    bench::GameStage asked(saved ? "run-asked" : "new-asked", cats);
    every.runtime.setDrawEveryFrame(true);
    auto run = [](bench::GameStage& s) {
        for (int i = 0; i < kFramesPerIteration; ++i)
            s.runtime.frame();
    };
    bench::timeBoth(
        state, [&] { run(every); }, [&] { run(asked); }, "s_per_600_frames", 1.0);
    for (const char* side : {"bare", "ours"}) {
        double seconds = state.counters[std::string(side) + "_s_per_600_frames"];
        state.counters[std::string(side) + "_fps"] = kFramesPerIteration / seconds;
        state.counters[std::string(side) + "_x_realtime"] = kFramesPerIteration / 60.0 / seconds;
    }
    state.counters["cats"] = asked.cats();
    state.counters["frames_drawn_ours"] = static_cast<double>(asked.runtime.framesDrawn());
    state.counters["same_state"] = every.runtime.dumpState() == asked.runtime.dumpState();
    state.SetLabel(saved ? "30 cats: drawn when asked vs every frame"
                         : "new game: drawn when asked vs every frame");
}
BENCHMARK(BM_HeadlessRun)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(3);

// One headless frame nobody looks at, after two seconds of play so every cat is out and walking;
// each repetition plays the same 6,000 frames from a fresh stage.
void BM_Step(benchmark::State& state) {
    const bool saved = state.range(0) != 0;
    bench::GameStage s(saved ? "step" : "step-new",
                       saved ? bench::CatsPerKind{9, 7, 6, 5, 3} : bench::CatsPerKind{});
    for (int i = 0; i < 120; ++i)
        s.runtime.frame();
    for (auto _ : state)
        s.runtime.frame();
    state.counters["cats"] = s.cats();
    state.SetLabel(saved ? "30 cats: one frame without drawing (compare builds)"
                         : "new game: one frame without drawing (compare builds)");
}
// A fixed count, so every build times the same frames of the same seeded play: with a time budget
// a faster build would play further and time different frames.
BENCHMARK(BM_Step)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return bench::runHeadless(argc, argv);
}
