// The soak monkey: the real `tovrel` driven headless by random fingers in segments on one data folder
// and restarted between them — at the script's end, by SIGTERM, or (kill mode) by SIGKILL at a random
// moment. After every restart the roster, the bank, the counters and the save must agree and the game
// must come back as it was saved. It reports frames per second and resident memory, and fails when
// the memory of one run keeps growing.
#include "scenario/Agreement.h"
#include "scenario/Child.h"
#include "scenario/Fingers.h"

#include "engine/core/Calendar.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace scenario;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kClock = "2026-12-22T12:00:00";
constexpr const char* kUsage =
    "usage: tovrel_soak --exe TOVREL [--work DIR] [--seed N] [--segments N] [--frames N]\n"
    "                   [--kills N] [--kill-frames N] [--cats N] [--max-growth PERCENT] "
    "[--known-bank-first]\n"
    "  soak: SEGMENTS runs of FRAMES frames each, some ended by SIGTERM; fails when a run's resident\n"
    "        memory in its last third passes its earlier peak (with 4 runs or more: when the later half of\n"
    "        the runs peaks above the earlier half) by more than PERCENT (default 15)\n"
    "  kill: KILLS runs of up to KILL-FRAMES frames each, SIGKILLed at a random moment\n"
    "  --known-bank-first  report, without failing, saves whose bank is ahead of their roster\n";

struct Options {
    std::string exe;
    fs::path work;
    uint32_t seed = 1;
    int segments = 4;
    int frames = 3000;
    int kills = 0;
    int killFrames = 600;
    double maxGrowth = 15;
    bool knownBankFirst = false;
    int cats = 0; // at the start: 30 for a soak, 10 for kills (the store then has room)
};

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--known-bank-first") {
            o.knownBankFirst = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        std::string v = argv[++i];
        try {
            if (a == "--exe")
                o.exe = v;
            else if (a == "--work")
                o.work = v;
            else if (a == "--seed")
                o.seed = static_cast<uint32_t>(std::stoul(v));
            else if (a == "--segments")
                o.segments = std::stoi(v);
            else if (a == "--frames")
                o.frames = std::stoi(v);
            else if (a == "--kills")
                o.kills = std::stoi(v);
            else if (a == "--kill-frames")
                o.killFrames = std::stoi(v);
            else if (a == "--cats")
                o.cats = std::stoi(v);
            else if (a == "--max-growth")
                o.maxGrowth = std::stod(v);
            else
                return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (o.exe.empty() || o.segments < 1 || o.frames < 60 || o.kills < 0 || o.killFrames < 60)
        return std::nullopt;
    if (o.cats == 0) o.cats = o.kills ? 10 : 30;
    if (o.cats < tovrel::kKinds || o.cats > 30) return std::nullopt;
    if (o.work.empty()) o.work = fs::temp_directory_path() / ("tovrel-soak-" + std::to_string(::getpid()));
    return o;
}

nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = engine::json::parse(ss.str());
    return doc ? *doc : nlohmann::json();
}

// Cats of every kind, half of them one star short of full, and a rich bank.
tovrel::SaveRecord startingGame(int cats) {
    tovrel::SaveRecord r;
    auto now = engine::DateTime::parse(kClock);
    r.isOnePlay = 0;
    r.ziyuan = 50'000'000;
    r.gameTime = static_cast<int>(now->wholeDays());
    r.outline = static_cast<int>(now->wholeMinutes());
    r.停止移动 = 1;
    for (int k = 0; k < tovrel::kKinds; ++k) {
        int n = cats / tovrel::kKinds + (k < cats % tovrel::kKinds);
        r.counts[k] = {0, n, 0};
        for (int i = 0; i < n; ++i)
            r.exp[k].push_back({k + 1 - i % 2, 30});
    }
    return r;
}

// Frames a script plays, the frame after its last command included.
int framesOf(const std::string& script) {
    std::istringstream in(script);
    int frames = 1;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string cmd;
        w >> cmd;
        std::vector<int> n{std::istream_iterator<int>(w), {}};
        if (cmd == "wait" && n.size() == 1) frames += n[0];
        if (cmd == "tap") frames += 1;
        if ((cmd == "hold" || cmd == "swipe") && !n.empty()) frames += n.back();
    }
    return frames;
}

// The same fingers with a dump after every frame ("fNNNNNN.json" in dir), so that a killed run
// leaves every state it was in; also the frames at which it went to the background.
struct EveryFrame {
    std::string script;
    std::vector<int> pauses;
};
EveryFrame withEveryFrameDumped(const std::string& script, const fs::path& dir) {
    std::istringstream in(script);
    std::ostringstream out;
    EveryFrame ef;
    int frame = 0;
    auto step = [&] {
        char name[32];
        std::snprintf(name, sizeof name, "f%06d.json", frame++);
        out << "dump " << (dir / name).string() << "\nwait 1\n";
    };
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string cmd;
        w >> cmd;
        std::vector<int> n{std::istream_iterator<int>(w), {}};
        if (cmd == "wait") {
            for (int i = 0; i < n[0]; ++i)
                step();
        } else if (cmd == "tap" || cmd == "hold") {
            out << "down " << n[0] << " " << n[1] << "\n";
            for (int i = 0; i < (cmd == "tap" ? 1 : n[2]); ++i)
                step();
            out << "up " << n[0] << " " << n[1] << "\n";
        } else if (cmd == "swipe") {
            out << "down " << n[0] << " " << n[1] << "\n";
            for (int i = 1; i <= n[4]; ++i) {
                step();
                out << "move " << n[0] + (n[2] - n[0]) * i / n[4] << " " << n[1] + (n[3] - n[1]) * i / n[4]
                    << "\n";
            }
            out << "up " << n[2] << " " << n[3] << "\n";
        } else {
            if (cmd == "pause") ef.pauses.push_back(frame);
            out << line << "\n";
        }
    }
    ef.script = out.str();
    return ef;
}

struct Sample {
    double seconds;
    long kib;
};

// Whether memory keeps growing. Within one run: its last third's peak against the peak before it. A
// run's start is its warm-up and how high play goes depends on what the fingers did (the cats bought),
// so over several runs the later half's peak is judged against the earlier half's instead.
struct Growth {
    long firstPeak = 0, lastPeak = 0;
    bool measured = false;
    double percent() const { return firstPeak ? 100.0 * (lastPeak - firstPeak) / firstPeak : 0; }
};
Growth growthOf(const std::vector<Sample>& s) {
    Growth g;
    if (s.size() < 6) return g;
    size_t last = s.size() - s.size() / 3;
    for (size_t i = 0; i < last; ++i)
        g.firstPeak = std::max(g.firstPeak, s[i].kib);
    for (size_t i = last; i < s.size(); ++i)
        g.lastPeak = std::max(g.lastPeak, s[i].kib);
    g.measured = true;
    return g;
}

// From this many runs on, growth is judged between the earlier and the later half of the runs.
constexpr int kRunsToCompare = 4;

double mib(long kib) {
    return kib / 1024.0;
}

class Monkey {
public:
    explicit Monkey(Options o) : o_(std::move(o)), rng_(o_.seed) {}

    int run() {
        fs::remove_all(o_.work);
        fs::create_directories(data());
        std::string err;
        if (!tovrel::SaveFile::write(engine::DataFolder(data()), "MaoXinxi",
                                     engine::json::writeCompact(startingGame(o_.cats).toJson()), &err)) {
            std::cerr << "tovrel_soak: " << err << "\n";
            return 2;
        }
        saved_ = persistentOf(startingGame(o_.cats));
        o_.kills ? kills() : soak();
        std::printf("%d failure(s)", static_cast<int>(failures_.size()));
        if (known_) std::printf(", %d save(s) with the bank ahead of the roster (known)", known_);
        std::printf("\n");
        for (const auto& f : failures_)
            std::printf("FAIL %s\n", f.c_str());
        if (failures_.empty()) fs::remove_all(o_.work);
        return failures_.empty() ? 0 : 1;
    }

private:
    fs::path data() const { return o_.work / "data"; }
    void fail(const std::string& where, const Faults& faults) {
        for (const auto& f : faults)
            failures_.push_back(where + ": " + f);
    }
    std::vector<std::string> args(uint32_t seed, const fs::path& script, const fs::path& dump) const {
        std::vector<std::string> a = {o_.exe,     "--headless",   "--seed",     std::to_string(seed),
                                      "--clock",  kClock,         "--data-dir", data().string(),
                                      "--script", script.string()};
        if (!dump.empty()) a.insert(a.end(), {"--dump-state", dump.string()});
        return a;
    }
    // What a restart must show: itself in agreement, and what was saved before it.
    void checkRestart(const std::string& where, const nlohmann::json& dump) {
        fail(where, disagreements(dump));
        fail(where, differences(saved_, persistentOf(dump), "the save", "the game restarted on it"));
    }
    SaveOnDisk checkSave(const std::string& where) {
        SaveOnDisk s = readSave(data());
        fail(where, s.faults);
        return s;
    }

    void soak() {
        std::vector<Sample> starts;
        std::vector<Sample> peaks;
        long firstKib = 0, lastKib = 0;
        uint64_t allFrames = 0;
        double allSeconds = 0;
        for (int seg = 0; seg < o_.segments; ++seg) {
            std::string where = "segment " + std::to_string(seg);
            fs::path dir = o_.work / ("segment" + std::to_string(seg)); // script paths take no spaces
            fs::create_directories(dir);
            fs::path start = dir / "start.json", end = dir / "end.json", mark = dir / "mark.json";
            std::string fingers = randomFingers(o_.seed * 1000 + seg, o_.frames);
            // One run in three is ended by SIGTERM soon after a random frame.
            int termAt = std::uniform_int_distribution<int>(0, 2)(rng_) == 0
                             ? std::uniform_int_distribution<int>(60, o_.frames)(rng_)
                             : 0;
            std::string script =
                "dump " + start.string() + "\n" + (termAt ? markAt(fingers, termAt, mark) : fingers);
            std::ofstream(dir / "script.txt") << script;

            std::string err;
            auto child = Child::start(args(o_.seed + seg, dir / "script.txt", end), dir / "run.log", &err);
            if (!child) return fail(where, {err});
            auto t0 = Clock::now();
            std::vector<Sample> samples;
            bool termed = false;
            while (!child->poll()) {
                // Sampled from the first frame on: the start-up is not play.
                if (auto kib = fs::exists(start) ? child->residentKiB() : std::nullopt)
                    samples.push_back({std::chrono::duration<double>(Clock::now() - t0).count(), *kib});
                if (termAt && !termed && fs::exists(mark)) termed = child->signal(SIGTERM);
                std::this_thread::sleep_for(200ms);
            }
            double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            int status = *child->poll();
            if (Child::describe(status) != "exited with 0")
                fail(where,
                     {"the game " + Child::describe(status) + " (see " + (dir / "run.log").string() + ")"});
            int frames = termAt ? termAt : framesOf(script);
            allFrames += frames;
            allSeconds += seconds;

            checkRestart(where + " start", readJson(start));
            nlohmann::json last = readJson(end);
            fail(where + " end", disagreements(last));
            SaveOnDisk saved = checkSave(where + " end");
            fail(where + " end",
                 differences(persistentOf(last), persistentOf(saved.record), "the last dump", "the save"));
            saved_ = persistentOf(saved.record);

            Growth g = growthOf(samples);
            long peak = 0;
            for (const auto& x : samples)
                peak = std::max(peak, x.kib);
            peaks.push_back({0, peak});
            if (!samples.empty()) {
                if (!firstKib) firstKib = samples.front().kib;
                lastKib = samples.back().kib;
                long startPeak = 0;
                for (size_t i = 0; i < std::max<size_t>(1, samples.size() / 3); ++i)
                    startPeak = std::max(startPeak, samples[i].kib);
                starts.push_back({0, startPeak});
            }
            std::printf("%s: %d frames in %.1f s (%.0f frames/s)%s; resident %.0f → %.0f MiB, peak %.0f",
                        where.c_str(), frames, seconds, frames / seconds, termAt ? ", ended by SIGTERM" : "",
                        samples.empty() ? 0.0 : mib(samples.front().kib),
                        samples.empty() ? 0.0 : mib(samples.back().kib), mib(peak));
            if (g.measured) std::printf(", last third's peak %+.1f %% on the peak before it", g.percent());
            std::printf("\n");
            if (o_.segments < kRunsToCompare && g.measured && g.percent() > o_.maxGrowth)
                fail(where, {"resident memory kept growing: " + std::to_string(mib(g.firstPeak)) + " → " +
                             std::to_string(mib(g.lastPeak)) + " MiB"});
            std::fflush(stdout);
            if (failures_.empty()) fs::remove_all(dir);
        }
        if (o_.segments >= kRunsToCompare) {
            long early = 0, late = 0;
            for (size_t i = 0; i < peaks.size(); ++i)
                (i < peaks.size() / 2 ? early : late) =
                    std::max(i < peaks.size() / 2 ? early : late, peaks[i].kib);
            double percent = early ? 100.0 * (late - early) / early : 0;
            std::printf("peak of the later runs %+.1f %% on the earlier runs' (%.0f → %.0f MiB)\n", percent,
                        mib(early), mib(late));
            if (percent > o_.maxGrowth)
                fail("across the runs", {"the peak memory kept growing: " + std::to_string(mib(early)) +
                                         " → " + std::to_string(mib(late)) + " MiB"});
        }
        // A save that grows makes every run start bigger.
        Growth across = growthOf(starts);
        if (across.measured && across.percent() > o_.maxGrowth)
            fail("across the runs",
                 {"the start-up memory kept growing: " + std::to_string(mib(across.firstPeak)) + " → " +
                  std::to_string(mib(across.lastPeak)) + " MiB"});
        std::printf(
            "soak: %llu frames in %.0f s (%.0f frames/s); resident %.0f MiB at the first start, %.0f MiB "
            "at the last end\n",
            static_cast<unsigned long long>(allFrames), allSeconds, allFrames / allSeconds, mib(firstKib),
            mib(lastKib));
    }

    // The fingers with a dump to mark after the command that reaches frame `at`.
    static std::string markAt(const std::string& fingers, int at, const fs::path& mark) {
        std::istringstream in(fingers);
        std::ostringstream out;
        std::string played;
        bool marked = false;
        for (std::string line; std::getline(in, line);) {
            out << line << "\n";
            played += line + "\n";
            if (!marked && framesOf(played) > at) {
                out << "dump " << mark.string() << "\n";
                marked = true;
            }
        }
        return out.str();
    }

    void kills() {
        int killed = 0, ended = 0;
        auto t0 = Clock::now();
        for (int round = 0; round < o_.kills; ++round) {
            std::string where = "kill " + std::to_string(round);
            fs::path dir = o_.work / "frames";
            fs::remove_all(dir);
            fs::create_directories(dir);
            EveryFrame ef = withEveryFrameDumped(randomFingers(o_.seed * 1000 + round, o_.killFrames), dir);
            std::ofstream(o_.work / "script.txt") << ef.script;
            std::string err;
            auto child =
                Child::start(args(o_.seed + round, o_.work / "script.txt", {}), o_.work / "run.log", &err);
            if (!child) return fail(where, {err});
            // Most kills land in play, some in the start-up.
            std::uniform_int_distribution<int> frame(0, o_.killFrames - 1), percent(0, 99), jitter(0, 15000);
            if (percent(rng_) < 10) {
                std::this_thread::sleep_for(std::chrono::microseconds(jitter(rng_) * 40));
            } else {
                char name[32];
                std::snprintf(name, sizeof name, "f%06d.json", frame(rng_));
                waitForFile(*child, dir / name, 300s);
                std::this_thread::sleep_for(std::chrono::microseconds(jitter(rng_)));
            }
            child->signal(SIGKILL);
            int status = *child->wait(60s);
            bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            wasKilled ? ++killed : ++ended;
            if (!wasKilled && Child::describe(status) != "exited with 0")
                fail(where, {"the game " + Child::describe(status)});

            // The states the run showed, in order; the first must be what it started on.
            std::vector<nlohmann::json> shown;
            for (int f = 0;; ++f) {
                char name[32];
                std::snprintf(name, sizeof name, "f%06d.json", f);
                if (!fs::exists(dir / name)) break;
                shown.push_back(readJson(dir / name));
            }
            if (!shown.empty()) checkRestart(where + " start", shown.front());
            for (size_t f = 0; f < shown.size(); f += 60)
                fail(where + " frame " + std::to_string(f), disagreements(shown[f]));
            SaveOnDisk saved = checkSave(where);
            // A save written in the frame the kill cut short (its dump comes after the draw) holds a
            // state no dump shows: it can only be checked against itself, which checkSave did.
            bool unseen =
                !shown.empty() && fs::exists(data() / "MaoXinxi") &&
                fs::last_write_time(data() / "MaoXinxi") > fs::last_write_time(lastDump(dir, shown.size()));
            unseen_ += unseen;
            if (saved.faults.empty() && !unseen) judge(where, persistentOf(saved.record), shown, ef.pauses);
            saved_ = persistentOf(saved.record);
        }
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        std::printf("kill test: %d SIGKILLs, %d runs ended before their kill, %d saves written after the "
                    "last dump (checked against themselves only), in %.0f s\n",
                    killed, ended, unseen_, seconds);
    }

    static fs::path lastDump(const fs::path& dir, size_t count) {
        char name[32];
        std::snprintf(name, sizeof name, "f%06zu.json", count - 1);
        return dir / name;
    }

    // A save after a kill must be a state the game was in, no older than the last save it finished
    // (a trip to the background writes one at once).
    void judge(const std::string& where, const nlohmann::json& save, const std::vector<nlohmann::json>& shown,
               const std::vector<int>& pauses) {
        int lastShown = static_cast<int>(shown.size()) - 1;
        int since = -1; // -1: the save the run started on still counts
        for (int p : pauses)
            if (p <= lastShown) since = p - 1;
        auto rosterOf = [](nlohmann::json p) {
            p["mZhi"].erase("ziyuan");
            return p;
        };
        bool rosterSeen = false, olderSeen = false;
        std::vector<nlohmann::json> candidates;
        if (since < 0) candidates.push_back(saved_);
        for (int f = 0; f <= lastShown; ++f) {
            nlohmann::json p = persistentOf(shown[f]);
            if (f >= since)
                candidates.push_back(std::move(p));
            else if (p == save)
                olderSeen = true;
        }
        for (const auto& c : candidates) {
            if (c == save) return;
            rosterSeen = rosterSeen || rosterOf(c) == rosterOf(save);
        }
        std::string what = "the save (" + save.dump() + ") ";
        if (olderSeen)
            fail(where, {what + "is older than the one written at the trip to the background at frame " +
                         std::to_string(since + 1)});
        else if (rosterSeen && o_.knownBankFirst)
            ++known_;
        else if (rosterSeen)
            fail(where,
                 {what + "has a roster the game showed with a bank it never showed: the bank was saved "
                         "before the roster"});
        else
            fail(where, {what + "is no state the game was in"});
    }

    Options o_;
    std::mt19937 rng_;
    nlohmann::json saved_; // what the data folder holds, as the next run should find it
    std::vector<std::string> failures_;
    int known_ = 0;
    int unseen_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    auto o = parse(argc, argv);
    if (!o) {
        std::cerr << kUsage;
        return 2;
    }
    return Monkey(*o).run();
}
