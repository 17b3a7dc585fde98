#pragma once

#include "InstanceEndpoint.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace vantrel::instances
{

// The endpoint of one instance, sitting on its parameter tree. Other instances' editors may keep
// it alive after the instance is gone: once disconnected it refuses every request instead of
// touching the freed tree.
class ApvtsInstanceEndpoint final : public InstanceEndpoint
{
public:
    ApvtsInstanceEndpoint (juce::AudioProcessorValueTreeState& apvts, InstanceDescriptor descriptor);
    ~ApvtsInstanceEndpoint() override;

    InstanceInfo getInfo() const override;
    bool isConnected() const override;
    std::optional<float> getValue (const juce::String& parameterId) const override;
    juce::String getValueText (const juce::String& parameterId, float normalisedValue) const override;
    std::optional<std::uint64_t> beginGesture (const juce::String& parameterId) override;
    bool setValue (const juce::String& parameterId, std::uint64_t token, float normalisedValue) override;
    bool endGesture (const juce::String& parameterId, std::uint64_t token) override;

    // Replaces name, colour and host identifier together; true when any of them changed.
    bool setTrackInfo (TrackInfo track);

    // Ends every open gesture and lets go of the parameter tree for good.
    void disconnect();

    // Tokens run 1, 2, ..., 2^64 - 1, 1, ...: 0 is never handed out.
    static std::uint64_t tokenAfter (std::uint64_t token) noexcept;

private:
    juce::RangedAudioParameter* findParameter (const juce::String& parameterId) const;
    bool holdsGesture (const juce::String& parameterId, std::uint64_t token) const;

    juce::CriticalSection lock;
    juce::AudioProcessorValueTreeState* apvts;
    InstanceInfo info;
    std::map<juce::String, juce::RangedAudioParameter*> parameters;
    std::map<juce::String, std::uint64_t> openGestures;
    std::uint64_t nextGestureToken = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApvtsInstanceEndpoint)
};

} // namespace vantrel::instances
