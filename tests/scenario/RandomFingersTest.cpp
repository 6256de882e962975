// Random fingers on a rich game, and at the end the roster, the bank, the counters and the save must
// still agree with each other. Under the sanitizers this is also a crash hunt.
#include "Agreement.h"
#include "Fingers.h"
#include "ScenarioFixture.h"

namespace {

using namespace scenario;

void expectNone(const Faults& faults, const std::string& where) {
    for (const auto& f : faults)
        ADD_FAILURE() << where << ": " << f;
}

TEST_F(Run, RandomFingersLeaveTheRosterTheBankAndTheSaveInAgreement) {
    tovrel::SaveRecord r = gameInProgress(50'000'000);
    // A few cats of every kind, half of them one star short of full, one catgirl a kind.
    for (int k = 0; k < tovrel::kKinds; ++k) {
        int n = 5 - k;
        r.counts[k] = {1, n, 0};
        for (int i = 0; i < n; ++i)
            r.exp[k].push_back({k + 1 - i % 2, 30});
    }
    writeSave(r);
    nlohmann::json end = run(randomFingers(20261223, 3000), "fingers");

    expectNone(disagreements(end), "after the fingers");
    SaveOnDisk saved = readSave(dir / "data");
    expectNone(saved.faults, "the save");
    expectNone(differences(persistentOf(end), persistentOf(saved.record), "the dump", "the save"),
               "the save");

    // What the run saved loads back as the same roster.
    nlohmann::json again = run("wait 2\n", "reload");
    expectNone(disagreements(again), "after the reload");
    expectNone(differences(persistentOf(end), persistentOf(again), "the dump before", "the dump after"),
               "the reload");
}

} // namespace
