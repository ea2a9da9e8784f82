/*
 * Computes a grid from the number of children, the fixed cell size and either a set column count
 * or the width at hand. Sizes reports what the grid needs, widths without regard to the space and
 * heights from the width passed as crossSize. Arrange then settles columns and rows for the real
 * rect, aligns the block of cells as a whole and places each child by its index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/LayoutReader.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Rounds up: 7 children in 3 columns need 3 rows.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

// A row of n cells has n - 1 gaps, so one spacing is added before dividing: 320 wide with no
// padding, cells of 100 and spacing 10 gives 330 / 110 = 3.
int GridLayoutGroup::CellsFitting(int axis, float size) const {
    // The small extra keeps an exact fit from losing a cell to rounding.
    const float cells =
        std::floor((size - PaddingAlong(axis) + spacing[axis] + 0.001f) / (cellSize[axis] + spacing[axis]));
    return std::max(1, static_cast<int>(cells));
}

int GridLayoutGroup::Columns(float width, int count) const {
    const int columns = constraintCount > 0 ? constraintCount : CellsFitting(0, width);
    // Never more columns than children, so a single short row is aligned by the width it really
    // uses.
    return std::clamp(columns, 1, std::max(count, 1));
}

float GridLayoutGroup::Span(int axis, int cells) const {
    return PaddingAlong(axis) + (cellSize[axis] + spacing[axis]) * static_cast<float>(cells) - spacing[axis];
}

LayoutSizes GridLayoutGroup::Sizes(int axis, float crossSize) const {
    const int count = static_cast<int>(LayoutChildren().size());
    if (axis == 0) {
        const int minColumns = constraintCount > 0 ? constraintCount : 1;
        // Aims at a roughly square grid: 7 children prefer 3 columns.
        const int preferredColumns = constraintCount > 0
                                         ? constraintCount
                                         : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        return {Span(0, minColumns), Span(0, preferredColumns), -1.0f};
    }
    const int rows = CeilDiv(count, constraintCount > 0 ? constraintCount : CellsFitting(0, crossSize));
    // The width has already fixed the rows, so the minimum and preferred heights are the same.
    const float height = Span(1, rows);
    return {height, height, -1.0f};
}

void GridLayoutGroup::Arrange(glm::vec2 size) {
    const auto children = LayoutChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    const int columns = Columns(size.x, count);
    const int rows = CeilDiv(count, columns);
    const glm::vec2 start{StartOffset(0, Span(0, columns) - PaddingAlong(0), size.x),
                          StartOffset(1, Span(1, rows) - PaddingAlong(1), size.y)};
    // Relies on the order of Corner: odd values are the right corners, 2 and 3 the lower ones.
    // With 5 children in 3 columns from the lower right, child 0 goes to column 2, row 1, and
    // child 4 to column 1, row 0.
    const int corner = static_cast<int>(startCorner);
    for (int i = 0; i < count; ++i) {
        int column = i % columns;
        int row = i / columns;
        if (corner % 2 == 1) column = columns - 1 - column;
        if (corner / 2 == 1) row = rows - 1 - row;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(column),
                          cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(row),
                          cellSize.y);
    }
}

void GridLayoutGroup::Read(LayoutReader& reader) {
    ReadGroupFields(reader);
    reader.Read("cellSize", cellSize);
    reader.Read("spacing", spacing);
    reader.Read("constraintCount", constraintCount);
    std::string cornerName;
    reader.Read("startCorner", cornerName);
    // Without a name the corner stays as it was, as it does after the error for an unknown one.
    if (cornerName.empty()) return;
    if (cornerName == "upper-left")
        startCorner = Corner::UpperLeft;
    else if (cornerName == "upper-right")
        startCorner = Corner::UpperRight;
    else if (cornerName == "lower-left")
        startCorner = Corner::LowerLeft;
    else if (cornerName == "lower-right")
        startCorner = Corner::LowerRight;
    else
        reader.Error("startCorner: no such corner \"" + cornerName + "\"");
}

}  // namespace engine
