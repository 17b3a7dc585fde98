/*
 * Builds the curve editor's popup menus from plain values and returns them unshown, with the
 * current choice ticked in each group. The caller shows the menu and maps the returned id back
 * through the id constants of the header. Within each menu no two items share an id: band types
 * and channels sit in their own thousand blocks, above the band actions. The decay-band type menu
 * and the decay-tone shape menu number their items from 1, because JUCE reserves 0 for a dismissed
 * menu.
 */
#include "EQGraphMenus.h"

namespace vantrel::eqgraphmenus
{
namespace
{
// Low Cut comes before High Shelf in the list; each item keeps its type number in its id.
constexpr struct
{
    const char* name;
    int type;
} eqTypeItems[] = { { "Bell", 0 },     { "Low Shelf", 1 }, { "Low Cut", 3 },    { "High Shelf", 2 },  { "High Cut", 4 },
                    { "Notch", 5 },    { "Band Pass", 6 }, { "Tilt Shelf", 7 }, { "Flat Tilt", 8 },   { "All Pass", 9 } };
const char* const decayTypeNames[] = { "Bell", "Low Shelf", "High Shelf", "Notch" };
const char* const channelNames[] = { "Stereo", "Mid", "Side", "Left", "Right" };
const char* const speedNames[] = { "Slow", "Medium", "Fast" };
constexpr int opacities[] = { 25, 50, 75, 100 };
const char* const decayShapeNames[] = { "Natural", "Warm", "Bright", "Tight Low End", "Long Air" };
} // namespace

juce::PopupMenu makeBandMenu (bool decayBand, int type, int channel, bool bypassed)
{
    juce::PopupMenu menu;
    if (decayBand)
    {
        // Decay items use the type plus 1 as id, so Bell (type 0) returns 1 and Notch (type 3)
        // returns 4; the tick goes to the item whose index equals type.
        for (int t = 0; t < 4; ++t)
            menu.addItem (t + 1, decayTypeNames[t], true, type == t);
    }
    else
    {
        for (const auto& item : eqTypeItems)
            menu.addItem (firstEqType + item.type, item.name, true, type == item.type);
        menu.addSeparator();
        juce::PopupMenu channels;
        for (int c = 0; c < 5; ++c)
            channels.addItem (firstChannel + c, channelNames[c], true, channel == c);
        menu.addSubMenu ("Channel", channels);
    }
    menu.addSeparator();
    menu.addItem (editExactValues, "Edit Exact Values...");
    // One id serves both ways; only the label follows the current bypass state.
    menu.addItem (toggleBypass, bypassed ? "Enable Band" : "Bypass Band");
    menu.addItem (copyBand, "Copy Band");
    menu.addItem (deleteBand, "Delete Band");
    return menu;
}

juce::PopupMenu makeCutMenu()
{
    juce::PopupMenu menu;
    menu.addItem (editCutFrequency, "Edit Exact Frequency...");
    menu.addItem (deleteCut, "Delete Cut");
    return menu;
}

juce::PopupMenu makeAnalyzerMenu (int speed, int opacity, bool peakHoldOn, bool trailOn, bool preOverlayOn, bool canPaste)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Analyzer");

    juce::PopupMenu speeds;
    for (int s = 0; s < 3; ++s)
        speeds.addItem (firstSpeed + s, speedNames[s], true, speed == s);
    menu.addSubMenu ("Speed", speeds);

    juce::PopupMenu opacityItems;
    for (const int percent : opacities)
        opacityItems.addItem (opacityBase + percent, juce::String (percent) + " %", true, opacity == percent);
    menu.addSubMenu ("Opacity", opacityItems);

    menu.addItem (peakHold, "Peak Hold", true, peakHoldOn);
    menu.addItem (decayTrail, "Decay Trail", true, trailOn);
    menu.addItem (preOverlay, "Pre Input Overlay", true, preOverlayOn);
    menu.addSeparator();
    // Greyed out when nothing can be pasted, and never ticked.
    menu.addItem (pasteBand, "Paste Band", canPaste, false);
    return menu;
}

juce::PopupMenu makeDecayToneMenu()
{
    juce::PopupMenu menu;
    for (int shape = 0; shape < 5; ++shape)
        menu.addItem (shape + 1, decayShapeNames[shape]);
    return menu;
}

} // namespace vantrel::eqgraphmenus
