// levelgen OUT_FOLDER [FOLDER/N...]: writes the seven levels of each rules type into
// OUT_FOLDER/<folder>/<n>.txt, or only the levels named.
// Each level is the best of many seeded random layouts: winnable with three stars, its fewest-swipe
// win as close as possible to the level's place on the ramp (the first levels teach in a swipe or
// two, the last ones ask for eight or more), and the type's own piece needed to win.
#include "LevelCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tovrel::LevelCheck;
using tovrel::LevelFile;

namespace {

struct Recipe {
    int type;
    const char* folder;
    int 宽[7];
    int 高[7];
    int 目标步数[7]; // fewest swipes to aim for
    int 障碍[7];     // obstacles
    int 件数[7];     // the type's own pieces (enemies, weapons, bubbles, food, portal pairs)
};

// clang-format off
const Recipe kRecipes[] = {
    {1, "1探索", {3, 4, 4, 5, 5, 5, 6}, {3, 4, 5, 5, 5, 6, 6}, {2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 3, 4, 5, 6}, {0}},
    {2, "2任务目标", {4, 5, 5, 6, 6, 7, 7}, {4, 5, 6, 6, 7, 8, 9}, {1, 2, 3, 4, 6, 7, 9}, {2, 4, 5, 7, 9, 11, 14}, {0}},
    {3, "3追逐", {4, 5, 5, 6, 6, 7, 7}, {5, 5, 6, 7, 7, 8, 9}, {2, 3, 3, 4, 5, 6, 7}, {2, 3, 4, 6, 7, 9, 11}, {1, 1, 2, 2, 3, 3, 4}},
    {4, "4正义的背刺", {4, 5, 5, 6, 6, 7, 7}, {4, 5, 6, 6, 7, 8, 9}, {2, 3, 4, 5, 6, 8, 9}, {1, 2, 3, 4, 6, 8, 10}, {1, 1, 2, 2, 3, 3, 4}},
    {5, "5不稳定的结构", {4, 5, 5, 6, 6, 7, 7}, {5, 5, 6, 7, 7, 8, 9}, {2, 3, 4, 5, 6, 7, 9}, {2, 3, 4, 5, 6, 8, 10}, {1, 2, 2, 3, 4, 5, 6}},
    {6, "6移动城堡", {4, 5, 5, 6, 6, 7, 7}, {5, 5, 6, 7, 7, 8, 9}, {2, 3, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 8, 10}, {1, 1, 1, 2, 2, 2, 3}},
    {8, "8资源争夺", {4, 5, 5, 6, 6, 7, 7}, {4, 5, 6, 6, 7, 8, 9}, {2, 3, 4, 5, 7, 9, 11}, {1, 2, 3, 5, 6, 8, 10}, {2, 3, 4, 5, 6, 7, 8}},
    {9, "9鬼打墙", {4, 5, 5, 6, 6, 7, 7}, {5, 5, 6, 7, 7, 8, 9}, {2, 2, 3, 4, 5, 7, 8}, {2, 3, 5, 6, 8, 10, 12}, {1, 1, 1, 2, 2, 2, 3}},
    {11, "11boss", {5, 5, 6, 6, 7, 7, 7}, {5, 6, 7, 7, 8, 9, 9}, {3, 4, 5, 6, 8, 10, 12}, {2, 3, 5, 6, 8, 10, 12}, {2, 2, 3, 3, 4, 5, 6}},
};
// clang-format on

// Obstacle codes by family, so a level looks like one place: rocks, water, bamboo, grass, flowers, trees.
const std::vector<int> kObstacles[] = {{6, 7, 8, 9},
                                       {10, 11},
                                       {12, 13, 14, 15, 16},
                                       {17, 18, 19, 20, 21},
                                       {22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
                                       {32, 33, 34, 35}};

struct Maker {
    std::mt19937 rng;
    LevelFile level;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // A free cell, or -1.
    int freeCell() {
        for (int tries = 0; tries < 200; ++tries) {
            int i = pick(static_cast<int>(level.cells.size()));
            if (level.cells[static_cast<size_t>(i)] == 0) return i;
        }
        return -1;
    }
    void place(int code) {
        int i = freeCell();
        if (i >= 0) level.cells[static_cast<size_t>(i)] = code;
    }
};

LevelFile make(const Recipe& r, int n, std::mt19937& rng) {
    Maker m{rng, {}};
    m.level.宽 = r.宽[n];
    m.level.高 = r.高[n];
    m.level.type = r.type;
    m.level.cells.assign(static_cast<size_t>(m.level.宽 * m.level.高), 0);
    const auto& family1 = kObstacles[m.pick(6)];
    const auto& family2 = kObstacles[m.pick(6)];
    for (int i = 0; i < r.障碍[n]; ++i) {
        const auto& f = i % 3 == 2 ? family2 : family1;
        m.place(f[static_cast<size_t>(m.pick(static_cast<int>(f.size())))]);
    }
    m.place(100);
    int pieces = r.件数[n];
    switch (r.type) {
    case 2:
        m.place(101);
        break;
    case 3:
    case 11:
        m.place(101);
        for (int i = 0; i < pieces; ++i)
            m.place(102);
        if (r.type == 11 && n >= 3) m.place(106);
        // The last chases bring the rival along, who must not be caught either.
        if (n >= 5) m.place(107);
        break;
    case 4:
        for (int i = 0; i < pieces; ++i)
            m.place(102);
        for (int i = 0; i < pieces; ++i)
            m.place(106);
        break;
    case 5:
        m.place(101);
        for (int i = 0; i < pieces; ++i)
            m.place(103);
        break;
    case 6:
        m.place(101);
        m.place(108);
        for (int i = 0; i < pieces; ++i)
            m.place(102);
        break;
    case 8:
        m.place(107);
        for (int i = 0; i < pieces; ++i)
            m.place(110);
        break;
    case 9: {
        m.place(101);
        static const int kPortals[] = {104, 105, 111, 112, 113};
        for (int i = 0; i < pieces; ++i) {
            m.place(kPortals[i]);
            m.place(kPortals[i]);
        }
        break;
    }
    default:
        break;
    }
    rng = m.rng;
    return m.level;
}

// The type's own pieces must matter: without them the level is lost or longer.
bool piecesMatter(const LevelFile& level, int fewest) {
    auto without = level;
    bool any = false;
    for (int& c : without.cells)
        if (c == 103 || c == 104 || c == 105 || (c >= 111 && c <= 113)) {
            c = 0;
            any = true;
        }
    if (!any) return true;
    auto check = LevelCheck::check(without);
    return !check.解.可赢 || check.解.最少步数 > fewest;
}

// Portals on one row never connect: a layout with such a pair is drawn again.
bool portalsOnDifferentRows(const LevelFile& level) {
    for (int code : {104, 105, 111, 112, 113}) {
        std::vector<int> rows;
        for (size_t i = 0; i < level.cells.size(); ++i)
            if (level.cells[i] == code) rows.push_back(static_cast<int>(i) / level.宽);
        if (rows.size() == 2 && rows[0] == rows[1]) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: levelgen OUT_FOLDER [FOLDER/N...]\n");
        return 2;
    }
    fs::path out = argv[1];
    std::vector<std::string> only(argv + 2, argv + argc);
    auto wanted = [&](const char* folder, int n) {
        return only.empty() || std::find(only.begin(), only.end(),
                                         std::string(folder) + "/" + std::to_string(n)) != only.end();
    };
    for (const auto& r : kRecipes) {
        std::mt19937 rng(static_cast<unsigned>(r.type * 7919));
        fs::create_directories(out / r.folder);
        for (int n = 0; n < 7; ++n) {
            if (!wanted(r.folder, n + 1)) continue;
            LevelFile best;
            int bestScore = 1 << 30;
            for (int attempt = 0; attempt < 1500 && bestScore > 0; ++attempt) {
                LevelFile level = make(r, n, rng);
                if (!portalsOnDifferentRows(level)) continue;
                auto check = LevelCheck::check(level);
                if (!check.问题.empty()) continue;
                int score = std::abs(check.解.最少步数 - r.目标步数[n]) * 4;
                if (score >= bestScore || !piecesMatter(level, check.解.最少步数)) continue;
                bestScore = score;
                best = level;
            }
            if (best.cells.empty()) {
                std::fprintf(stderr, "levelgen: no layout for %s/%d\n", r.folder, n + 1);
                return 1;
            }
            std::ofstream(out / r.folder / (std::to_string(n + 1) + ".txt")) << best.write() << "\n";
            std::printf("%s/%d\n", r.folder, n + 1);
            std::fflush(stdout);
        }
    }
    return 0;
}
