// Every control reaches its own field of the engine's snapshot, and only that field.
#include "plugin/VantrelReverbProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace vantrel;

namespace
{
// One named number of the flattened snapshot. Ints and bools are stored as double, with bools as 0
// or 1, so every field can be compared the same way.
struct Field
{
    std::string name;
    double value;
};

// The snapshot as a flat list of named numbers, bands included.
std::vector<Field> flatten (const ReverbParameters& p)
{
    // Fields are always listed in this fixed order, so two flattened snapshots can be compared
    // entry by entry by index.
    std::vector<Field> f {
        { "algorithm", static_cast<double> (p.algorithm) },
        { "space", p.space },
        { "decayScale", p.decayScale },
        { "brightness", p.brightness },
        { "diffusion", p.diffusion },
        { "distance", p.distance },
        { "preDelayMs", p.preDelayMs },
        { "width", p.width },
        { "lowCutHz", p.lowCutHz },
        { "highCutHz", p.highCutHz },
        { "duckAmount", p.duckAmount },
        { "duckMode", static_cast<double> (p.duckMode) },
        { "duckThresholdDb", p.duckThresholdDb },
        { "duckAttackScale", p.duckAttackScale },
        { "duckReleaseScale", p.duckReleaseScale },
        { "duckSyncReleaseMs", p.duckSyncReleaseMs },
        { "dryGain", p.dryGain },
        { "wetGain", p.wetGain },
        { "outputGain", p.outputGain },
        { "freeze", p.freeze ? 1.0 : 0.0 },
        { "infiniteHold", p.infiniteHold ? 1.0 : 0.0 },
        { "freezeFadeInSeconds", p.freezeFadeInSeconds },
        { "freezeFadeOutSeconds", p.freezeFadeOutSeconds },
        { "bypass", p.bypass ? 1.0 : 0.0 },
    };
    for (std::size_t b = 0; b < p.eqBands.size(); ++b)
    {
        const auto& band = p.eqBands[b];
        // Names carry the zero-based band index, the same text a WiringCase uses to name its
        // field, for example eqBands[6].q for eq7Q.
        const auto at = "eqBands[" + std::to_string (b) + "].";
        f.push_back ({ at + "frequencyHz", band.frequencyHz });
        f.push_back ({ at + "gainDb", band.gainDb });
        f.push_back ({ at + "q", band.q });
        f.push_back ({ at + "type", static_cast<double> (band.type) });
        f.push_back ({ at + "channel", static_cast<double> (band.channel) });
        f.push_back ({ at + "enabled", band.enabled ? 1.0 : 0.0 });
    }
    // Decay bands have no channel, so each adds five entries, against six for an EQ band.
    for (std::size_t b = 0; b < p.decayBands.size(); ++b)
    {
        const auto& band = p.decayBands[b];
        const auto at = "decayBands[" + std::to_string (b) + "].";
        f.push_back ({ at + "frequencyHz", band.frequencyHz });
        f.push_back ({ at + "decayPercent", band.decayPercent });
        f.push_back ({ at + "q", band.q });
        f.push_back ({ at + "type", static_cast<double> (band.type) });
        f.push_back ({ at + "enabled", band.enabled ? 1.0 : 0.0 });
    }
    return f;
}

// One case: a single parameter set to value must change only field, and change it to expected in
// the snapshot's own units.
struct WiringCase
{
    const char* parameter;
    float value;        // in the parameter's own units
    const char* field;  // nullptr: no field of the snapshot may move
    double expected;
    friend void PrintTo (const WiringCase& c, std::ostream* os) { *os << c.parameter << " = " << c.value; }
};

// The test is parameterised over WiringCase; PrintTo makes gtest show the parameter and its value
// when a case fails.
class SnapshotWiring : public testing::TestWithParam<WiringCase> {};
} // namespace

TEST_P (SnapshotWiring, aControlMovedAloneChangesItsOwnFieldAndNoOther)
{
    const auto& c = GetParam();
    VantrelReverbProcessor processor;
    // The default snapshot of a fresh processor is the baseline each case compares against.
    const auto before = flatten (processor.makeReverbParameters());

    auto* parameter = processor.apvts.getParameter (c.parameter);
    ASSERT_NE (parameter, nullptr) << c.parameter;
    // The value is given in the parameter's own units and converted to 0..1 before it is set.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.value));
    const auto after = flatten (processor.makeReverbParameters());

    // Both lists come from flatten, so a change in size would mean the band arrays themselves
    // changed length.
    ASSERT_EQ (before.size(), after.size());
    // A case with no field counts as found from the start; otherwise the named field must turn up
    // in the list.
    bool found = c.field == nullptr;
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        if (c.field != nullptr && after[i].name == c.field)
        {
            found = true;
            // The tolerance is relative, 1e-4 times the expected value but never below 1e-4
            // absolute, so 5000 Hz may be off by 0.5 and 0.4 by 1e-4.
            EXPECT_NEAR (after[i].value, c.expected, 1e-4 * std::max (1.0, std::abs (c.expected))) << after[i].name;
            // A case whose value equals the default would pass without proving any wiring, so the
            // field must actually move.
            EXPECT_NE (after[i].value, before[i].value) << "the case must move its field away from the default";
        }
        else
        {
            // Every other field must match its default exactly, with no tolerance. This catches a
            // control that also leaks into a neighbouring field or into another band.
            EXPECT_EQ (after[i].value, before[i].value) << after[i].name << " moved with " << c.parameter;
        }
    }
    // Fails when the named field is not in the flattened list at all, for example when a case
    // names a field that flatten does not produce.
    EXPECT_TRUE (found) << c.field;
}

// Expected values follow the unit rules of the snapshot: percentages / 100, the wet curve
// (1 - 0.4 w) * 0.7071 w^2, decibels to gain, and tempo divisions at the 120 BPM assumed until a
// host reports its tempo (a sixteenth is 125 ms).
INSTANTIATE_TEST_SUITE_P (
    SnapshotBuilder, SnapshotWiring,
    testing::Values (WiringCase { "space", 50, "space", 0.5 },
                     WiringCase { "algorithm", 2, "algorithm", 2 },
                     WiringCase { "decayRate", 200, "decayScale", 2.0 },
                     WiringCase { "ducking", 60, "duckAmount", 0.6 },
                     WiringCase { "duckMode", 3, "duckMode", 3 },
                     WiringCase { "duckThreshold", -35, "duckThresholdDb", -35 },
                     WiringCase { "duckAttack", 250, "duckAttackScale", 2.5 },
                     WiringCase { "duckRelease", 50, "duckReleaseScale", 0.5 },
                     WiringCase { "brightness", 80, "brightness", 0.8 },
                     WiringCase { "diffusion", 40, "diffusion", 0.4 },
                     WiringCase { "distance", 70, "distance", 0.7 },
                     WiringCase { "preDelay", 120, "preDelayMs", 120 },
                     WiringCase { "width", 150, "width", 1.5 },
                     WiringCase { "lowCut", 200, "lowCutHz", 200 },
                     WiringCase { "highCut", 5000, "highCutHz", 5000 },
                     WiringCase { "dryLevel", 40, "dryGain", 0.4 },
                     WiringCase { "wetLevel", 75, "wetGain", 0.27842 },
                     WiringCase { "outputGain", -24, "outputGain", 0.063096 },
                     WiringCase { "preDelaySync", 6, "preDelayMs", 125 },
                     WiringCase { "duckSync", 6, "duckSyncReleaseMs", 125 },
                     WiringCase { "freeze", 1, "freeze", 1 },
                     WiringCase { "freezeMode", 2, "infiniteHold", 1 },
                     WiringCase { "freezeFadeIn", 2, "freezeFadeInSeconds", 2 },
                     WiringCase { "freezeFadeOut", 3, "freezeFadeOutSeconds", 3 },
                     WiringCase { "bypass", 1, "bypass", 1 },
                     WiringCase { "tailLock", 0, nullptr, 0 },
                     WiringCase { "eq7Freq", 3000, "eqBands[6].frequencyHz", 3000 },
                     WiringCase { "eq7Gain", 6, "eqBands[6].gainDb", 6 },
                     WiringCase { "eq7Q", 2, "eqBands[6].q", 2 },
                     WiringCase { "eq7Type", 9, "eqBands[6].type", 9 },
                     WiringCase { "eq7Chan", 3, "eqBands[6].channel", 3 },
                     WiringCase { "eq7On", 1, "eqBands[6].enabled", 1 },
                     WiringCase { "dq3Freq", 700, "decayBands[2].frequencyHz", 700 },
                     WiringCase { "dq3Mult", 150, "decayBands[2].decayPercent", 150 },
                     WiringCase { "dq3Q", 3, "decayBands[2].q", 3 },
                     WiringCase { "dq3Type", 3, "decayBands[2].type", 3 },
                     WiringCase { "dq3Active", 1, "decayBands[2].enabled", 1 }),
    [] (const auto& info) { return std::string (info.param.parameter); });
