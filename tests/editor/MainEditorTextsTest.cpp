// Space shows and takes a decay time; Decay Rate shows whole percent.
#include "editor/MainEditorTexts.h"
#include "engine/BiquadDesign.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace
{
struct SpaceText
{
    double space;
    float decayRate;
    const char* text;
};

// 0.65 s at Space 0 to 10 s at Space 100 in even log steps, times Decay Rate, within 0.2..40 s.
TEST (SpaceText, showsTheDecayTimeAtTheCurrentDecayRate)
{
    const SpaceText cases[] = {
        { 35.0, 100.0f, "1.7 s" },   // the defaults
        { 35.0, 200.0f, "3.4 s" },
        { 100.0, 400.0f, "40.0 s" }, // stops at 40
        { 0.0, 25.0f, "0.2 s" },     // 0.1625 s stops at 0.2
        { 100.0, 100.0f, "10.0 s" },
    };
    for (const auto& c : cases)
    {
        std::atomic<float> decayRate { c.decayRate };
        EXPECT_EQ (spaceValueToText (c.space, &decayRate), c.text) << c.space << " at " << c.decayRate;
    }
}

TEST (SpaceText, withoutDecayRateOrWithAnUnusableOneCountsItAsOneHundredPercent)
{
    std::atomic<float> nan { std::numeric_limits<float>::quiet_NaN() };
    EXPECT_EQ (spaceValueToText (35.0, nullptr), "1.7 s");
    EXPECT_EQ (spaceValueToText (35.0, &nan), "1.7 s");
    EXPECT_NEAR (spaceTextToValue ("2", nullptr), 41.12, 0.01);
}

struct SpaceTyped
{
    const char* typed;
    float decayRate;
    double space;
};

TEST (SpaceText, typedSecondsBecomeTheSpaceThatGivesThem)
{
    const SpaceTyped cases[] = {
        { "2", 100.0f, 41.12 },  // ln (2 / 0.65) / ln (10 / 0.65)
        { "2 s", 100.0f, 41.12 },
        { "0.1", 100.0f, 0.0 },
        { "50", 100.0f, 100.0 },
        { "4", 200.0f, 41.12 },  // twice the rate: twice the time at the same Space
        { "1", 10.0f, 66.48 },   // a rate below 25 % counts as 25 %: Space for 4 s
        { "nan", 100.0f, 0.0 },  // no digits: 0 s, the shortest time
        { "inf", 100.0f, 0.0 },
        { "1e9", 100.0f, 100.0 },
        { "-3", 100.0f, 0.0 },
    };
    for (const auto& c : cases)
    {
        std::atomic<float> decayRate { c.decayRate };
        const double v = spaceTextToValue (c.typed, &decayRate);
        EXPECT_NEAR (v, c.space, 0.01) << c.typed << " at " << c.decayRate;
        EXPECT_TRUE (std::isfinite (v));
    }
}

TEST (SpaceText, invertsTheDecayTimeInsideItsRange)
{
    for (const float rate : { 50.0f, 100.0f, 300.0f })
    {
        std::atomic<float> decayRate { rate };
        for (double space = 0.0; space <= 100.0; space += 12.5)
        {
            const float seconds = decayTimeSeconds (static_cast<float> (space) * 0.01f, rate * 0.01f);
            if (seconds > 0.2f && seconds < 40.0f)
                EXPECT_NEAR (spaceTextToValue (juce::String (seconds, 5), &decayRate), space, 0.01) << space << " at " << rate;
        }
    }
}

TEST (DecayRateText, roundsToWholePercent)
{
    EXPECT_EQ (decayRateValueToText (100.0), "100 %");
    EXPECT_EQ (decayRateValueToText (137.6), "138 %");
    EXPECT_EQ (decayRateValueToText (25.0), "25 %");
}

TEST (VersionLabel, namesTheReleaseAsTheHeaderDrawsIt)
{
    EXPECT_EQ (versionLabel(), "v1.9b");
}
} // namespace
