/*
 * Finds the shortest series of swipes to a wanted ending by breadth-first search over copies of
 * the board. Each node remembers its parent and the swipe that led to it, so the solution is read
 * back from the ending to the root. Boards are told apart by their key, and the search is bounded
 * by the swipe limit and the state cap. solve repeats this for each start and keeps the hardest
 * one.
 */
#include "explore/LevelSolver.h"

#include <cmath>
#include <deque>
#include <unordered_map>

namespace tovrel {

LevelSolver::解 LevelSolver::solveFrom(const LevelFile& file, size_t start, int maxSwipes, const 接受& accept,
                                       bool 求败) {
    解 result;
    result.起点 = static_cast<int>(start);
    LevelBoard first(file);
    first.放置主角(start);

    struct Node {
        LevelBoard board;
        int parent;
        int d;
        int depth;
        int cells;
    };
    std::vector<Node> nodes;
    nodes.push_back({first, -1, 0, 0, 0});
    std::unordered_map<std::string, int> seen{{first.key(), 0}};
    std::deque<int> open{0};
    while (!open.empty()) {
        int at = open.front();
        open.pop_front();
        if (nodes[static_cast<size_t>(at)].depth >= maxSwipes) continue;
        for (int d = 左; d <= 下; ++d) {
            // Each direction plays on its own copy, so the stored board stays as the starting
            // point for the other three.
            LevelBoard board = nodes[static_cast<size_t>(at)].board;
            std::vector<LevelBoard::一步> steps;
            if (!board.滑到底(d, &steps)) continue;
            LevelBoard::结果 outcome = LevelBoard::结果::无;
            int cells = 0;
            for (const auto& s : steps) {
                // A step that stops on the cell where the hero ends up is not counted as a cell
                // slid.
                if (!s.停下 || !(s.到达 == board.主角)) ++cells;
                if (s.结局 != LevelBoard::结果::无) outcome = s.结局;
            }
            // The outcome searched for ends the search; the other ends only this line of play.
            auto wanted = 求败 ? LevelBoard::结果::失败 : LevelBoard::结果::成功;
            auto unwanted = 求败 ? LevelBoard::结果::成功 : LevelBoard::结果::失败;
            if (outcome == unwanted) continue;
            // An ending that does not count is still an ending: nothing is played after it.
            if (outcome == wanted && accept && !accept(board)) continue;
            std::string key = board.key();
            if (outcome == LevelBoard::结果::无 && seen.count(key)) continue;
            // This reference is dead once push_back reallocates the vector; its fields are read
            // while the new node is being built, and it must not be used after that.
            const Node& from = nodes[static_cast<size_t>(at)];
            nodes.push_back({std::move(board), at, d, from.depth + 1, from.cells + cells});
            int id = static_cast<int>(nodes.size()) - 1;
            if (outcome == wanted) {
                result.可赢 = true;
                result.最少步数 = nodes.back().depth;
                result.格数 = nodes.back().cells;
                // Rounded up to whole seconds: 4 swipes over 15 cells take 2.4 + 1.5 = 3.9, so 4.
                result.用时秒 = static_cast<int>(
                    std::ceil(result.最少步数 * kSecondsPerSwipe + result.格数 / kCellsPerSecond));
                for (int n = id; nodes[static_cast<size_t>(n)].parent >= 0;
                     n = nodes[static_cast<size_t>(n)].parent)
                    result.方向.insert(result.方向.begin(), nodes[static_cast<size_t>(n)].d);
                return result;
            }
            seen.emplace(std::move(key), id);
            open.push_back(id);
            if (nodes.size() > kStateCap) {
                result.完整 = false;
                return result;
            }
        }
    }
    return result;
}

LevelSolver::解 LevelSolver::solve(const LevelFile& file, int maxSwipes, const 接受& accept) {
    LevelBoard board(file);
    // A level without a start still gets one search, so the loop returns a real result.
    size_t starts = std::max<size_t>(board.起点.size(), 1);
    解 worst;
    for (size_t s = 0; s < starts; ++s) {
        解 r = solveFrom(file, s, maxSwipes, accept);
        // One start that cannot be won decides the whole level, since the level may pick it. On
        // equal swipe counts the earlier start is kept.
        if (!r.可赢) return r;
        if (s == 0 || r.最少步数 > worst.最少步数) worst = r;
    }
    return worst;
}

} // namespace tovrel
