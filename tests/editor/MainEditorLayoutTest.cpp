// Where the editor puts everything, at the default, smallest and largest window sizes and at the
// awkward ones.
#include "editor/MainEditorLayout.h"

#include <gtest/gtest.h>

using vantrel::layoutMainEditor;
using Rect = juce::Rectangle<int>;

namespace
{
// Expected rectangles for one window size; from the header, only buttonA is checked here.
struct SizeCase
{
    int width, height;
    Rect eqGraph, mainSection, utilitySection, presetBrowser, instancePanel, buttonA;
};

class MainEditorLayoutAtSize : public testing::TestWithParam<SizeCase>
{
};

TEST_P (MainEditorLayoutAtSize, placesTheGraphSectionsAndOverlays)
{
    const auto& c = GetParam();
    const auto layout = layoutMainEditor (c.width, c.height);
    EXPECT_EQ (layout.eqGraph, c.eqGraph);
    EXPECT_EQ (layout.mainSection, c.mainSection);
    EXPECT_EQ (layout.utilitySection, c.utilitySection);
    EXPECT_EQ (layout.presetBrowser, c.presetBrowser);
    EXPECT_EQ (layout.instancePanel, c.instancePanel);
    EXPECT_EQ (layout.header.buttonA, c.buttonA);
    // The utility section always ends 10 px above the bottom.
    EXPECT_EQ (layout.utilitySection.getBottom(), c.height - 10);
}

// In all three rows, the browser is 600 x 380 at y 46 and ends 71 px short of the right edge. The
// graph and sections start at x 14 and are 28 px narrower than the window, and buttonA starts 530
// px from the right edge.
INSTANTIATE_TEST_SUITE_P (
    WindowSizes, MainEditorLayoutAtSize,
    testing::Values (
        SizeCase { 940, 600, { 14, 54, 912, 209 }, { 14, 273, 912, 171 }, { 14, 452, 912, 138 }, { 269, 46, 600, 380 }, { 8, 46, 924, 546 }, { 410, 8, 24, 28 } },
        SizeCase { 760, 520, { 14, 54, 732, 164 }, { 14, 228, 732, 141 }, { 14, 377, 732, 133 }, { 89, 46, 600, 380 }, { 8, 46, 744, 466 }, { 230, 8, 24, 28 } },
        // The graph stops growing at 330 px.
        SizeCase { 1800, 1150, { 14, 54, 1772, 330 }, { 14, 394, 1772, 455 }, { 14, 857, 1772, 283 }, { 1129, 46, 600, 380 }, { 8, 46, 1784, 1096 }, { 1270, 8, 24, 28 } }));

// Reading from the right: the menu ends at 930, 10 px in. Instances, bypass, save and next each
// end 6 px before the item to their right. Prev, name and next touch. Prev starts 10 px after B,
// and B 4 px after A.
TEST (MainEditorLayout, headerButtonsSitRightToLeftWithTheirGapsAt940)
{
    const auto h = layoutMainEditor (940, 600).header;
    EXPECT_EQ (h.buttonA, Rect (410, 8, 24, 28));
    EXPECT_EQ (h.buttonB, Rect (438, 8, 24, 28));
    EXPECT_EQ (h.prevPreset, Rect (472, 8, 22, 28));
    EXPECT_EQ (h.presetName, Rect (494, 8, 150, 28));
    EXPECT_EQ (h.nextPreset, Rect (644, 8, 22, 28));
    EXPECT_EQ (h.save, Rect (672, 8, 52, 28));
    EXPECT_EQ (h.bypass, Rect (730, 8, 70, 28));
    EXPECT_EQ (h.instances, Rect (806, 8, 88, 28));
    EXPECT_EQ (h.menu, Rect (900, 8, 30, 28));
}

// y = 273 + 8 + 14 = 295 and height = 171 - 16 - 14 = 141; x and width lose 8 px on each side.
TEST (MainEditorLayout, sectionGridAreasLeaveTheMarginAndTitle)
{
    const auto layout = layoutMainEditor (940, 600);
    EXPECT_EQ (vantrel::sectionGridArea (layout.mainSection), Rect (22, 295, 896, 141));
    EXPECT_EQ (vantrel::sectionGridArea (layout.utilitySection), Rect (22, 474, 896, 108));
}

// Cells from the column shares by hand: free width = area - 10 px per gap, shared by fraction.
TEST (MainEditorLayout, sectionCellsShareTheRowByTheirFractionsWithinAPixel)
{
    struct Expected
    {
        std::vector<int> columns;
        Rect area;
        std::vector<std::pair<double, double>> xAndWidth;
    };
    // The five main columns leave four 10 px gaps, so 896 - 40 = 856 px is shared 10:10:15:10:10.
    // The six utility columns leave five gaps, so 846 px is shared 10:18:18:10:10:18. Each x is
    // the previous x plus its width plus 10.
    const Expected cases[] = {
        // 856 px over 55 parts: 15.5636 px a part.
        { vantrel::mainSectionColumns, { 22, 295, 896, 141 },
          { { 22.0, 155.64 }, { 187.64, 155.64 }, { 353.27, 233.45 }, { 596.73, 155.64 }, { 762.36, 155.64 } } },
        // 846 px over 84 parts: 10.0714 px a part.
        { vantrel::utilitySectionColumns, { 22, 474, 896, 108 },
          { { 22.0, 100.71 }, { 132.71, 181.29 }, { 324.0, 181.29 }, { 515.29, 100.71 }, { 626.0, 100.71 }, { 736.71, 181.29 } } },
    };
    for (const auto& c : cases)
    {
        const auto cells = vantrel::sectionGridCells (c.columns, c.area);
        ASSERT_EQ (cells.size(), c.xAndWidth.size());
        for (size_t i = 0; i < cells.size(); ++i)
        {
            EXPECT_NEAR (cells[i].getX(), c.xAndWidth[i].first, 1.0) << "cell " << i;
            EXPECT_NEAR (cells[i].getWidth(), c.xAndWidth[i].second, 1.0) << "cell " << i;
            EXPECT_EQ (cells[i].getY(), c.area.getY());
            EXPECT_EQ (cells[i].getHeight(), c.area.getHeight());
        }
        // The last cell must end at the area's right edge, so rounding cannot drift across the
        // row.
        EXPECT_NEAR (cells.back().getRight(), c.area.getRight(), 1.0);
    }
}

TEST (MainEditorLayout, theBrowserKeepsEightPixelsFromBothEdgesFrom616PixelsUp)
{
    // Every width from 616 up to the 1800 limit is tried, at a single height.
    for (int width = 616; width <= 1800; ++width)
    {
        const auto browser = layoutMainEditor (width, 600).presetBrowser;
        ASSERT_GE (browser.getX(), 8) << width;
        ASSERT_LE (browser.getRight(), width - 8) << width;
    }
}

// Below the limits (a host that ignores them) nothing goes negative and header controls never
// overlap or leave the row.
TEST (MainEditorLayout, tinyWindowsGiveEmptyRectanglesNotNegativeOnes)
{
    // The sizes cluster at edges, such as 615 just under 616, or 63 and 64 in height. Empty header
    // rectangles may sit anywhere. Non-empty ones must stay 10 px from both sides and follow each
    // other left to right without overlap.
    for (int width : { 0, 1, 15, 20, 21, 64, 300, 615 })
        for (int height : { 0, 1, 16, 43, 44, 63, 64, 200 })
        {
            const auto l = layoutMainEditor (width, height);
            const auto& h = l.header;
            const Rect header[] = { h.buttonA, h.buttonB, h.prevPreset, h.presetName, h.nextPreset, h.save, h.bypass, h.instances, h.menu };
            for (const auto& r : header)
            {
                ASSERT_GE (r.getWidth(), 0);
                ASSERT_GE (r.getHeight(), 0);
                if (! r.isEmpty())
                {
                    ASSERT_GE (r.getX(), 10) << width << "x" << height;
                    ASSERT_LE (r.getRight(), width - 10) << width << "x" << height;
                }
            }
            // Starts at 0 and skips empty rectangles, so an empty control between two others
            // imposes nothing on the order.
            int previousRight = 0;
            for (const auto& r : header)
                if (! r.isEmpty())
                {
                    ASSERT_GE (r.getX(), previousRight) << width << "x" << height;
                    previousRight = r.getRight();
                }
            for (const auto& r : { l.eqGraph, l.mainSection, l.utilitySection, l.presetBrowser, l.instancePanel })
            {
                ASSERT_GE (r.getWidth(), 0) << width << "x" << height;
                ASSERT_GE (r.getHeight(), 0) << width << "x" << height;
            }
            // The bottom margin is checked only from 64 px tall.
            if (height >= 64)
                EXPECT_EQ (l.utilitySection.getBottom(), height - 10);
        }
}
} // namespace
