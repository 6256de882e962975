// One puzzle level as its file describes it: the grid size, the rules type and a code per cell.
// Level files are outside data, so parsing checks everything the board later relies on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel {

class LevelFile {
public:
    // The size keys share the key space with the cell indices, so no level can hold more cells.
    static constexpr int kMaxCells = 1001;

    int 宽 = 0;
    int 高 = 0;
    int type = 0;
    // Row-major from the top left; 0 is plain ground (an absent key).
    std::vector<int> cells;

    // nullopt for anything the board could not be built from, with the reason in *error.
    static std::optional<LevelFile> parse(std::string_view text, std::string* error = nullptr);
    // The file as the editor writes it: sizes and type first, then the non-plain cells in index order.
    std::string write() const;

    int code(int column, int row) const { return cells[static_cast<size_t>(row * 宽 + column)]; }
};

} // namespace tovrel
