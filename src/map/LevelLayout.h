#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/TileCodes.h"

namespace ostrelvale {

// The walls and doors of one level, built into the program as a character grid: '.' floor,
// '#' wall, '[' solo door, '\' network door, ']' quit door, 'e' leave. The level pictures are
// drawn from the same tables, so picture and walkability always agree.
class LevelLayout {
public:
    // rows: one string per row of cells, all of the same length.
    constexpr LevelLayout(const std::string_view* rows, int rowCount)
        : rowText_(rows),
          rows_(rowCount),
          columns_(rowCount > 0 ? static_cast<int>(rows[0].size()) : 0) {}

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    TileCode CodeAt(int row, int column) const;

    // Writes every non-floor cell at flat index Columns() * row + column. Cells whose index
    // falls at or beyond cellCount are skipped, so a picture smaller than its layout cannot
    // have the layout written past the end of its grid.
    void WriteInto(TileCode* grid, std::size_t cellCount) const;

    static TileCode CodeOfSymbol(char symbol);

private:
    const std::string_view* rowText_;
    int rows_;
    int columns_;
};

// The layouts of the two levels; Levels (map/Levels.h) says which level has which.
extern const LevelLayout StartLayout;
extern const LevelLayout HomeLayout;

}  // namespace ostrelvale
