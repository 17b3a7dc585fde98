#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace vantrel
{

// Two complete parameter states for comparing settings by ear. Each slot keeps the state that was
// current when the user last left it, root properties (the editor's display settings) included.
// Lives as long as the editor; never part of the plug-in state. Message thread only.
struct ABSlots
{
    juce::AudioProcessorValueTreeState* apvts = nullptr;
    std::array<juce::ValueTree, 2> slots;  // 0 = A, 1 = B; invalid until first left
    int active = 0;

    // Stores the current state in the active slot, then loads `slot` when it holds one (the first
    // switch therefore keeps the sound). Selecting the active slot, or no slot at all, does nothing.
    void select (int slot);

    // The other slot takes a copy of the current state; nothing else changes.
    void copyToOther();
};

} // namespace vantrel
