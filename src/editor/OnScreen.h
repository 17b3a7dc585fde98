#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{

// Whether a user can see any of the component now: it and every parent visible, inside its
// parents, no opaque component in front covering it whole, and its window on the screen. A host
// may hide or minimise the window around an embedded editor without telling the editor, so on
// X11 the window system is asked for the window's map state. Cheap enough for every frame: the
// answer to a question is read on the next call, never waited for. Message thread only.
bool isOnScreen (const juce::Component& component);

} // namespace vantrel
