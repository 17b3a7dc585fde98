/*
 * Copies the host's track name and colour into a TrackInfo when the host supplies them, leaving
 * hostTrackId empty. For a VST3 wrapper under the one host type checked, the colour's red and blue
 * bytes are exchanged back.
 */
#include "TrackInfo.h"

namespace vantrel::instances
{
namespace
{
// Keeps alpha and green and swaps the low and third bytes: 0xff112233 becomes 0xff332211.
juce::Colour swapRedAndBlue (juce::Colour colour)
{
    const auto argb = colour.getARGB();
    const auto red = (argb >> 16) & 0xffu;
    const auto blue = argb & 0xffu;
    return juce::Colour ((argb & 0xff00ff00u) | (blue << 16) | red);
}
} // namespace

TrackInfo trackInfoFromHost (const juce::AudioProcessor::TrackProperties& properties,
                             juce::AudioProcessor::WrapperType wrapperType,
                             juce::PluginHostType::HostType hostType)
{
    TrackInfo track;
    if (properties.name.has_value())
        track.trackName = *properties.name;

    if (properties.colour.has_value())
    {
        const auto swapped = wrapperType == juce::AudioProcessor::wrapperType_VST3
                          && hostType == juce::PluginHostType::FruityLoops;
        track.trackColour = swapped ? swapRedAndBlue (*properties.colour) : *properties.colour;
    }
    return track;
}

} // namespace vantrel::instances
