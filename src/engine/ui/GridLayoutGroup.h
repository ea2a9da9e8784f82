// Places the children in cells of one size, row by row from a start corner:
// a fixed number of columns, or as many as fit the rect's width.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class LayoutReader;

class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };

    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    int constraintCount = 0;  // columns; 0: as many as fit
    Corner startCorner = Corner::UpperLeft;

    LayoutSizes Sizes(int axis, float crossSize) const override;
    void Arrange(glm::vec2 size) override;

    // Layout fields: "padding", "childAlignment", "cellSize", "spacing",
    // "constraintCount", "startCorner" ("upper-left", "upper-right",
    // "lower-left", "lower-right").
    void Read(LayoutReader& reader);

private:
    // Cells that fit along the axis in that much space (at least one).
    int CellsFitting(int axis, float size) const;
    int Columns(float width, int count) const;
    float Span(int axis, int cells) const;
};

}  // namespace engine
