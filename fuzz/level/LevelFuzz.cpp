// Feeds a level file to the loader: arbitrary bytes when the first byte is even, otherwise its JSON
// members laid over a small valid level (the "valid JSON, wrong members" files). A file the loader
// accepts must give a board whose every slide, slide target and teleport stays inside the grid, for
// every piece that moves.
#include "explore/LevelBoard.h"
#include "explore/LevelFile.h"

#include "engine/io/Json.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using tovrel::LevelBoard;
using tovrel::LevelFile;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

std::string overValidLevel(const std::string& text) {
    auto doc = engine::json::parse(text);
    engine::json::Json level = {{"1001", 3}, {"1002", 3}, {"type", 1}, {"4", 100}, {"0", 6}, {"8", 104}};
    if (doc && doc->is_object())
        for (const auto& [key, value] : doc->items())
            level[key] = value;
    return level.dump();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) text = overValidLevel(text);
    std::string why;
    auto file = LevelFile::parse(text, &why);
    if (!file) {
        if (why.empty()) fault("refused without a reason");
        return 0;
    }
    if (file->宽 * file->高 > LevelFile::kMaxCells ||
        file->cells.size() != static_cast<size_t>(file->宽 * file->高))
        fault("accepted a grid of the wrong size");
    if (auto again = LevelFile::parse(file->write()); !again || again->cells != file->cells)
        fault("a written level does not read back the same");

    LevelBoard board(*file);
    for (int y = 0; y < board.高; ++y)
        for (int x = 0; x < board.宽; ++x)
            for (int d = 1; d <= 4; ++d)
                if (!board.inside(board.获取目标(d, {x, y}, "主角")))
                    fault("a slide target outside the grid");
    board.放置主角(data[0] % 3);
    for (size_t i = 0; i < size && i < 64; ++i) {
        board.滑到底(1 + data[i] % 4);
        if (!board.inside(board.主角)) fault("the hero left the grid");
        for (const auto& r : board.猫娘list)
            if (!board.inside(r.位置)) fault("the rival left the grid");
        for (const auto& e : board.敌人list)
            if (!board.inside(e.位置)) fault("an enemy left the grid");
        for (const auto& c : board.城堡list)
            if (!board.inside(c.位置)) fault("a castle left the grid");
    }
    return 0;
}
