/*
 * Passes band clipboard text to and from the system clipboard through JUCE's SystemClipboard
 * calls.
 */
#include "BandClipboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{

juce::String SystemBandClipboard::getText() const
{
    return juce::SystemClipboard::getTextFromClipboard();
}

void SystemBandClipboard::setText (const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard (text);
}

} // namespace vantrel
