#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace vantrel::instances
{

// What the host says about the track an instance sits on.
struct TrackInfo
{
    juce::String trackName;
    std::optional<juce::Colour> trackColour;
    juce::String hostTrackId;

    friend bool operator== (const TrackInfo&, const TrackInfo&) = default;
};

// The host's report as this instance publishes it. A property the host leaves out stays empty;
// one host hands VST3 plug-ins its track colour with red and blue exchanged, which is undone here.
TrackInfo trackInfoFromHost (const juce::AudioProcessor::TrackProperties& properties,
                             juce::AudioProcessor::WrapperType wrapperType,
                             juce::PluginHostType::HostType hostType);

} // namespace vantrel::instances
