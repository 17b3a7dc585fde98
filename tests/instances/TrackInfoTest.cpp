// Track data from the host as the instance publishes it.
#include "instances/TrackInfo.h"

#include <gtest/gtest.h>

namespace
{
using namespace vantrel::instances;
using Wrapper = juce::AudioProcessor::WrapperType;
using Host = juce::PluginHostType::HostType;

// One host and wrapper pair, and the ARGB value the track colour 0xff102030 must be published as
// under that pair.
struct ColourCase
{
    const char* name;
    Wrapper wrapper;
    Host host;
    juce::uint32 published;
    friend void PrintTo (const ColourCase& c, std::ostream* os) { *os << c.name; }
};

class HostTrackColour : public testing::TestWithParam<ColourCase> {};

// Swapped, 0xff102030 becomes 0xff302010: the 10 and 30 bytes trade places. In every other case
// the value comes through unchanged.
TEST_P (HostTrackColour, isPublishedWithRedAndBlueInTheirPlaces)
{
    juce::AudioProcessor::TrackProperties properties;
    properties.name = "Vox";
    properties.colour = juce::Colour (0xff102030);

    const auto track = trackInfoFromHost (properties, GetParam().wrapper, GetParam().host);

    ASSERT_TRUE (track.trackColour.has_value());
    EXPECT_EQ (track.trackColour->getARGB(), GetParam().published);
    EXPECT_EQ (track.trackName, "Vox");
    // The host data here carries no track id, so none is published.
    EXPECT_TRUE (track.hostTrackId.isEmpty());
}

// The one host that reports a VST3 plug-in's track colour with red and blue exchanged.
INSTANTIATE_TEST_SUITE_P (
    Hosts,
    HostTrackColour,
    testing::Values (ColourCase { "swapping host under VST3", juce::AudioProcessor::wrapperType_VST3, Host::FruityLoops, 0xff302010 },
                     ColourCase { "swapping host as standalone", juce::AudioProcessor::wrapperType_Standalone, Host::FruityLoops, 0xff102030 },
                     ColourCase { "swapping host, no wrapper", juce::AudioProcessor::wrapperType_Undefined, Host::FruityLoops, 0xff102030 },
                     ColourCase { "other host under VST3", juce::AudioProcessor::wrapperType_VST3, Host::AbletonLive10, 0xff102030 },
                     ColourCase { "unknown host under VST3", juce::AudioProcessor::wrapperType_VST3, Host::UnknownHost, 0xff102030 }),
    [] (const auto& info) { return std::to_string (info.index); });

// 0x80aabbcc becomes 0x80ccbbaa: alpha 80 and green bb stay where they are, and only the aa and cc
// bytes trade places.
TEST (HostTrackData, keepsAlphaAndGreenWhenSwapping)
{
    juce::AudioProcessor::TrackProperties properties;
    properties.colour = juce::Colour (0x80aabbcc);
    const auto track = trackInfoFromHost (properties, juce::AudioProcessor::wrapperType_VST3, Host::FruityLoops);
    EXPECT_EQ (track.trackColour->getARGB(), 0x80ccbbaau);
}

TEST (HostTrackData, leavesWhatTheHostDidNotReportEmpty)
{
    // Default properties carry neither a name nor a colour, and the result must equal a default
    // TrackInfo, with no colour invented.
    const auto nothing = trackInfoFromHost ({}, juce::AudioProcessor::wrapperType_VST3, Host::UnknownHost);
    EXPECT_EQ (nothing, TrackInfo {});

    juce::AudioProcessor::TrackProperties nameOnly;
    nameOnly.name = "Drums";
    const auto track = trackInfoFromHost (nameOnly, juce::AudioProcessor::wrapperType_VST3, Host::UnknownHost);
    EXPECT_EQ (track.trackName, "Drums");
    // A name alone must not bring a colour with it.
    EXPECT_FALSE (track.trackColour.has_value());
}
} // namespace
