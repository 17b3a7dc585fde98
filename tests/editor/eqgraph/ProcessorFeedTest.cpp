// What the analyzers show of a real processor's audio: the input spectrum is the dry input, the
// output spectrum the processed block, on mono and stereo buses and with long host blocks.
#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using test::GraphFixture;

namespace
{
constexpr int bin = 100;  // 1171.875 Hz at 48 kHz
constexpr float amplitude = 0.5f;  // -6.02 dB

struct Feed
{
    juce::AudioChannelSet layout;
    int prepared, block;
    float dryPercent, wetPercent;
};

// Runs two seconds of a sine on a bin through the processor, draining the FIFOs into the graph
// as its timer would after every block.
GraphFixture& run (GraphFixture& f, const Feed& feed)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = { feed.layout, juce::AudioChannelSet::disabled() };
    layout.outputBuses = { feed.layout };
    EXPECT_TRUE (f.processor.setBusesLayout (layout));
    f.set ("dryLevel", feed.dryPercent);
    f.set ("wetLevel", feed.wetPercent);
    f.processor.prepareToPlay (48000.0, feed.prepared);

    const int channels = feed.layout.size();
    juce::AudioBuffer<float> buffer (channels, feed.block);
    juce::MidiBuffer midi;
    long t = 0;
    for (int produced = 0; produced < 2 * 48000; produced += feed.block)
    {
        for (int i = 0; i < feed.block; ++i, ++t)
        {
            const auto s = amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * bin * static_cast<double> (t) / 4096.0));
            for (int c = 0; c < channels; ++c)
                buffer.setSample (c, i, s);
        }
        f.processor.processBlock (buffer, midi);
        f.graph->timerCallback();
    }
    return f;
}
} // namespace

TEST (ProcessorFeed, theInputSpectrumShowsTheDryInputOnEveryBus)
{
    for (const auto& feed : { Feed { juce::AudioChannelSet::stereo(), 512, 512, 100.0f, 30.0f },
                              Feed { juce::AudioChannelSet::mono(), 512, 512, 100.0f, 30.0f },
                              Feed { juce::AudioChannelSet::stereo(), 256, 4096, 0.0f, 0.0f },
                              Feed { juce::AudioChannelSet::mono(), 256, 4096, 0.0f, 0.0f } })
    {
        SCOPED_TRACE (feed.layout.getDescription() + " block " + juce::String (feed.block));
        GraphFixture f (false);
        f.apvts.state.setProperty ("uiAnalyzerPreOverlay", true, nullptr);
        f.makeGraph();
        run (f, feed);
        const auto& levels = f.graph->getInputAnalyzer().getSmoothedDb();
        EXPECT_NEAR (levels[bin], 20.0f * std::log10 (amplitude), 0.1f);
        EXPECT_LT (levels[3 * bin], -60.0f);
    }
}

TEST (ProcessorFeed, theOutputSpectrumShowsTheProcessedMix)
{
    struct Case
    {
        Feed feed;
        float expectedDb;  // at the sine's bin
    };
    // Dry only: the output is the input. Nothing dry and nothing wet: silence.
    for (const auto& c : { Case { { juce::AudioChannelSet::stereo(), 512, 512, 100.0f, 0.0f }, -6.02f },
                           Case { { juce::AudioChannelSet::mono(), 512, 512, 100.0f, 0.0f }, -6.02f },
                           Case { { juce::AudioChannelSet::stereo(), 256, 4096, 100.0f, 0.0f }, -6.02f },
                           Case { { juce::AudioChannelSet::mono(), 256, 4096, 100.0f, 0.0f }, -6.02f },
                           Case { { juce::AudioChannelSet::stereo(), 512, 512, 0.0f, 0.0f }, -90.0f },
                           Case { { juce::AudioChannelSet::mono(), 256, 4096, 0.0f, 0.0f }, -90.0f } })
    {
        SCOPED_TRACE (c.feed.layout.getDescription() + " block " + juce::String (c.feed.block) + " dry "
                      + juce::String (c.feed.dryPercent));
        GraphFixture f;
        run (f, c.feed);
        const float shown = f.graph->getOutputAnalyzer().getSmoothedDb()[bin];
        if (c.expectedDb > -90.0f)
            EXPECT_NEAR (shown, c.expectedDb, 0.1f);
        else
            EXPECT_LT (shown, -80.0f);  // what is left is the start-up glide, still releasing
        // The input analyzer stays idle while the pre overlay is off.
        EXPECT_EQ (f.graph->getInputAnalyzer().getPeakDb()[bin], -90.0f);
    }
}

TEST (ProcessorFeed, theWetReverbShowsInTheOutputButNotInTheInput)
{
    GraphFixture f (false);
    f.apvts.state.setProperty ("uiAnalyzerPreOverlay", true, nullptr);
    f.makeGraph();
    run (f, { juce::AudioChannelSet::stereo(), 512, 512, 0.0f, 100.0f });

    // The reverb spreads the sine's energy into its neighbourhood; the dry input has none there.
    const auto& output = f.graph->getOutputAnalyzer().getSmoothedDb();
    const auto& input = f.graph->getInputAnalyzer().getSmoothedDb();
    EXPECT_GT (output[bin], -40.0f);
    EXPECT_LT (output[bin], -3.0f);
    EXPECT_GT (output[bin + 6], input[bin + 6] + 10.0f);
}
