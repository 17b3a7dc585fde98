// Input audio that another plug-in upstream spoiled with NaN or infinity, through the built .vst3.
#include "AudioHelpers.h"
#include "HostedPluginFixture.h"

#include <cstring>
#include <limits>

using namespace vantrel::test;

namespace
{
constexpr int second = 48000;

// Samples in several blocks: a block's first and last, a run of three, and both sides of a block edge.
constexpr int spoiledAt[] = { 0, 700, 5000, 5001, 5002, 20479, 20480, 30000, 2 * second - 1 };

// Noise on every channel (main bus first, then sidechain), with zeros where the spoiled copy
// carries NaN, +inf and -inf in turn.
std::pair<juce::AudioBuffer<float>, juce::AudioBuffer<float>> cleanAndSpoiled (int channels, int length)
{
    juce::AudioBuffer<float> clean (channels, length);
    for (int c = 0; c < channels; ++c)
        fillNoise (clean, c, 0.5f, 31u + static_cast<unsigned> (c));

    auto spoiled = clean;
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    int next = 0;
    for (int c = 0; c < channels; ++c)
        for (const int at : spoiledAt)
        {
            clean.setSample (c, at, 0.0f);
            spoiled.setSample (c, at, bad[next++ % 3]);
        }
    return { std::move (clean), std::move (spoiled) };
}

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;
    return true;
}
} // namespace

using NonFiniteInputThroughHost = HostedPluginTest;

TEST_F (NonFiniteInputThroughHost, nanAndInfinityInTheInputSoundExactlyLikeSilenceThere)
{
    struct Case
    {
        const char* name;
        juce::AudioChannelSet main, sidechain;
    };
    const Case cases[] = {
        { "stereo, stereo sidechain", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
        { "mono, mono sidechain", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
        { "stereo, no sidechain", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled() },
    };
    for (const auto& [name, main, sidechain] : cases)
    {
        SCOPED_TRACE (name);
        const auto render = [&] (const juce::AudioBuffer<float>& input) {
            auto instance = loadAnother();
            EXPECT_TRUE (useLayout (*instance, main, sidechain));
            setOn (*instance, "wetLevel", "70");
            setOn (*instance, "ducking", "60");
            if (! sidechain.isDisabled())
                setOn (*instance, "duckMode", "Ext. Sidechain");
            return run (*instance, input, blockSize);
        };
        const auto [clean, spoiled] = cleanAndSpoiled (main.size() + sidechain.size(), 2 * second);
        const auto expected = render (clean);
        const auto actual = render (spoiled);
        EXPECT_TRUE (allFinite (actual));
        EXPECT_TRUE (sameSamples (actual, expected));
    }
}
