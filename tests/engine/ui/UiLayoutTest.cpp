// The layout pass: anchors, pivots, stretching and local scale, then the
// layout groups and the content size fitter placing children inside it.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiLayout.h"

namespace {

using engine::UiRect;
using uitest::Rect;
using uitest::UiFixture;

using UiLayoutTest = UiFixture;

// Loads scenes from JSON and compares the screen rects that the layout pass gives their objects
// with values worked out by hand. Load writes the scene, loads it and runs one frame, so rects can
// be read straight after it; a later change to a field or to an object's active state needs
// another RunFrame first. Anchors and grids are table driven: a case supplies a piece of JSON that
// the test splices into a fixed scene, along with the result expected. Screen coordinates start at
// the lower left, so columns and rows that fill from the top have falling y values.
struct RectCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* rect;  // a RectTransform entry, inside a parent at (100, 200) size 400 x 300
    UiRect screen;     // at canvas scale 0.5
};

// UiFixture is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class RectMath : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectMath, PlacesTheRectFromAnchorsPivotPositionAndSize) {
    // Has to come before Load, whose frame does the layout for the screen size then set.
    host.SetScreenSize({540, 960});
    Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "Parent", "components": [)" +
         Rect(100, 200, 400, 300) + R"(], "children": [
                  {"name": "Child", "components": [)" +
         std::string(GetParam().rect) + R"(]}]}]}])");
    // Checked first, because the child's expected rect is derived from this one: (100, 200) and
    // 400 x 300 units, halved.
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Parent").ScreenRect(), (UiRect{{50, 100}, {250, 250}}));
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Parent/Child").ScreenRect(), GetParam().screen);
}

// The parent's pixels run from (50, 100) to (250, 250). For the top right corner, the pivot lands
// at (250 - 5, 250 - 10) = (245, 240), and 30 x 20 pixels extend left and down from it. With
// margins, the 400 x 300 span becomes 360 x 280 units, or 180 x 140 pixels, centred by the default
// pivot. Across the top, the width is the whole span and 50 units of height hang down from the
// edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectMath,
    ::testing::Values(
        // Defaults: centred 100 x 100.
        RectCase{"Centred", R"({"type": "RectTransform"})", {{125, 150}, {175, 200}}},
        RectCase{"TopRightCorner",
                 R"({"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                     "anchoredPosition": [-10, -20], "sizeDelta": [60, 40]})",
                 {{215, 220}, {245, 240}}},
        // Stretched: the size delta is what the rect adds to the anchors' span.
        RectCase{
            "StretchWithMargins",
            R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -20]})",
            {{60, 105}, {240, 245}}},
        RectCase{"StretchedAcrossTheTop",
                 R"({"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                     "sizeDelta": [0, 50]})",
                 {{50, 225}, {250, 250}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(UiLayoutTest, LocalScaleScalesTheRectAboutItsPivotAndEverythingBelowIt) {
    Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "Panel", "scale": [0.5, 0.5, 1], "components": [)" +
         Rect(100, 100, 400, 200) + R"(],
                "children": [{"name": "Corner", "components": [)" +
         Rect(0, 100, 200, 100) + R"(]},
                             {"name": "Fill"}]}]}])");
    // Pivot (0, 0): the panel shrinks towards its lower left corner.
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Panel").ScreenRect(), (UiRect{{100, 100}, {300, 200}}));
    // The parent's scale applies to the child's offset as well as its size: 100 units up become 50
    // pixels and 200 x 100 becomes 100 x 50.
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Panel/Corner").ScreenRect(),
              (UiRect{{100, 150}, {200, 200}}));
    // The child has no scale of its own; the half comes from the panel, on a canvas whose units
    // are one pixel here.
    EXPECT_FLOAT_EQ(Get<engine::RectTransform>("Canvas/Panel/Corner").PixelsPerUnit().x, 0.5f);
    // Without a rect transform an object stretches over its parent.
    EXPECT_EQ(engine::RectTransform::ScreenRectOf(Object("Canvas/Panel/Fill")),
              (UiRect{{100, 100}, {300, 200}}));
}

// A column 1000 high: header 200 fixed, list and banner share the rest by
// their flexible heights (1 and 0.25).
TEST_F(UiLayoutTest, AVerticalGroupSharesLeftoverHeightByFlexibleWeights) {
    // Five children, of which three are placed. Gone is inactive and must take neither its 500 nor
    // a spacing; Free opts out with ignoreLayout and keeps the rect written for it. No widths are
    // given, and the placed children still fill the inner width of 600 - 10 - 10 = 580.
    Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Column", "components": [)" +
         Rect(0, 0, 600, 1000) + R"(,
         {"type": "VerticalLayoutGroup", "padding": [10, 10, 20, 20], "spacing": 30,
          "childForceExpandHeight": false}],
       "children": [
         {"name": "Header", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 200}]},
         {"name": "List", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "flexibleHeight": 1}]},
         {"name": "Gone", "active": false, "components": [{"type": "RectTransform"},
                                                          {"type": "LayoutElement", "preferredHeight": 500}]},
         {"name": "Free", "components": [)" +
         Rect(5, 5, 50, 50) + R"(, {"type": "LayoutElement", "ignoreLayout": true}]},
         {"name": "Banner", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "flexibleHeight": 0.25}]}]}]}])");
    // Inner height 960 less 200 and two spacings leaves 700: 560 and 140.
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Column/Header").ScreenRect(),
              (UiRect{{10, 780}, {590, 980}}));
    // The weights add up to 1.25, so the list gets 700 x 1 / 1.25 = 560. It starts one spacing
    // below the header, at 780 - 30 = 750, and ends at 190.
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Column/List").ScreenRect(), (UiRect{{10, 190}, {590, 750}}));
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Column/Banner").ScreenRect(),
              (UiRect{{10, 20}, {590, 160}}));
    // Measured from the column's own corner, not from inside its padding.
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Column/Free").ScreenRect(), (UiRect{{5, 5}, {55, 55}}));

    // The app resizes the banner by its weight; the next pass follows.
    Get<engine::LayoutElement>("Canvas/Column/Banner").flexibleHeight = 0.4f;
    host.RunFrame();
    // The weights now add up to 1.4: 700 x 0.4 / 1.4 = 200 for the banner and 500 for the list.
    // The list shrinks although its own weight is unchanged.
    EXPECT_FLOAT_EQ(Get<engine::RectTransform>("Canvas/Column/Banner").ScreenRect().Size().y, 200.0f);
    EXPECT_FLOAT_EQ(Get<engine::RectTransform>("Canvas/Column/List").ScreenRect().Size().y, 500.0f);
}

// With control and expansion off on both axes, the group only moves its children: both are written
// at (0, 0) and keep their sizes. Heights are centred one by one in the row of 100, so A starts at
// (100 - 40) / 2 = 30 and B at (100 - 60) / 2 = 20.
TEST_F(UiLayoutTest, AHorizontalGroupWithoutControlKeepsSizesAndAlignsThemInTheRow) {
    Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Row", "components": [)" +
         Rect(0, 0, 500, 100) + R"(,
         {"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "middle-center",
          "childControlWidth": false, "childControlHeight": false,
          "childForceExpandWidth": false, "childForceExpandHeight": false}],
       "children": [{"name": "A", "components": [)" +
         Rect(0, 0, 100, 40) + R"(]},
                    {"name": "B", "components": [)" +
         Rect(0, 0, 150, 60) + R"(]}]}]}])");
    // 260 wide in 500: centred from x 120.
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Row/A").ScreenRect(), (UiRect{{120, 30}, {220, 70}}));
    // B follows A's right edge after one spacing: 220 + 10 = 230.
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Row/B").ScreenRect(), (UiRect{{230, 20}, {380, 80}}));
}

struct GridCase {
    const char* name;
    // Spliced into the group's JSON object after a comma and before its closing brace, so it must
    // be bare members with no comma at either end.
    const char* fields;
    std::vector<glm::vec2> lowerLefts;  // of the five cells, in child order
};

class GridWrap : public UiFixture, public ::testing::WithParamInterface<GridCase> {};

// Cells 100 x 50 with spacing 10 in a 350 x 400 rect, padding 5 all round.
TEST_P(GridWrap, PlacesFixedCellsRowByRow) {
    // The comma goes before each cell but the first, which keeps the array valid JSON. Five cells
    // leave the last row incomplete for two columns as well as for three.
    std::string cells;
    for (int i = 0; i < 5; ++i)
        cells += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) +
                 R"(", "components": [{"type": "RectTransform"}]})";
    Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Grid", "components": [)" +
         Rect(0, 0, 350, 400) + R"(,
         {"type": "GridLayoutGroup", "padding": [5, 5, 5, 5], "cellSize": [100, 50], "spacing": [10, 10], )" +
         GetParam().fields + R"(}], "children": [)" + cells + "]}]}]");
    for (int i = 0; i < 5; ++i) {
        const auto& rect = Get<engine::RectTransform>("Canvas/Grid/C" + std::to_string(i)).ScreenRect();
        // The index ties the cell's name to its place in lowerLefts, so a case must list five
        // corners.
        EXPECT_EQ(rect.min, GetParam().lowerLefts[i]) << "cell " << i;
        // The cells are written without a size; it comes from cellSize.
        EXPECT_EQ(rect.Size(), glm::vec2(100, 50)) << "cell " << i;
    }
}

// The first row's lower edge is 400 - 5 - 50 = 345 and each further row is 50 + 10 = 60 lower:
// 285, then 225. Columns start at 5 and step by 110. Starting from the upper right mirrors the
// order within the two columns but leaves the columns at the left of the rect, so the first cell
// is at 115 and not against the right edge.
INSTANTIATE_TEST_SUITE_P(Cases, GridWrap,
                         ::testing::Values(
                             // (350 - 10 + 10) / 110: three columns fit.
                             GridCase{"AsManyAsFit",
                                      R"("constraintCount": 0)",
                                      {{5, 345}, {115, 345}, {225, 345}, {5, 285}, {115, 285}}},
                             GridCase{"TwoColumns",
                                      R"("constraintCount": 2)",
                                      {{5, 345}, {115, 345}, {5, 285}, {115, 285}, {5, 225}}},
                             GridCase{"FromTheUpperRight",
                                      R"("constraintCount": 2, "startCorner": "upper-right")",
                                      {{115, 345}, {5, 345}, {115, 285}, {5, 285}, {115, 225}}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A scroll list's content: anchored across the top of its view, as high as
// its rows need.
TEST_F(UiLayoutTest, AContentSizeFitterGrowsTheContentWithItsChildren) {
    // The group does not control heights, so each row's 80 is taken from its own size delta. The
    // width of 0 is replaced by the group, which stretches rows to 400.
    const std::string row = R"({"type": "RectTransform", "sizeDelta": [0, 80]})";
    Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "View", "components": [)" +
         Rect(0, 0, 400, 300) + R"(], "children": [
        {"name": "Content", "components": [
           {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
           {"type": "VerticalLayoutGroup", "padding": [0, 0, 10, 10], "spacing": 5, "childControlHeight": false,
            "childForceExpandHeight": false},
           {"type": "ContentSizeFitter", "verticalFit": "preferred"}],
         "children": [{"name": "R0", "components": [)" +
         row + R"(]}, {"name": "R1", "components": [)" + row + R"(]}, {"name": "R2", "components": [)" + row +
         R"(]}, {"name": "R3", "components": [)" + row + R"(]}]}]}]}])");
    // 10 + 4 x 80 + 3 x 5 + 10 = 355, from the view's top down.
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/View/Content").ScreenRect(), (UiRect{{0, -55}, {400, 300}}));
    // The last row ends 10 above the content's lower edge: -55 + 10 = -45. Counted from the top,
    // it starts at 300 - 10 - 3 x 85 = 35.
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/View/Content/R3").ScreenRect(),
              (UiRect{{0, -45}, {400, 35}}));

    // An inactive row gives back its height and one spacing: 355 - 80 - 5 = 270.
    Object("Canvas/View/Content/R3").SetActive(false);
    // The fitter works during the frame's layout pass, so the old height would still be read
    // without this.
    host.RunFrame();
    EXPECT_FLOAT_EQ(Get<engine::RectTransform>("Canvas/View/Content").ScreenRect().Size().y, 270.0f);
}

}  // namespace
