// The processor's own audio road with blocks of any length, without a host in between: a VST3
// host never sends more than it prepared, but a processor must not rely on that.
#include "AudioHelpers.h"
#include "plugin/VantrelReverbProcessor.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace
{
constexpr int length = 5 * 48000;  // the start-up glide of the room rings out of the tail first

// Builds a fresh processor with the same channel set on input and output and the sidechain
// disabled, then prepares it for the given block size. It feeds five seconds of per-channel noise
// through in blocks of length block and writes each result back over the input. The last block is
// shorter when block does not divide the length.
juce::AudioBuffer<float> runProcessor (const juce::AudioChannelSet& layoutSet, int prepared, int block)
{
    VantrelReverbProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = { layoutSet, juce::AudioChannelSet::disabled() };
    layout.outputBuses = { layoutSet };
    EXPECT_TRUE (processor.setBusesLayout (layout));
    processor.apvts.getParameter ("wetLevel")->setValueNotifyingHost (0.6f);
    processor.prepareToPlay (48000, prepared);

    const int channels = layoutSet.size();
    juce::AudioBuffer<float> signal (channels, length);
    for (int c = 0; c < channels; ++c)
        test::fillNoise (signal, c, 0.5f, static_cast<unsigned> (c + 1));

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> scratch;
    for (int start = 0; start < length; start += block)
    {
        const int n = std::min (block, length - start);
        // Resizing without reallocating hands processBlock a buffer of exactly n samples, so the
        // shorter final block is exercised too.
        scratch.setSize (channels, n, false, false, true);
        for (int c = 0; c < channels; ++c)
            scratch.copyFrom (c, 0, signal, c, start, n);
        processor.processBlock (scratch, midi);
        for (int c = 0; c < channels; ++c)
            signal.copyFrom (c, start, scratch, c, 0, n);
    }
    return signal;
}
} // namespace

TEST (ProcessorBlocks, aBlockLongerThanPreparedIsProcessedWholeOnBothRoads)
{
    for (const auto& layout : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        SCOPED_TRACE (layout.getDescription().toStdString());
        // Blocks of 64 never exceed the prepared 256 and serve as the reference; 256 matches it,
        // while 600 and 4096 go beyond it.
        const auto reference = runProcessor (layout, 256, 64);
        for (int block : { 256, 600, 4096 })
        {
            const auto output = runProcessor (layout, 256, block);
            // Only the span from length - 48000 to the end is compared, and the results must agree
            // there within 1e-6 whatever the block length.
            EXPECT_LT (test::largestDifference (reference, output, layout.size(), length - 48000, length), 1e-6f) << block;
        }
    }
}

TEST (ProcessorBlocks, anUnpreparedOrZeroSizedProcessorStillProducesFiniteAudio)
{
    for (const auto& layout : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        // The block size passed to prepareToPlay is 0 here. The output must still be finite, and a
        // non-zero peak in the second half of channel 0 shows that sound comes out, not just
        // silence.
        const auto prepared = runProcessor (layout, 0, 256);
        EXPECT_TRUE (test::allFinite (prepared));
        EXPECT_GT (prepared.getMagnitude (0, length / 2, length / 2), 0.0f);
    }
}
