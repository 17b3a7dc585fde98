/*
 * Checks the tempo-sync division table and the band parameter names against fixed expectations. It
 * covers the seventeen divisions in order, with their labels and lengths in quarter notes, and the
 * choice list built from the same table. It covers the conversion of a division to milliseconds at
 * a tempo and the inputs that give no time at all. It also covers how zero-based band indices
 * become parameter IDs.
 */
#include "plugin/ParamIDs.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST (SyncDivisions, runFromOffToAWholeNoteByIncreasingLength)
{
    // Lengths are in quarter notes: a triplet is two thirds of its plain value and a dotted value
    // one and a half times it, so 1/16T is 1/6 and 1/16D is 0.375.
    const std::pair<const char*, double> expected[] = {
        { "Off", 0 },          { "1/64", 0.0625 },   { "1/32T", 1.0 / 12 }, { "1/32", 0.125 }, { "1/16T", 1.0 / 6 },
        { "1/32D", 0.1875 },   { "1/16", 0.25 },     { "1/8T", 1.0 / 3 },   { "1/16D", 0.375 }, { "1/8", 0.5 },
        { "1/4T", 2.0 / 3 },   { "1/8D", 0.75 },     { "1/4", 1 },          { "1/2T", 4.0 / 3 }, { "1/4D", 1.5 },
        { "1/2", 2 },          { "1/1", 4 },
    };
    ASSERT_EQ (std::size (expected), kSyncDivisions.size());
    const auto choices = makeSyncDivisionChoices();
    ASSERT_EQ (choices.size(), 17);
    for (size_t i = 0; i < kSyncDivisions.size(); ++i)
    {
        EXPECT_STREQ (kSyncDivisions[i].label, expected[i].first);
        EXPECT_EQ (choices[static_cast<int> (i)], expected[i].first);
        // The expected doubles are cast to float and compared exactly, so the table must hold the
        // float nearest to each value, for example the one for 1.0 / 12.
        EXPECT_EQ (kSyncDivisions[i].quarterNotes, static_cast<float> (expected[i].second)) << expected[i].first;
        if (i > 0) {
            // Each entry must be strictly longer than the one before it, so no two divisions may
            // share a length.
            EXPECT_GT (kSyncDivisions[i].quarterNotes, kSyncDivisions[i - 1].quarterNotes);
        }
    }
}

TEST (SyncDivisions, convertAtTheHostTempo)
{
    struct Case { int index; double bpm; float ms; };
    // Milliseconds are 60000 / bpm times the length in quarter notes. Index 6 (1/16, 0.25) at 90
    // BPM gives 666.67 * 0.25, and index 7 (1/8T, 1/3) at 120 BPM gives 500 / 3. Both come to
    // 166.67 ms.
    const Case cases[] = { { 12, 120, 500 }, { 11, 120, 375 }, { 16, 120, 2000 }, { 1, 120, 31.25f },
                           { 12, 60, 1000 }, { 6, 90, 166.666672f }, { 7, 120, 166.666672f } };
    for (const auto& c : cases)
    {
        const auto ms = syncDivisionMilliseconds (c.index, c.bpm);
        ASSERT_TRUE (ms.has_value()) << c.index;
        EXPECT_FLOAT_EQ (*ms, c.ms) << kSyncDivisions[static_cast<size_t> (c.index)].label << " at " << c.bpm;
    }
}

TEST (SyncDivisions, offUnknownIndicesAndUnusableTemposGiveNoTime)
{
    // Index 0 is Off and 17 is one past the last division; a tempo of zero, below zero or NaN also
    // gives no value.
    const std::pair<int, double> cases[] = { { 0, 120 }, { -1, 120 }, { 17, 120 }, { 12, 0 }, { 12, -120 },
                                             { 12, std::numeric_limits<double>::quiet_NaN() } };
    for (const auto& [index, bpm] : cases)
        EXPECT_FALSE (syncDivisionMilliseconds (index, bpm).has_value()) << index << " at " << bpm;
}

TEST (BandParameterIds, numberBandsFromOneWithoutLeadingZeros)
{
    // The first argument is zero-based and the name counts from one, so 0 gives eq1 and 9 gives
    // eq10, with no zero padding.
    EXPECT_EQ (eqBandParameterId (0, "Freq"), "eq1Freq");
    EXPECT_EQ (eqBandParameterId (9, "Freq"), "eq10Freq");
    EXPECT_EQ (eqBandParameterId (11, "Bypass"), "eq12Bypass");
    EXPECT_EQ (decayBandParameterId (2, "Mult"), "dq3Mult");
    EXPECT_EQ (decayBandParameterId (7, "Active"), "dq8Active");
}
