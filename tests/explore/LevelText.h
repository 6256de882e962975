// Levels drawn as rows of characters, so a test shows its board: '.' ground, '#' rock, 'H' hero start,
// 'G' goal, 'E' enemy, 'B' bubble, 'W' weapon, 'F' food, 'R' rival, 'C' castle, 'X' box, '1'/'2'
// portals of pairs 1 and 2, 'w' water, 'g' overlay ground tile, 'L' life pick-up.
#pragma once

#include "explore/LevelFile.h"

#include <map>
#include <string>
#include <vector>

inline tovrel::LevelFile levelFrom(int type, const std::vector<std::string>& rows) {
    static const std::map<char, int> codes = {
        {'.', 0},   {'#', 6},   {'H', 100}, {'G', 101}, {'E', 102}, {'B', 103}, {'W', 106}, {'F', 110},
        {'R', 107}, {'C', 108}, {'X', 109}, {'1', 104}, {'2', 105}, {'w', 10},  {'g', 2},   {'L', 114}};
    tovrel::LevelFile f;
    f.宽 = static_cast<int>(rows.at(0).size());
    f.高 = static_cast<int>(rows.size());
    f.type = type;
    for (const auto& row : rows)
        for (char c : row)
            f.cells.push_back(codes.at(c));
    return f;
}
