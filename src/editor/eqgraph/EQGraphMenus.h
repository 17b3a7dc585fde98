#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{

// The curve editor's menus, built from plain values so that tests can read their items, ids,
// ticks and enabled states without showing them.
namespace eqgraphmenus
{
// Type (and, for output-EQ bands, channel) items, then the band's actions.
juce::PopupMenu makeBandMenu (bool decayBand, int type, int channel, bool bypassed);
juce::PopupMenu makeCutMenu();
juce::PopupMenu makeAnalyzerMenu (int speed, int opacity, bool peakHold, bool trail, bool preOverlay, bool canPaste);
juce::PopupMenu makeDecayToneMenu();

// Result ids of the band menu's actions.
inline constexpr int deleteBand = 100;
inline constexpr int editExactValues = 101;
inline constexpr int toggleBypass = 102;
inline constexpr int copyBand = 103;
inline constexpr int firstEqType = 1000;
inline constexpr int firstChannel = 2000;

// Result ids of the cut menu.
inline constexpr int editCutFrequency = 1;
inline constexpr int deleteCut = 2;

// Result ids of the analyzer menu.
inline constexpr int peakHold = 1;
inline constexpr int decayTrail = 2;
inline constexpr int preOverlay = 3;
inline constexpr int pasteBand = 4;
inline constexpr int firstSpeed = 10;
inline constexpr int opacityBase = 100;
} // namespace eqgraphmenus

} // namespace vantrel
