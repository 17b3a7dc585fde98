// The 21 factory presets applied to a real processor, as the host sees them.
#include "support/GestureRecorder.h"
#include "PresetFixture.h"

namespace
{
using FactoryPresets = PresetStoreFixture;

// numValues counts the parameter values the preset lists, not the processor's parameters.
struct Row
{
    const char* name;
    const char* category;
    size_t numValues;
};

// Names, categories and value counts of the factory table, in browser order.
constexpr Row factoryTable[] = {
    { "Default", "Basics", 12 },          { "Natural Room", "Basics", 16 },
    { "Vocal Hall", "Vocals", 14 },       { "Vocal Ride", "Vocals", 17 },
    { "Vocal Clean Space", "Vocals", 47 }, { "Vocal Intimate Plate", "Vocals", 46 },
    { "Vocal Wide Dark", "Vocals", 47 },  { "Drum Room", "Rooms", 16 },
    { "Drum Glue Room", "Rooms", 44 },    { "Snare Tight Plate", "Plates", 49 },
    { "Punchy Drum Chamber", "Rooms", 51 }, { "Dark Drum Bloom", "Rooms", 45 },
    { "Bright Chamber", "Rooms", 16 },    { "Pure Studio Plate", "Plates", 20 },
    { "Tight Plate", "Plates", 16 },      { "Vintage Plate", "Plates", 24 },
    { "Endless Wash", "Spaces", 14 },     { "Huge Space", "Spaces", 13 },
    { "Dark Hall", "Halls", 18 },         { "Smooth Hall", "Halls", 16 },
    { "Pumped Pad", "FX", 13 },
};

// Converts the current normalised value back into the parameter's own units, the units presets
// list their values in.
float denormalised (juce::RangedAudioParameter& p)
{
    return p.convertFrom0to1 (p.getValue());
}

// Row i of the store must match row i of the table by name, category and value count, and each
// description must end with a full stop.
TEST_F (FactoryPresets, areTheTwentyOneRowsInBrowserOrder)
{
    const auto& presets = store.getFactoryPresets();
    // Asserted first so the indexed loop cannot read past either array.
    ASSERT_EQ (presets.size(), std::size (factoryTable));
    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ (presets[i].name, factoryTable[i].name) << "row " << i;
        EXPECT_EQ (presets[i].category, factoryTable[i].category) << factoryTable[i].name;
        EXPECT_EQ (presets[i].values.size(), factoryTable[i].numValues) << factoryTable[i].name;
        EXPECT_TRUE (presets[i].description.endsWith (".")) << factoryTable[i].name;
    }
}

TEST_F (FactoryPresets, nameOnlyExistingParametersWithValuesInsideTheirRanges)
{
    for (const auto& preset : store.getFactoryPresets())
        for (const auto& [id, value] : preset.values)
        {
            auto* p = processor.apvts.getParameter (id);
            // An ID that the layout lacks gives a null parameter and stops the test there.
            ASSERT_NE (p, nullptr) << preset.name << ": " << id;
            const auto& range = p->getNormalisableRange();
            EXPECT_GE (value, range.start) << preset.name << ": " << id;
            EXPECT_LE (value, range.end) << preset.name << ": " << id;
            // Parameters with a step of 1 or more must get whole values, so a listed 2.4 would
            // fail.
            if (range.interval >= 1.0f)
            {
                EXPECT_EQ (value, std::round (value)) << preset.name << ": " << id;
            }
        }
}

TEST_F (FactoryPresets, setTheirOwnValuesAndEveryOtherParameterToItsDefault)
{
    const auto& presets = store.getFactoryPresets();
    for (size_t index = 0; index < presets.size(); ++index)
    {
        // Start from somewhere else, so that no default is left over by chance.
        juce::Random random (static_cast<juce::int64> (index) + 1);
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost (random.nextFloat());

        store.applyFactoryPreset (static_cast<int> (index));

        // Map from ID to listed value. A duplicate ID keeps the later value.
        std::map<juce::String, float> listed;
        for (const auto& [id, value] : presets[index].values)
            listed[id] = value;

        for (auto* raw : processor.getParameters())
        {
            auto& p = *dynamic_cast<juce::RangedAudioParameter*> (raw);
            const auto found = listed.find (p.paramID);
            const auto& range = p.getNormalisableRange();
            // The preset's own value if it is listed, otherwise the layout default converted from
            // normalised into real units.
            const auto expected = found != listed.end() ? found->second : p.convertFrom0to1 (p.getDefaultValue());
            // The tolerance is 1e-5 of the whole range. A 20 to 20000 range allows about 0.2.
            EXPECT_NEAR (denormalised (p), expected, (range.end - range.start) * 1.0e-5f)
                << presets[index].name << ": " << p.paramID << (found != listed.end() ? " (listed)" : " (default)");
        }
    }
}

TEST_F (FactoryPresets, reachTheHostAsOneGesturePerDefaultThenOnePerRowValue)
{
    const auto& presets = store.getFactoryPresets();
    const auto& parameters = processor.getParameters();
    for (size_t index = 0; index < presets.size(); ++index)
    {
        std::vector<GestureEvent> expected;
        // First comes each parameter in index order, reset to its default as its own begin, change
        // and end gesture, with the value normalised.
        for (int i = 0; i < parameters.size(); ++i)
            expected.insert (expected.end(), { { GestureEvent::begin, i },
                                               { GestureEvent::change, i, parameters[i]->getDefaultValue() },
                                               { GestureEvent::end, i } });
        // Then each listed value follows in the preset's order, normalised, so a listed parameter
        // gets two gestures: the reset and then its value.
        for (const auto& [id, value] : presets[index].values)
        {
            auto& p = parameter (id);
            const auto i = p.getParameterIndex();
            expected.insert (expected.end(), { { GestureEvent::begin, i },
                                               { GestureEvent::change, i, p.convertTo0to1 (value) },
                                               { GestureEvent::end, i } });
        }

        // Created for each preset just before the apply, so each comparison covers one preset's
        // events.
        GestureRecorder recorder (processor);
        store.applyFactoryPreset (static_cast<int> (index));
        EXPECT_EQ (recorder.events, expected) << presets[index].name;
    }
}

TEST_F (FactoryPresets, defaultSetsItsTwelveValuesAndLeavesTheRestAtTheLayoutDefaults)
{
    store.applyFactoryPreset (0);

    // Mixes the twelve listed values with layout defaults for the parameters the preset leaves
    // alone.
    const std::pair<const char*, float> expected[] = {
        { "algorithm", 0 },     { "space", 42 },     { "decayRate", 100 }, { "preDelay", 18 },
        { "brightness", 48 },   { "diffusion", 80 }, { "distance", 32 },   { "dryLevel", 100 },
        { "wetLevel", 20 },     { "lowCut", 100 },   { "highCut", 10000 }, { "width", 105 },
        { "duckMode", 1 },      { "ducking", 0 },    { "tailLock", 1 },    { "bypass", 0 },
        { "freeze", 0 },        { "eq1On", 0 },      { "dq1Active", 0 },   { "eq5Freq", 266.70f },
        { "duckThreshold", -20 },
    };
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (valueOf (id), value, std::abs (value) * 1.0e-4f + 1.0e-4f) << id;
}

TEST_F (FactoryPresets, tightPlateSetsTheStyleAfterSpaceDecayAndPreDelay)
{
    GestureRecorder recorder (processor);
    store.applyFactoryPreset (14);
    ASSERT_EQ (store.getFactoryPresets()[14].name, "Tight Plate");

    std::vector<int> rowBegins;
    // Skips the first 158 × 3 events, the begin, change and end reset of each of the 158
    // parameters, leaving the preset's own rows.
    for (size_t i = 158 * 3; i < recorder.events.size(); ++i)
        if (recorder.events[i].kind == GestureEvent::begin)
            rowBegins.push_back (recorder.events[i].parameterIndex);
    // Asserted before the first four entries are indexed.
    ASSERT_GE (rowBegins.size(), 4u);
    EXPECT_EQ (rowBegins[0], parameter ("space").getParameterIndex());
    EXPECT_EQ (rowBegins[1], parameter ("decayRate").getParameterIndex());
    EXPECT_EQ (rowBegins[2], parameter ("preDelay").getParameterIndex());
    // Rows arrive in table order, so the style, algorithm 2, is applied after space, decay and
    // pre-delay.
    EXPECT_EQ (rowBegins[3], parameter ("algorithm").getParameterIndex());
    EXPECT_EQ (valueOf ("algorithm"), 2.0f);
}

TEST_F (FactoryPresets, pumpedPadPumpsWithALongerRelease)
{
    // Index 20 is the last row, "Pumped Pad".
    store.applyFactoryPreset (20);
    EXPECT_EQ (valueOf ("duckMode"), 4.0f);
    EXPECT_NEAR (valueOf ("duckRelease"), 130.0f, 1.0e-3f);
    EXPECT_NEAR (valueOf ("duckThreshold"), -25.0f, 1.0e-4f);
}

TEST_F (FactoryPresets, ignoreAnIndexOutsideTheTable)
{
    setValue ("space", 12.0f);
    const auto before = stateText();
    // -1 is below the table, 21 is one past its 21 rows, and 1000 is far past it.
    for (int index : { -1, 21, 1000 })
    {
        GestureRecorder recorder (processor);
        store.applyFactoryPreset (index);
        EXPECT_TRUE (recorder.events.empty()) << index;
        EXPECT_EQ (stateText(), before) << index;
    }
}

TEST_F (FactoryPresets, leaveTheDisplaySettingsAlone)
{
    auto& state = processor.apvts.state;
    state.setProperty ("uiEqRange", 2, nullptr);
    state.setProperty ("dryWetView", true, nullptr);

    // Index 5 is "Vocal Intimate Plate".
    store.applyFactoryPreset (5);

    EXPECT_EQ (static_cast<int> (state.getProperty ("uiEqRange")), 2);
    EXPECT_TRUE (static_cast<bool> (state.getProperty ("dryWetView")));
}
} // namespace
