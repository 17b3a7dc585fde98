#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantrel::ui
{

// A control's right-click menu: the host's own menu for the parameter when the host offers one,
// else "Reset to default". The search for the plug-in editor starts at component's parent; with
// no parameter or no editor above it, nothing is shown.
void showHostParameterMenu (juce::Component& component, juce::RangedAudioParameter* parameter,
                            juce::Point<int> screenPosition);

} // namespace vantrel::ui
