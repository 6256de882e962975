// Writes the nine game tables of assets/Config from the curves below, so that every number in
// them can be traced and re-made; --check reports any committed table that differs.
//   tablegen <Config folder>          write the tables
//   tablegen --check <Config folder>  exit 1 when a table is missing or differs
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Row = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Two significant figures, so that prices read like prices.
int nice(double x) {
    if (x < 100) return static_cast<int>(std::lround(x));
    double step = std::pow(10.0, std::floor(std::log10(x)) - 1);
    return static_cast<int>(std::lround(x / step) * step);
}

// One row per line: readable diffs, and a table of 5000 rows stays easy to look through.
std::string rows(const std::vector<Row>& rs) {
    std::string out = "{\n";
    for (size_t i = 0; i < rs.size(); ++i)
        out += "  \"" + std::to_string(i + 1) + "\": " + rs[i].dump() + (i + 1 < rs.size() ? ",\n" : "\n");
    return out + "}\n";
}

std::string array(const std::vector<Row>& rs) {
    std::string out = "[\n";
    for (size_t i = 0; i < rs.size(); ++i)
        out += "  " + rs[i].dump() + (i + 1 < rs.size() ? ",\n" : "\n");
    return out + "]\n";
}

// Yarn-ball match by match number: the target rises from 30 to 150 points; the share of the
// points beyond the target that is paid rises from 51 % to 151 %.
std::string bollAward() {
    std::vector<Row> rs;
    for (int r = 1; r <= 150; ++r) {
        double t = (r - 1) / 149.0;
        rs.push_back({{"win_size", static_cast<int>(std::lround(30 + 120 * std::pow(t, 1.3)))},
                      {"surpass", static_cast<int>(std::lround(50 + 100 * t))}});
    }
    return rows(rs);
}

// Store prices by how many cats of the kind exist: 15 % dearer per cat; the yellow-cat chance
// in 250 grows with the whole roster.
std::string consume() {
    std::vector<Row> rs;
    for (int r = 1; r <= 30; ++r) {
        double g = std::pow(1.15, r - 1);
        rs.push_back({{"baimao", nice(10 * g)},
                      {"heimao", nice(60 * g)},
                      {"lanmao", nice(400 * g)},
                      {"hongmao", nice(2500 * g)},
                      {"huangmao", 1 + r / 5}});
    }
    return rows(rs);
}

// Resources per growth point of the orange cat: one more per hundred points grown.
std::string jumao() {
    std::vector<Row> rs;
    for (int r = 1; r <= 5000; ++r)
        rs.push_back({{"jumao", 1 + r}});
    return rows(rs);
}

// Growth at which each orange-cat level begins. 52 rows: level 50, the top, spans rows 50–51.
std::string experience() {
    std::vector<Row> rs;
    for (int i = 1; i <= 52; ++i)
        rs.push_back({{"exp", static_cast<int>(std::lround(0.5 * std::pow(i, 1.75)))}});
    return rows(rs);
}

// Base price of one experience point of a small cat, by kind.
std::string level() {
    std::vector<Row> rs;
    for (int e : {1, 2, 3, 5, 8})
        rs.push_back({{"exp", e}});
    return rows(rs);
}

// Award codes: 10001 meat, 10002 fruit plate, 10003 cured meat. A task is done once the game's
// figure named by "rule" reaches "goal" (figures the game does not count yet never finish it), or,
// for "事件:<name>" with goal 1, when the game reports that event; its award pays "ziyuan" resources.
std::string tasks() {
    struct T {
        const char* name;
        const char* text;
        int award;
        const char* rule;
        int goal;
        int ziyuan;
    };
    const T ts[] = {
        {"初来乍到", "在商店里买下第一只小白猫。", 10001, "猫数量", 1, 500},
        {"饭来张口", "按住一只小猫喂它吃东西，让它升到1星。", 10001, "最高星级", 1, 500},
        {"大橘长肉", "喂大橘吃饭，让它长到2级。", 10001, "橘猫等级", 2, 800},
        {"出门探险", "派一只小猫去出征，等它带着收获回来。", 10001, "事件:出征归来", 1, 800},
        {"合二为一", "用两只满星的小白猫合成一只小灰猫。", 10002, "灰猫数量", 1, 2000},
        {"自动出征", "打开任意一块出征牌的自动出征。", 10001, "自动出征", 1, 800},
        {"毛线球高手", "完成一局毛线球比赛。", 10002, "事件:毛线球局数", 1, 3000},
        {"小小探索家", "通过一个探索关卡。", 10002, "探索关卡等级", 2, 3000},
        {"试试手气", "在抽奖里抽一次卡。", 10001, "事件:抽奖次数", 1, 1000},
        {"天蓝色的喵", "用三只满星的小灰猫合成一只小蓝猫。", 10002, "蓝猫数量", 1, 5000},
        {"热闹的猫窝", "同时养10只猫咪。", 10002, "猫数量", 10, 5000},
        {"领取包裹", "捡起一个离线时堆积的时限包裹。", 10001, "事件:领取包裹", 1, 800},
        {"红红火火", "用四只满星的小蓝猫合成一只小红猫。", 10003, "红猫数量", 1, 20000},
        {"猫娘降临", "让一只满星的猫咪进化成猫娘。", 10003, "猫娘数量", 1, 30000},
        {"大橘变身", "把大橘喂到满级，让它变成下一个形态。", 10003, "橘猫形态", 1, 50000},
    };
    std::vector<Row> rs;
    for (const T& t : ts)
        rs.push_back({{"name", t.name},
                      {"described", t.text},
                      {"award", t.award},
                      {"rule", t.rule},
                      {"goal", t.goal},
                      {"ziyuan", t.ziyuan}});
    return rows(rs);
}

// Exploration levels in play order: the first nine introduce one rules type each, easiest first,
// then the same round repeats; every ninth level is a boss.
const int kRound[] = {1, 2, 3, 5, 4, 9, 6, 8, 11};
constexpr int kLevels = 63;

std::string levelConfig() {
    std::vector<Row> rs;
    for (int l = 1; l <= kLevels; ++l)
        rs.push_back({{"leveltype", kRound[(l - 1) % 9]}});
    return rows(rs);
}

// Reward of each exploration level: 25 resources per level number.
std::string levelRewards() {
    std::vector<Row> rs;
    for (int l = 1; l <= kLevels; ++l)
        rs.push_back({{"award", l * 25}});
    return rows(rs);
}

// Reward-board prizes: per type a list ranked 1…n; higher ranks are tried first with their
// chance in per cent, rank 1 always wins as the fallback.
std::string ballRewards() {
    struct Prize {
        int award, pr;
    };
    const std::vector<std::vector<Prize>> lists = {
        {{50, 100}, {100, 60}, {200, 40}, {500, 20}, {1000, 8}, {5000, 2}}, // 资源
        {{1, 100}, {2, 30}, {3, 10}},                                       // 猫咪
        {{3, 100}, {4, 20}},                                                // 猫咪2
        {{1, 100}, {2, 25}, {5, 5}},                                        // 猫娘
        {{1, 100}, {2, 40}, {5, 10}},                                       // 核心
    };
    std::vector<Row> rs;
    for (size_t t = 0; t < lists.size(); ++t)
        for (size_t i = 0; i < lists[t].size(); ++i) {
            int type = static_cast<int>(t) + 1;
            rs.push_back({{"type", type},
                          {"award", lists[t][i].award},
                          {"imageid", type},
                          {"pr", lists[t][i].pr},
                          {"sid", static_cast<int>(i) + 1}});
        }
    return array(rs);
}

struct Table {
    const char* file;
    std::string (*make)();
};
const Table kTables[] = {
    {"boll_award.json", bollAward},  {"consume.json", consume},      {"jumao.json", jumao},
    {"experience.json", experience}, {"level.json", level},          {"任务.json", tasks},
    {"关卡奖励.json", levelRewards}, {"弹球奖励.json", ballRewards}, {"关卡配置.json", levelConfig},
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool check = !args.empty() && args[0] == "--check";
    if (check) args.erase(args.begin());
    if (args.size() != 1) {
        std::cerr << "usage: tablegen [--check] <Config folder>\n";
        return 2;
    }
    fs::path dir = args[0];
    int differing = 0;
    for (const Table& t : kTables) {
        fs::path p = dir / fs::u8path(t.file);
        std::string text = t.make();
        if (check) {
            if (!fs::exists(p) || slurp(p) != text) {
                std::cerr << p.string() << " differs from what tablegen makes; run tablegen " << dir.string()
                          << "\n";
                ++differing;
            }
            continue;
        }
        std::ofstream out(p, std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << "cannot write " << p.string() << "\n";
            return 1;
        }
    }
    return differing ? 1 : 0;
}
