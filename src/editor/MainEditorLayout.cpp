/*
 * Turns a window size into rectangles for every part of the main editor. The header row is packed
 * from its right end, and the preset browser and instance panel overlay everything below the
 * header. The height under the header is split from the top into the curve editor, a gap, the main
 * section, a gap and the utility section. Each piece is taken from what the pieces before it left,
 * so nothing overlaps or runs past the bottom. A section's controls then go into one row of a
 * juce::Grid with shares per column.
 */
#include "MainEditorLayout.h"

#include <cmath>

namespace vantrel
{
namespace
{
// Rounds to the nearest integer, halves to even.
int roundEven (float value)
{
    return static_cast<int> (std::nearbyint (value));
}

// Hands out widths from right to left. Each take gets the smaller of its wanted width and what is
// left, so a narrow window squeezes the leftmost buttons to zero width first. With width 800 the
// menu gets x 760 and width 30. The unnamed takes are gaps.
HeaderLayout layoutHeader (int width, int headerHeight)
{
    const int rowY = 8;
    const int rowHeight = std::max (0, headerHeight - 16);
    int right = width - 10;
    int left = std::max (0, width - 20);  // what is left of the row, taken from its right end

    const auto take = [&] (int wanted)
    {
        const int w = std::min (left, wanted);
        right -= w;
        left -= w;
        return juce::Rectangle<int> (right, rowY, w, rowHeight);
    };

    HeaderLayout h;
    h.menu = take (30);
    take (6);
    h.instances = take (88);
    take (6);
    h.bypass = take (70);
    take (6);
    h.save = take (52);
    take (6);
    h.nextPreset = take (22);
    h.presetName = take (150);
    h.prevPreset = take (22);
    take (10);
    h.buttonB = take (24);
    take (4);
    h.buttonA = take (24);
    return h;
}
} // namespace

MainEditorLayout layoutMainEditor (int width, int height)
{
    MainEditorLayout layout;
    const int hh = std::max (0, std::min (height, 44));
    layout.headerHeight = hh;
    layout.header = layoutHeader (width, hh);

    // The browser sits centred under the preset name as far as the window allows.
    const int bw = std::max (0, std::min (width - 16, 600));
    const int bh = std::max (0, std::min (height - 50, 380));
    const auto& name = layout.header.presetName;
    int bx = name.getX() + name.getWidth() / 2 - bw / 2;
    // A browser that would start left of 8 px starts at 8. Otherwise its right edge stays 8 px
    // inside the window, unless the window is narrower than the browser plus 16.
    bx = bx < 8 ? 8 : std::min (bx, std::max (8, width - bw - 8));
    layout.presetBrowser = { bx, 46, bw, bh };
    layout.instancePanel = { 8, 46, std::max (0, width - 16), std::max (0, height - 54) };

    // The graph and the first section grow a little faster than the window from 520 px up.
    const int cw = std::max (0, width - 28);
    int avail = std::max (0, height - hh - 20);
    const int y0 = hh + 10;
    // t goes from 0 at a height of 520 to 1 at 740 and stays there.
    const float t = juce::jlimit (0.0f, 1.0f, static_cast<float> (height - 520) / 220.0f);

    // At height 740, avail is 676 and eqH is round(0.44 × 676) = 297. If avail is under 155, the
    // graph takes all of it and the sections get zero height.
    const int eqH = std::min (avail, juce::jlimit (155, 330, roundEven ((0.36f + 0.08f * t) * static_cast<float> (avail))));
    layout.eqGraph = { 14, y0, cw, eqH };
    avail -= eqH;
    const int gap1 = std::min (avail, 10);
    avail -= gap1;
    // Continuing at 740: 379 − 10 leaves 369, mainH is round(0.61 × 369) = 225, and the utility
    // section gets 144 − 8 = 136.
    const int mainH = std::min (avail, roundEven ((0.5f + 0.11f * t) * static_cast<float> (avail)));
    layout.mainSection = { 14, y0 + eqH + gap1, cw, mainH };
    avail -= mainH;
    const int gap2 = std::min (avail, 8);
    layout.utilitySection = { 14, layout.mainSection.getBottom() + gap2, cw, avail - gap2 };
    return layout;
}

juce::Rectangle<int> sectionGridArea (juce::Rectangle<int> section)
{
    // The 22 px top is the 8 px margin plus a 14 px title band. The height loses both and a bottom
    // margin of 8, and is floored at 0.
    return { section.getX() + 8, section.getY() + 22, std::max (0, section.getWidth() - 16),
             std::max (0, std::max (0, section.getHeight() - 16) - 14) };
}

void layoutSectionGrid (const std::vector<juce::Component*>& components, const std::vector<int>& columns, juce::Rectangle<int> area)
{
    juce::Grid grid;
    grid.templateRows = { juce::Grid::TrackInfo (juce::Grid::Fr (1)) };
    for (const int share : columns)
        grid.templateColumns.add (juce::Grid::TrackInfo (juce::Grid::Fr (share)));
    grid.columnGap = juce::Grid::Px (10);
    grid.rowGap = juce::Grid::Px (10);
    grid.justifyItems = juce::Grid::JustifyItems::stretch;
    grid.alignItems = juce::Grid::AlignItems::stretch;
    grid.justifyContent = juce::Grid::JustifyContent::stretch;
    grid.alignContent = juce::Grid::AlignContent::stretch;
    grid.autoFlow = juce::Grid::AutoFlow::row;
    // A missing control still takes its cell, so the others stay where they belong.
    std::vector<juce::Component> placeholders (components.size());
    for (size_t i = 0; i < components.size(); ++i)
        grid.items.add (juce::GridItem (components[i] != nullptr ? *components[i] : placeholders[i]));
    grid.performLayout (area);
}

std::vector<juce::Rectangle<int>> sectionGridCells (const std::vector<int>& columns, juce::Rectangle<int> area)
{
    // Lays out throwaway components and reads back the bounds the grid gave them, so the cells
    // match those of a real layout exactly.
    std::vector<juce::Component> cells (columns.size());
    std::vector<juce::Component*> pointers;
    for (auto& cell : cells)
        pointers.push_back (&cell);
    layoutSectionGrid (pointers, columns, area);
    std::vector<juce::Rectangle<int>> bounds;
    for (const auto& cell : cells)
        bounds.push_back (cell.getBounds());
    return bounds;
}

} // namespace vantrel
