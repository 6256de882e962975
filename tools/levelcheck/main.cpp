// levelcheck FILE_OR_FOLDER...: a table of every level (fewest swipes, the star bands) and a non-zero
// exit when one cannot be won, or not with three stars. Folders are searched for "*.txt" level files.
#include "LevelCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What moves or acts in a level besides the hero, counted by kind.
std::string pieces(const tovrel::LevelFile& level) {
    // The order here is the order of the words in the table's pieces column; a cell code missing
    // from this list and from the portal test below is not reported.
    static const std::pair<int, const char*> kKinds[] = {{102, "enemy"},  {107, "rival"},  {108, "castle"},
                                                         {103, "bubble"}, {106, "weapon"}, {110, "food"},
                                                         {109, "box"},    {114, "life"}};
    std::string out;
    for (auto [code, name] : kKinds) {
        auto n = std::count(level.cells.begin(), level.cells.end(), code);
        // Kinds with no cells are left out, and the space goes in only between entries, so two 102
        // cells and one 110 give "2 enemy 1 food".
        if (n) out += (out.empty() ? "" : " ") + std::to_string(n) + " " + name;
    }
    // Portal codes are counted together as cells and halved for display, since a pair takes two
    // cells: four such cells print as "2 portal pairs".
    auto portals = std::count_if(level.cells.begin(), level.cells.end(),
                                 [](int v) { return v == 104 || v == 105 || (v >= 111 && v <= 113); });
    if (portals) out += (out.empty() ? "" : " ") + std::to_string(portals / 2) + " portal pairs";
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: levelcheck FILE_OR_FOLDER...\n");
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        fs::path p = argv[i];
        // With an error code the test returns false for a missing path instead of throwing, so the
        // path is kept as a file and gets its own "cannot open" row.
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (const auto& e : fs::recursive_directory_iterator(p, ec))
                if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
        } else {
            // A path named directly is taken whatever its extension; the ".txt" filter applies
            // only inside folders.
            files.push_back(p);
        }
    }
    // Folder by folder, files by number.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        if (a.parent_path() != b.parent_path()) return a.parent_path() < b.parent_path();
        // Comparing numbers puts 2.txt before 10.txt, which text order would reverse. A stem that
        // doesn't start with a number counts as 0.
        auto num = [](const fs::path& p) { return std::atoi(p.stem().string().c_str()); };
        return num(a) < num(b);
    });
    // Finding nothing is a failure, so a run over an empty folder can't pass as a good one.
    if (files.empty()) {
        std::fprintf(stderr, "levelcheck: no level files found\n");
        return 1;
    }
    int failures = 0;
    std::printf("| level | type | size | pieces | fewest swipes | cells slid | time | star bands | solution "
                "| caught by | rival wins or ties the race by | verdict |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& f : files) {
        std::string name = f.parent_path().filename().string() + "/" + f.stem().string();
        std::ifstream in(f, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        // A file that didn't open skips the parser, leaving the reason empty; the row below then
        // supplies its own.
        auto level = in ? tovrel::LevelFile::parse(text.str(), &why) : std::nullopt;
        if (!level) {
            std::printf("| %s | | | | | | | | | | | unreadable: %s |\n", name.c_str(),
                        in ? why.c_str() : "cannot open");
            ++failures;
            continue;
        }
        auto c = tovrel::LevelCheck::check(*level);
        // Indexed by the solver's direction numbers, 1 to 4; slot 0 only keeps the arrows lined up
        // with them.
        static const char* const kArrows[] = {"", "←", "→", "↑", "↓"};
        auto arrows = [](const std::vector<int>& ds) {
            std::string out;
            for (int d : ds)
                out += kArrows[d];
            return out;
        };
        std::string moves = arrows(c.解.方向);
        // Only type 8 fills the race column; other types leave it blank, so "never" always refers
        // to a real race.
        std::string race = level->type != 8 ? "" : c.猫娘可胜 ? arrows(c.猫娘胜) : "never";
        std::printf("| %s | %d | %dx%d | %s | %d | %d | %d s | %s | %s | %s | %s | %s |\n", name.c_str(),
                    level->type, level->宽, level->高, pieces(*level).c_str(), c.解.最少步数, c.解.格数,
                    c.解.用时秒, c.星级带.c_str(), moves.c_str(), arrows(c.被抓).c_str(), race.c_str(),
                    c.问题.empty() ? "ok" : c.问题.c_str());
        if (!c.问题.empty()) ++failures;
    }
    // The summary goes to stderr, which keeps a redirected table free of it.
    if (failures) std::fprintf(stderr, "levelcheck: %d of %zu levels fail\n", failures, files.size());
    return failures ? 1 : 0;
}
