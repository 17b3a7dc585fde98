#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantrel
{

// Shows a pop-up menu in the current theme. A menu does not inherit its target's look-and-feel,
// so every menu of the editor goes through here. Each menu gets a look-and-feel of its own, made
// from the palette in use when it opens and kept alive until its window is gone, so a menu left
// open when its editor closes never draws with a deleted one. When the menu closes with the keyboard
// focus nowhere (a click on the menu took it away), the focus first goes back to where it was when
// the menu opened; then onResult runs with the chosen item's id, or 0 when dismissed.
void showThemedMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                     std::function<void (int)> onResult = {});

} // namespace vantrel
