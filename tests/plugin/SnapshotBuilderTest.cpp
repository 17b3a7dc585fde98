// The per-block snapshot: parameter values in their own units to engine units.
#include "plugin/VantrelReverbProcessor.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace
{
// Sets a value in the parameter's own units by converting it to 0..1 first, so the value passes
// through the parameter's range.
void setValue (VantrelReverbProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Writes straight into the raw value store without any range conversion, so NaN, infinity and
// values outside the range reach makeReverbParameters.
void setRaw (VantrelReverbProcessor& processor, const juce::String& id, float raw)
{
    processor.apvts.getRawParameterValue (id)->store (raw);
}

// Gives the processor a play head that reports only a tempo, then runs one silent block so the
// processor reads it. The play head is removed afterwards because the object lives only inside
// this function.
void setTempo (VantrelReverbProcessor& processor, double bpm)
{
    struct Tempo : juce::AudioPlayHead
    {
        double bpm;
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            return info;
        }
    } tempo;
    tempo.bpm = bpm;
    processor.setPlayHead (&tempo);
    processor.prepareToPlay (48000, 64);
    juce::AudioBuffer<float> buffer (4, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    processor.setPlayHead (nullptr);
}
} // namespace

TEST (SnapshotBuilder, defaultParametersGiveTheDefaultRoom)
{
    VantrelReverbProcessor processor;
    const auto p = processor.makeReverbParameters();
    EXPECT_EQ (p.algorithm, 0);
    EXPECT_FLOAT_EQ (p.space, 0.35f);
    EXPECT_FLOAT_EQ (p.decayScale, 1.0f);
    EXPECT_FLOAT_EQ (p.preDelayMs, 10.0f);
    EXPECT_FLOAT_EQ (p.width, 1.0f);
    EXPECT_FLOAT_EQ (p.lowCutHz, 20.0f);
    EXPECT_FLOAT_EQ (p.highCutHz, 12000.0f);
    EXPECT_FLOAT_EQ (p.brightness, 0.48f);
    EXPECT_FLOAT_EQ (p.diffusion, 0.9f);
    EXPECT_FLOAT_EQ (p.distance, 0.25f);
    EXPECT_EQ (p.duckAmount, 0.0f);
    EXPECT_EQ (p.duckMode, 1);
    EXPECT_FLOAT_EQ (p.duckThresholdDb, -20.0f);
    EXPECT_EQ (p.duckSyncReleaseMs, 0.0f);
    EXPECT_FLOAT_EQ (p.dryGain, 1.0f);
    // 0.0560 is the value the wet curve gives at 30 % in the next test.
    EXPECT_NEAR (p.wetGain, 0.0560, 1e-4);
    EXPECT_FLOAT_EQ (p.outputGain, 1.0f);
    EXPECT_FALSE (p.freeze);
    EXPECT_FALSE (p.bypass);
    for (const auto& band : p.eqBands)
        EXPECT_FALSE (band.enabled);
    for (const auto& band : p.decayBands)
        EXPECT_FALSE (band.enabled);
}

TEST (SnapshotBuilder, wetLevelFollowsItsCurveAndOutputGainIsInDecibels)
{
    VantrelReverbProcessor processor;
    // With w the wet fraction, 75 % gives (1 - 0.3) * 0.7071 * 0.5625 = 0.2784, and 100 % gives
    // 0.6 * 0.7071 = 0.42426.
    const std::pair<float, float> wet[] = { { 0, 0 }, { 30, 0.0560f }, { 75, 0.2784f }, { 100, 0.42426f } };
    for (const auto& [percent, gain] : wet)
    {
        setValue (processor, "wetLevel", percent);
        EXPECT_NEAR (processor.makeReverbParameters().wetGain, gain, 1e-4) << percent;
    }
    // Output gain is 10^(dB / 20): -24 dB gives 0.0631, 0 dB gives 1 and +12 dB gives 3.981.
    const std::pair<float, float> output[] = { { -24, 0.0631f }, { 0, 1 }, { 12, 3.981f } };
    for (const auto& [db, gain] : output)
    {
        setValue (processor, "outputGain", db);
        EXPECT_NEAR (processor.makeReverbParameters().outputGain, gain, 1e-3) << db;
    }
}

TEST (SnapshotBuilder, tempoSyncedTimesAreClampedToWhatTheEngineHolds)
{
    struct Case { const char* id; int division; double bpm; float preDelayMs, duckReleaseMs; };
    // Each case sets only one sync control, so the other field keeps its default: pre-delay 10 ms
    // or duck release 0. At -5 BPM, division 16 gives no time, so duck release stays at 0.
    const Case cases[] = {
        { "preDelaySync", 12, 120, 250, 0 },   // 1/4 at 120 is 500 ms, the line holds 250
        { "preDelaySync", 6, 120, 125, 0 },    // 1/16
        { "preDelaySync", 16, 1, 250, 0 },     // any tempo, however slow
        { "preDelaySync", 6, 0, 10, 0 },       // a tempo of 0 leaves it unsynced
        { "duckSync", 1, 300, 10, 12.5f },     // 1/64
        { "duckSync", 1, 400, 10, 10 },        // 9.375 ms raised to 10
        { "duckSync", 16, 60, 10, 2000 },      // 4000 ms lowered to 2000
        { "duckSync", 16, -5, 10, 0 },
    };
    for (const auto& c : cases)
    {
        // A fresh processor per case keeps one case's sync setting and tempo from carrying into
        // the next.
        VantrelReverbProcessor processor;
        setValue (processor, c.id, static_cast<float> (c.division));
        // The tempo reaches the snapshot only through a processed block, which setTempo runs.
        setTempo (processor, c.bpm);
        const auto p = processor.makeReverbParameters();
        EXPECT_FLOAT_EQ (p.preDelayMs, c.preDelayMs) << c.id << " " << c.division << " at " << c.bpm;
        EXPECT_FLOAT_EQ (p.duckSyncReleaseMs, c.duckReleaseMs) << c.id << " " << c.division << " at " << c.bpm;
    }
}

TEST (SnapshotBuilder, bandsAreEnabledOnlyWhenSwitchedOnAndNotBypassed)
{
    struct Case { float on, bypass; bool enabled; };
    // A band is enabled only when its switch is 1 and its bypass is 0; each pair of values drives
    // an EQ band and a decay band together.
    const Case cases[] = { { 1, 0, true }, { 1, 1, false }, { 0, 0, false }, { 0, 1, false } };
    for (const auto& c : cases)
    {
        VantrelReverbProcessor processor;
        setValue (processor, "eq3On", c.on);
        setValue (processor, "eq3Bypass", c.bypass);
        setValue (processor, "dq5Active", c.on);
        setValue (processor, "dq5Bypass", c.bypass);
        const auto p = processor.makeReverbParameters();
        // Band parameters count from 1 and the arrays from 0, so eq3 is eqBands[2] and dq5 is
        // decayBands[4].
        EXPECT_EQ (p.eqBands[2].enabled, c.enabled);
        EXPECT_EQ (p.decayBands[4].enabled, c.enabled);
    }
}

TEST (SnapshotBuilder, bandFieldsAndChoicesAreRounded)
{
    VantrelReverbProcessor processor;
    setValue (processor, "eq12Freq", 5000);
    setValue (processor, "eq12Gain", -7.5f);
    setValue (processor, "eq12Type", 8);
    setValue (processor, "eq12Chan", 4);
    setValue (processor, "dq8Mult", 150);
    setValue (processor, "dq8Type", 3);
    setValue (processor, "freezeMode", 2);
    const auto p = processor.makeReverbParameters();
    EXPECT_NEAR (p.eqBands[11].frequencyHz, 5000, 0.5);
    EXPECT_NEAR (p.eqBands[11].gainDb, -7.5, 1e-4);
    EXPECT_EQ (p.eqBands[11].type, 8);
    EXPECT_EQ (p.eqBands[11].channel, 4);
    EXPECT_NEAR (p.decayBands[7].decayPercent, 150, 0.01) << "a percentage, not scaled";
    EXPECT_EQ (p.decayBands[7].type, 3);
    // freezeMode choice 2 sets infiniteHold on its own, while freeze stays off.
    EXPECT_TRUE (p.infiniteHold) << "Infinite Hold is chosen even while freeze is off";
    EXPECT_FALSE (p.freeze);
}

TEST (SnapshotBuilder, valuesThatAreNotFiniteOrOutOfRangeNeverReachTheEngine)
{
    VantrelReverbProcessor processor;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    setRaw (processor, "space", nan);
    setRaw (processor, "algorithm", 7);
    setRaw (processor, "decayRate", inf);
    setRaw (processor, "preDelay", -50);
    setRaw (processor, "eq1Type", nan);
    setRaw (processor, "eq1Chan", -3);
    setRaw (processor, "eq2Freq", 1e9f);
    setRaw (processor, "dq1Type", 99);
    setRaw (processor, "outputGain", -inf);

    const auto p = processor.makeReverbParameters();
    // A non-finite value falls back to the default rather than the range limit: infinity on
    // decayRate gives the default scale 1.0. Finite values out of range are clamped: pre-delay -50
    // ms to 0, 1e9 Hz to 20000, type 99 to 3 and algorithm 7 to 2.
    EXPECT_FLOAT_EQ (p.space, 0.35f) << "NaN reads as the default";
    EXPECT_EQ (p.algorithm, 2) << "clamped to the last style";
    EXPECT_FLOAT_EQ (p.decayScale, 1.0f);
    EXPECT_FLOAT_EQ (p.preDelayMs, 0.0f);
    EXPECT_EQ (p.eqBands[0].type, 0);
    EXPECT_EQ (p.eqBands[0].channel, 0);
    EXPECT_FLOAT_EQ (p.eqBands[1].frequencyHz, 20000.0f);
    EXPECT_EQ (p.decayBands[0].type, 3);
    EXPECT_FLOAT_EQ (p.outputGain, 1.0f) << "minus infinity is not a usable value: the default 0 dB";
}
