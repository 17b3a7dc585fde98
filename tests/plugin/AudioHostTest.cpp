// The plug-in's audio as a host hears it through the built .vst3.
#include "AudioHelpers.h"
#include "HostedPluginFixture.h"

using namespace vantrel::test;

namespace
{
// Samples per second at 48 kHz; the pre-delay test depends on this value, since 62.5 ms is 3000
// samples only at this rate.
constexpr int second = 48000;

// Each channel gets its own seed, seed plus channel index, so stereo noise has a nonzero side
// signal, which the width test needs.
juce::AudioBuffer<float> noise (int channels, int length, unsigned seed = 1)
{
    juce::AudioBuffer<float> buffer (channels, length);
    for (int c = 0; c < channels; ++c)
        fillNoise (buffer, c, 0.5f, seed + static_cast<unsigned> (c));
    return buffer;
}

// An impulse at `at`, after the level glides of a new instance have settled.
juce::AudioBuffer<float> impulse (int channels, int length, int at)
{
    juce::AudioBuffer<float> buffer (channels, length);
    // Cleared so that the one sample per channel at `at` is the only nonzero one.
    buffer.clear();
    for (int c = 0; c < channels; ++c)
        buffer.setSample (c, at, 1.0f);
    return buffer;
}

// A play head that reports only a fixed tempo and that the transport is playing; every other
// position field is left unset.
class FixedTempo : public juce::AudioPlayHead
{
public:
    explicit FixedTempo (double bpm) : bpm (bpm) {}
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        return info;
    }

private:
    double bpm;
};
} // namespace

using AudioThroughHost = HostedPluginTest;

TEST_F (AudioThroughHost, fullDryAndNoWetPassesNoiseUnchangedOnceTheGlidesSettle)
{
    // With the wet level at zero, the output must match the input within 1e-6 over the last of
    // four seconds, after the glides that follow preparation have settled.
    set ("wetLevel", "0");
    const auto input = noise (2, 4 * second);
    const auto output = run (input, blockSize);
    EXPECT_LT (largestDifference (input, output, 2, 3 * second, 4 * second), 1e-6f);
}

TEST_F (AudioThroughHost, widthZeroMakesTheWetSignalMonoAndWidth200DoublesItsSide)
{
    set ("dryLevel", "0");
    set ("wetLevel", "100");
    // Three instances get the same noise: the fixture's at the default width, one at width 200 and
    // one at width 0.
    auto wide = loadAnother();
    ASSERT_NE (wide, nullptr);
    setOn (*wide, "dryLevel", "0");
    setOn (*wide, "wetLevel", "100");
    setOn (*wide, "width", "200");
    auto narrow = loadAnother();
    ASSERT_NE (narrow, nullptr);
    setOn (*narrow, "dryLevel", "0");
    setOn (*narrow, "wetLevel", "100");
    setOn (*narrow, "width", "0");

    const auto input = noise (2, 2 * second);
    const auto normal = run (input, blockSize);
    const auto doubled = run (*wide, input, blockSize);
    const auto mono = run (*narrow, input, blockSize);

    // What remains of the glide by then, about e^-30 of the step, is far below every tolerance
    // used here.
    const int settled = 3 * second / 2;  // 30 time constants of the 50 ms width glide
    float monoSide = 0, midError = 0, sideError = 0, side = 0;
    for (int i = settled; i < 2 * second; ++i)
    {
        monoSide = std::max (monoSide, std::abs (mono.getSample (0, i) - mono.getSample (1, i)));
        // Mid is L+R and side is L−R; width 200 must keep the mid and double the side, and width 0
        // must leave no side at all.
        const float mid = normal.getSample (0, i) + normal.getSample (1, i);
        const float s = normal.getSample (0, i) - normal.getSample (1, i);
        midError = std::max (midError, std::abs (doubled.getSample (0, i) + doubled.getSample (1, i) - mid));
        sideError = std::max (sideError, std::abs (doubled.getSample (0, i) - doubled.getSample (1, i) - 2 * s));
        side = std::max (side, std::abs (s));
    }
    EXPECT_LT (monoSide, 1e-6f);
    // This guards against an empty pass: if the default width left no side signal, doubling it
    // would match trivially.
    ASSERT_GT (side, 1e-3f) << "the default width must leave a side signal to double";
    EXPECT_LT (midError, 1e-4f);
    EXPECT_LT (sideError, 1e-4f);
}

TEST_F (AudioThroughHost, bypassGlidesToTheDrySignalInAbout50msAndBack)
{
    set ("wetLevel", "100");
    const auto input = noise (2, 3 * second);
    auto reference = loadAnother();
    setOn (*reference, "wetLevel", "100");
    const auto processed = run (*reference, input, blockSize);  // never bypassed

    juce::AudioBuffer<float> output (2, 3 * second);
    juce::AudioBuffer<float> part (2, second);
    // The three one-second parts go through the fixture's instance with bypass off, on and off, so
    // it switches in at 1 s and back out at 2 s.
    for (int s = 0; s < 3; ++s)
    {
        set ("bypass", s == 1 ? "1" : "0");
        for (int c = 0; c < 2; ++c)
            part.copyFrom (c, 0, input, c, s * second, second);
        const auto out = run (part, blockSize);
        for (int c = 0; c < 2; ++c)
            output.copyFrom (c, s * second, out, c, 0, second);
    }

    // The distance from the dry signal relative to the fully processed one's, around the switch.
    const auto wetShare = [&] (int from, int to) {
        // Gives 0 when the output equals the dry input, and 1 when it is as far from the input as
        // the never-bypassed reference.
        double num = 0, den = 0;
        for (int c = 0; c < 2; ++c)
            for (int i = from; i < to; ++i)
            {
                num += std::pow (output.getSample (c, i) - input.getSample (c, i), 2);
                den += std::pow (processed.getSample (c, i) - input.getSample (c, i), 2);
            }
        return std::sqrt (num / den);
    };
    const int ms = second / 1000;
    // The bounds 0.2 and 0.55 bracket about 0.37 and allow for the glide's spread across the
    // window from 40 to 60 ms, which is samples 1920 to 2880 after the switch.
    EXPECT_GT (wetShare (second + 40 * ms, second + 60 * ms), 0.2);   // e^-1 at 50 ms
    EXPECT_LT (wetShare (second + 40 * ms, second + 60 * ms), 0.55);
    // Half a second into the bypass, the output must be the input to within a thousandth of the
    // wet part.
    EXPECT_LT (wetShare (second + 500 * ms, 2 * second), 1e-3);       // bypassed: the input
    EXPECT_GT (wetShare (2 * second + 500 * ms, 3 * second), 0.99);   // and back
}

// VST3 hosts never exceed the block size they prepared; longer blocks are tested on the processor.
// The room glides into its settings after preparation, with coefficients that move at block
// boundaries, so outputs are compared once that glide has rung out of the tail.
TEST_F (AudioThroughHost, blockSizeDoesNotChangeTheOutputOnTheStereoOrTheMonoRoad)
{
    // Both layouts run with the sidechain disabled, and each block size gets a fresh instance, so
    // nothing carries over between runs.
    for (const auto& layout : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        SCOPED_TRACE (layout.getDescription().toStdString());
        std::vector<juce::AudioBuffer<float>> outputs;
        // 333 is not a multiple of any other size here, so the block boundaries fall at different
        // samples; every output is compared with the 64-sample run over the last of five seconds.
        for (int block : { 64, 256, 333, blockSize })
        {
            auto instance = loadAnother();
            ASSERT_TRUE (useLayout (*instance, layout, juce::AudioChannelSet::disabled()));
            setOn (*instance, "wetLevel", "60");
            outputs.push_back (run (*instance, noise (layout.size(), 5 * second), block));
        }
        for (size_t i = 1; i < outputs.size(); ++i)
            EXPECT_LT (largestDifference (outputs[0], outputs[i], layout.size(), 4 * second, 5 * second), 1e-6f);
    }
}

TEST_F (AudioThroughHost, aMonoInstanceHearsWhatAStereoOneHearsOfTheSameSignalOnBothSides)
{
    auto mono = loadAnother();
    ASSERT_TRUE (useLayout (*mono, juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled()));
    setOn (*mono, "wetLevel", "80");
    set ("wetLevel", "80");

    // The same mono noise feeds both stereo inputs; the mono instance must give the mean of the
    // two stereo outputs within 1e-6 over the whole second.
    const auto one = noise (1, second);
    juce::AudioBuffer<float> both (2, second);
    both.copyFrom (0, 0, one, 0, 0, second);
    both.copyFrom (1, 0, one, 0, 0, second);
    const auto stereoOut = run (both, blockSize);
    const auto monoOut = run (*mono, one, blockSize);

    float error = 0;
    for (int i = 0; i < second; ++i)
        error = std::max (error, std::abs (monoOut.getSample (0, i) - 0.5f * (stereoOut.getSample (0, i) + stereoOut.getSample (1, i))));
    EXPECT_LT (error, 1e-6f);
}

TEST_F (AudioThroughHost, anExternalSidechainKeyDucksTheWetSignal)
{
    // Each call builds a fresh instance with a stereo main bus and the given sidechain; the
    // sidechain channels follow the two main ones in the buffer, so they start at index 2.
    const auto keyed = [this] (float keyLevel, const juce::AudioChannelSet& sidechain) {
        auto instance = loadAnother();
        EXPECT_TRUE (useLayout (*instance, juce::AudioChannelSet::stereo(), sidechain));
        setOn (*instance, "duckMode", "Ext. Sidechain");
        setOn (*instance, "ducking", "100");
        setOn (*instance, "dryLevel", "0");
        setOn (*instance, "wetLevel", "100");
        juce::AudioBuffer<float> input (2 + sidechain.size(), second);
        fillNoise (input, 0, 0.3f, 7);
        fillNoise (input, 1, 0.3f, 8);
        for (int c = 2; c < input.getNumChannels(); ++c)
            fillNoise (input, c, keyLevel, 9);  // the same key on every sidechain channel
        return run (*instance, input, blockSize);
    };
    // The silent key is the baseline: only the key level differs from the loud run.
    const auto quietKey = keyed (0.0f, juce::AudioChannelSet::stereo());
    const auto loudKey = keyed (0.9f, juce::AudioChannelSet::stereo());
    const auto loudMonoKey = keyed (0.9f, juce::AudioChannelSet::mono());

    // Energy of the left output from 0.5 s to 1 s, once the ducking has had time to act.
    const double quiet = energy (quietKey.getReadPointer (0), second / 2, second);
    const double loud = energy (loudKey.getReadPointer (0), second / 2, second);
    EXPECT_LT (loud, quiet * 0.5) << "a loud key must duck the wet signal";
    // Every key channel uses the same seed, so a mono key must give exactly the output of a stereo
    // key made of two identical channels.
    EXPECT_LT (largestDifference (loudKey, loudMonoKey, 2, 0, second), 1e-6f) << "a mono key keys both sides";
}

// A mono track: mono in, mono out, keyed by a mono or a stereo sidechain. The key is silent for
// 1.5 s, loud for 1 s and silent again; the main input is steady noise, so the wet level drops
// while the key sounds and comes back once the 250 ms release has run out.
TEST_F (AudioThroughHost, anExternalKeyDucksTheWetSignalOfAMonoTrackAsItComesAndGoes)
{
    struct Key
    {
        const char* what;
        juce::AudioChannelSet layout;
        std::vector<int> soundingChannels;  // of the sidechain
    };
    // The left and right cases show that either stereo key channel sounding alone is enough to key
    // the ducking.
    const Key keys[] = {
        { "mono key", juce::AudioChannelSet::mono(), { 0 } },
        { "stereo key, left", juce::AudioChannelSet::stereo(), { 0 } },
        { "stereo key, right", juce::AudioChannelSet::stereo(), { 1 } },
    };
    // At 48000 samples per second, the key sounds from sample 72000 to sample 120000 of 192000.
    const int keyOn = 3 * second / 2, keyOff = 5 * second / 2, length = 4 * second;

    for (const auto& key : keys)
    {
        SCOPED_TRACE (key.what);
        auto instance = loadAnother();
        ASSERT_NE (instance, nullptr);
        ASSERT_TRUE (useLayout (*instance, juce::AudioChannelSet::mono(), key.layout));
        // One main channel plus the sidechain's channels go in and one channel comes out; this
        // confirms the layout took effect before the run.
        ASSERT_EQ (instance->getTotalNumInputChannels(), 1 + key.layout.size());
        ASSERT_EQ (instance->getTotalNumOutputChannels(), 1);
        setOn (*instance, "duckMode", "Ext. Sidechain");
        setOn (*instance, "ducking", "100");
        setOn (*instance, "dryLevel", "0");
        setOn (*instance, "wetLevel", "100");

        juce::AudioBuffer<float> input (1 + key.layout.size(), length);
        input.clear();
        fillNoise (input, 0, 0.3f, 7);
        for (const int c : key.soundingChannels)
        {
            // Key channels sit after the single main channel, at 1 + c, and are cleared outside
            // the span from keyOn to keyOff.
            fillNoise (input, 1 + c, 0.9f, 9);
            input.clear (1 + c, 0, keyOn);
            input.clear (1 + c, keyOff, length - keyOff);
        }
        const auto output = run (*instance, input, blockSize);
        ASSERT_EQ (output.getNumChannels(), 1);

        const auto* wet = output.getReadPointer (0);
        // The before window skips the first second so the reverb can build; during starts half a
        // second after the key arrives; after starts one second after it stops, well past the 250
        // ms release.
        const double before = energy (wet, second, keyOn);
        const double during = energy (wet, keyOn + second / 2, keyOff);
        const double after = energy (wet, keyOff + second, length);
        ASSERT_GT (before, 1.0) << "the reverb must sound before the key comes";
        EXPECT_LT (during, before * 0.1) << "the key ducks the wet signal";
        EXPECT_GT (after, before * 0.7) << "and lets it back once it goes";
    }
}

TEST_F (AudioThroughHost, aTempoSyncedPreDelayFollowsTheHostTempo)
{
    const auto onsetAt = [this] (std::optional<double> bpm) {
        auto instance = loadAnother();
        // The play head is attached only when a tempo is given, so the nullopt case runs with
        // none.
        FixedTempo tempo (bpm.value_or (0));
        if (bpm)
            instance->setPlayHead (&tempo);
        setOn (*instance, "dryLevel", "0");
        setOn (*instance, "wetLevel", "100");
        setOn (*instance, "preDelaySync", "1/32");
        const auto out = run (*instance, impulse (2, 2 * second, second), blockSize);
        // The play head lives on the lambda's stack and is destroyed before the instance, so it is
        // detached first.
        instance->setPlayHead (nullptr);
        // The onset is measured from the impulse at 1 s, so it is the delay in samples.
        return onset (out.getReadPointer (0) + second, second, 1e-4f);
    };
    const int at120 = onsetAt (120.0);
    const int at60 = onsetAt (60.0);
    const int withoutPlayHead = onsetAt (std::nullopt);
    ASSERT_GT (at120, 0);
    // A 1/32 note is an eighth of a beat: 62.5 ms at 120 BPM and 125 ms at 60 BPM. The difference
    // of 62.5 ms is 3000 samples, and 2 samples of slack allow for rounding.
    EXPECT_NEAR (at60 - at120, 3000, 2) << "1/32 is 62.5 ms longer at 60 BPM than at 120";
    EXPECT_EQ (withoutPlayHead, at120) << "no play head means 120 BPM";
}

TEST_F (AudioThroughHost, everyStyleWithEveryBandOnGivesFiniteBoundedOutput)
{
    // All 12 bands are on, with gain 12 on odd bands and -12 on even ones, and type band % 10,
    // which runs 1 to 9 and then 0, 1, 2, so every type value from 0 to 9 is used.
    for (int band = 1; band <= 12; ++band)
    {
        set ("eq" + juce::String (band) + "On", "1");
        set ("eq" + juce::String (band) + "Gain", band % 2 ? "12" : "-12");
        set ("eq" + juce::String (band) + "Type", juce::String (band % 10));
    }
    for (int band = 1; band <= 8; ++band)
    {
        set ("dq" + juce::String (band) + "Active", "1");
        set ("dq" + juce::String (band) + "Mult", "200");
    }
    // The band settings persist across styles, so each style runs with every band on; its first
    // second must be finite, with a magnitude below 100.
    for (const char* style : { "Modern", "Vintage", "Plate" })
    {
        set ("algorithm", style);
        const auto out = run (noise (2, second), blockSize);
        EXPECT_TRUE (allFinite (out)) << style;
        EXPECT_LT (out.getMagnitude (0, second), 100.0f) << style;
    }
}

// With Tail Lock on, a large change hands the room to the second engine and the old tail rings
// on, so the output differs from the same instance with Tail Lock off; a small change does not.
// (The exact thresholds are tested on the engine pair, where values are not rounded by a host.)
TEST_F (AudioThroughHost, onlyLargeChangesHandTheTailOverWhileTailLockIsOn)
{
    struct Case { const char* id; const char* from; const char* to; bool handsOff; };
    // The pairs sit on either side of each handoff limit. Space hands off after a move of 10 but
    // not 5. Pre-delay hands off after 25.5 but not 25. Decay hands off going up by 70 or down to
    // 60, but not going up by 50 or down to 64. Distance hands off going up by 31 but not 25.
    const Case cases[] = {
        { "space", "35", "45", true },        { "space", "35", "40", false },
        { "preDelay", "10", "35", false },    { "preDelay", "10", "35.5", true },
        { "decayRate", "100", "170", true },  { "decayRate", "100", "150", false },
        { "decayRate", "100", "64", false },  { "decayRate", "100", "60", true },
        { "distance", "25", "56", true },     { "distance", "25", "50", false },
        { "algorithm", "Modern", "Plate", true },
    };
    // For each case, two fresh instances differ only in Tail Lock; each plays a second at the old
    // value, then half a second of different noise (seed 99) after the change.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + c.from + " -> " + c.to);
        juce::AudioBuffer<float> outputs[2];
        for (const bool tailLock : { true, false })
        {
            auto instance = loadAnother();
            setOn (*instance, "tailLock", tailLock ? "1" : "0");
            setOn (*instance, "wetLevel", "100");
            setOn (*instance, c.id, c.from);
            run (*instance, noise (2, second), blockSize);
            setOn (*instance, c.id, c.to);
            // Index 0 holds the run with Tail Lock on, and index 1 the run with it off.
            outputs[tailLock ? 0 : 1] = run (*instance, noise (2, second / 2, 99), blockSize);
        }
        const float difference = largestDifference (outputs[0], outputs[1], 2, 0, second / 2);
        // A handoff leaves the old tail ringing, so the outputs differ by more than 1e-3; without
        // a handoff the two instances behave alike and must agree within 1e-6.
        if (c.handsOff)
            EXPECT_GT (difference, 1e-3f);
        else
            EXPECT_LT (difference, 1e-6f);
    }
}
