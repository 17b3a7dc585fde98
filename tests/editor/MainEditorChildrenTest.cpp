// The controls the editor places: their cells at the default, smallest and largest sizes and the
// texts it gives them.
#include "MainEditorFixture.h"
#include "editor/DuckPanel.h"
#include "editor/FreezePanel.h"
#include "editor/MainEditorLayout.h"
#include "editor/eqgraph/EQGraphComponent.h"
#include "editor/MixControl.h"
#include "editor/SyncKnob.h"
#include "instances/InstanceListPanel.h"
#include "presets/PresetBrowser.h"

using namespace vantrel;
using Rect = juce::Rectangle<int>;

namespace
{
// Within a pixel of the grid's share of the row: each section's cells from its column shares.
void expectNear (Rect seen, Rect expected, const juce::String& what)
{
    // The x and right edges may be 1 px off because fractional column shares are rounded. Top and
    // height must match exactly, since each cell spans the grid area's full height.
    EXPECT_LE (std::abs (seen.getX() - expected.getX()), 1) << what << " " << seen.toString() << " vs " << expected.toString();
    EXPECT_LE (std::abs (seen.getRight() - expected.getRight()), 1) << what << " " << seen.toString() << " vs " << expected.toString();
    EXPECT_EQ (seen.getY(), expected.getY()) << what;
    EXPECT_EQ (seen.getHeight(), expected.getHeight()) << what;
}

// Each listed area is its section less 8 px on each side and 14 px of title. For example, the 940
// x 600 main section (14, 273, 912, 171) gives (22, 295, 896, 141). Cells come from
// sectionGridCells, so this checks that each control sits in the cell of its column index. The
// graph, browser and instance panel are compared exactly.
TEST_F (MainEditorTest, controlsFillTheirGridCellsAtDefaultSmallestAndLargestSize)
{
    openEditor();
    struct Size
    {
        int width, height;
        Rect mainArea, utilityArea;
    };
    // Grid areas: the section less 8 px around and 14 px of title (sections from the layout table).
    const Size sizes[] = {
        { 940, 600, { 22, 295, 896, 141 }, { 22, 474, 896, 108 } },
        { 760, 520, { 22, 250, 716, 111 }, { 22, 399, 716, 103 } },
        { 1800, 1150, { 22, 416, 1756, 425 }, { 22, 879, 1756, 253 } },
    };
    for (const auto& s : sizes)
    {
        editor->setSize (s.width, s.height);
        const auto size = juce::String (s.width) + "x" + juce::String (s.height) + " ";
        const auto mainCells = sectionGridCells (mainSectionColumns, s.mainArea);
        const auto utilityCells = sectionGridCells (utilitySectionColumns, s.utilityArea);
        expectNear (knob ("Brightness").getBounds(), mainCells[0], size + "Brightness");
        expectNear (knob ("Diffusion").getBounds(), mainCells[1], size + "Diffusion");
        // Space is checked through the SyncKnob that holds it, not through its inner Knob.
        expectNear (child<SyncKnob>().getBounds(), mainCells[2], size + "Space");
        expectNear (knob ("Distance").getBounds(), mainCells[3], size + "Distance");
        expectNear (knob ("Decay Rate").getBounds(), mainCells[4], size + "Decay Rate");
        // The Pre-Delay knob is nested, so its parent component is what fills the cell.
        expectNear (knob ("Pre-Delay").getParentComponent()->getBounds(), utilityCells[0], size + "Pre-Delay");
        expectNear (child<DuckPanel>().getBounds(), utilityCells[1], size + "Duck");
        expectNear (child<MixControl>().getBounds(), utilityCells[2], size + "Mix");
        // Freeze takes the sixth cell; Width and Output, checked below, take the fourth and fifth.
        expectNear (child<FreezePanel>().getBounds(), utilityCells[5], size + "Freeze");
        EXPECT_EQ (child<EQGraphComponent>().getBounds(), layoutMainEditor (s.width, s.height).eqGraph) << size;
        expectNear (knob ("Width").getBounds(), utilityCells[3], size + "Width");
        expectNear (knob ("Output").getBounds(), utilityCells[4], size + "Output");
        EXPECT_EQ (child<PresetBrowser>().getBounds(), layoutMainEditor (s.width, s.height).presetBrowser) << size;
        // The instance panel covers the window less 8 px at the sides and bottom and 46 px at the
        // top: (8, 46, 924, 546) at 940 x 600.
        EXPECT_EQ (child<instances::InstanceListPanel>().getBounds(), Rect (8, 46, s.width - 16, s.height - 54)) << size;
    }
}

// Hand-computed cells at 940 x 600: 856 px over 55 parts in the main row, 846 over 84 below.
TEST_F (MainEditorTest, controlsAt940x600SitInTheCellsWorkedOutByHand)
{
    openEditor();
    expectNear (knob ("Brightness").getBounds(), { 22, 295, 156, 141 }, "Brightness");
    // Space spans 15 parts. Its x is 22 + 2 x (155.64 + 10) = 353.27 and its width 15 x 15.5636 =
    // 233.45, both within a pixel of the listed values.
    expectNear (child<SyncKnob>().getBounds(), { 353, 295, 233, 141 }, "Space");
    expectNear (knob ("Decay Rate").getBounds(), { 762, 295, 156, 141 }, "Decay Rate");
    // Pre-Delay spans 10 parts of 10.0714 px, about 100.7, so 101.
    expectNear (knob ("Pre-Delay").getParentComponent()->getBounds(), { 22, 474, 101, 108 }, "Pre-Delay");
    expectNear (child<DuckPanel>().getBounds(), { 133, 474, 181, 108 }, "Duck");
    expectNear (child<MixControl>().getBounds(), { 324, 474, 181, 108 }, "Mix");
    expectNear (child<FreezePanel>().getBounds(), { 737, 474, 181, 108 }, "Freeze");
    EXPECT_EQ (child<EQGraphComponent>().getBounds(), Rect (14, 54, 912, 209));
    expectNear (knob ("Output").getBounds(), { 626, 474, 101, 108 }, "Output");
}

// Decay Rate and Width show whole percents, while the other percentages keep one decimal.
TEST_F (MainEditorTest, knobsShowTheirParametersTextWithTheirUnitsAtTheDefaults)
{
    openEditor();
    const std::pair<const char*, const char*> texts[] = {
        { "Brightness", "48.0 %" }, { "Diffusion", "90.0 %" }, { "Space", "1.7 s" },      { "Distance", "25.0 %" },
        { "Decay Rate", "100 %" },  { "Pre-Delay", "10.0 ms" }, { "Width", "100 %" }, { "Output", "0.0 dB" },
    };
    for (const auto& [name, text] : texts)
    {
        auto& slider = knob (name).slider;
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), text) << name;
    }
}

// Space's seconds scale with Decay Rate: 35 reads 1.7 s at rate 100 and 3.4 s at rate 200, though
// Space's own value stays 35. Moving the rate through the slider, and back through the parameter,
// both refresh Space's text. Typed seconds, with or without " s", map back onto 0 to 100: 2 s
// gives about 41.12, 0.1 s clamps to 0 and 50 s to 100.
TEST_F (MainEditorTest, spaceFollowsDecayRateAndTakesTypedSeconds)
{
    openEditor();
    auto& space = knob ("Space").slider;
    auto& rate = knob ("Decay Rate").slider;

    rate.setValue (200.0, juce::sendNotificationSync);  // as a drag or typing does
    EXPECT_EQ (space.getTextFromValue (space.getValue()), "3.4 s");
    EXPECT_NEAR (value ("space"), 35.0f, 1.0e-4f);  // Space itself untouched
    setValue ("decayRate", 100.0f);  // the host moves it back
    EXPECT_EQ (space.getTextFromValue (space.getValue()), "1.7 s");

    EXPECT_NEAR (space.getValueFromText ("2"), 41.12, 0.01);
    EXPECT_NEAR (space.getValueFromText ("2 s"), 41.12, 0.01);
    EXPECT_EQ (space.getValueFromText ("0.1"), 0.0);
    EXPECT_EQ (space.getValueFromText ("50"), 100.0);
    // Rate text rounds to a whole percent, so 137.6 shows as 138.
    EXPECT_EQ (rate.getTextFromValue (137.6), "138 %");
}
} // namespace
