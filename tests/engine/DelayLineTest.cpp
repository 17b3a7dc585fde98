/*
 * Checks the DelayLine ring buffer. prepare sizes the ring to a power of two with a matching mask
 * and a zero write index. write stores a sample and advances, and read(d) returns the sample
 * written d writes earlier, with cubic interpolation for fractional delays. Delays outside the
 * usable range clamp to the newest or the farthest clean sample instead of wrapping. Unprepared or
 * badly sized lines read silence or fall back to the smallest ring. The run variants are compared
 * sample for sample with single reads and writes, including across the ring's end and for a ring
 * placed at an offset in its buffer.
 */
#include "engine/DelayLine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <limits>
#include <random>
#include <vector>
#include <ostream>

using namespace vantrel;

namespace
{
// Prepares a 0.012 s line, which is 1024 slots at 48 kHz, and writes the samples in order, so the
// last one listed is read at delay 0.
DelayLine lineHolding (std::initializer_list<float> samples, double rate = 48000.0, float seconds = 0.012f)
{
    DelayLine line;
    line.prepare (rate, seconds);
    for (float s : samples)
        line.write (s);
    return line;
}
} // namespace

// A sample rate and a length in seconds, with the ring length prepare must choose; PrintTo names
// the case in gtest output.
struct RingSize
{
    double rate;
    float seconds;
    std::size_t length;
    friend void PrintTo (const RingSize& r, std::ostream* os) { *os << r.rate << " Hz, " << r.seconds << " s"; }
};

class DelayLineSizes : public testing::TestWithParam<RingSize> {};

TEST_P (DelayLineSizes, roundUpToThePowerOfTwoAboveTheDelayPlusMargin)
{
    DelayLine line;
    line.prepare (GetParam().rate, GetParam().seconds);
    EXPECT_EQ (line.size(), GetParam().length);
    // The mask equals length minus one, which only works for wrapping indices because every length
    // is a power of two.
    EXPECT_EQ (line.mask, GetParam().length - 1);
    EXPECT_EQ (line.writeIndex, 0u);
}

// Worked: 14400 samples round to 16384, 18522 to 32768, 576 to 1024 and 2400 to 4096. The last
// pair shows the margin is eight samples, since 1016 + 8 fits 1024 but 1017 + 8 does not.
INSTANTIATE_TEST_SUITE_P (DelayLine, DelayLineSizes,
                          testing::Values (RingSize { 48000, 0.3f, 16384 }, RingSize { 44100, 0.42f, 32768 },
                                           RingSize { 48000, 0.012f, 1024 }, RingSize { 48000, 0.05f, 4096 },
                                           // 1016 samples plus the margin fill 1024 exactly; one more doubles it.
                                           RingSize { 2032, 0.5f, 1024 }, RingSize { 2034, 0.5f, 2048 }));

TEST (DelayLine, wholeDelaysReturnTheSampleWrittenThatManyWritesEarlier)
{
    const auto line = lineHolding ({ 1, 2, 3, 4 });
    EXPECT_EQ (line.read (0), 4.0f);
    EXPECT_EQ (line.read (1), 3.0f);
    EXPECT_EQ (line.read (2), 2.0f);
    EXPECT_EQ (line.read (3), 1.0f);
    // Delay 4 reaches a slot never written, which prepare left at zero.
    EXPECT_EQ (line.read (4), 0.0f);
}

TEST (DelayLine, fractionalReadReproducesAStraightLine)
{
    const auto line = lineHolding ({ 1, 2, 3, 4 });
    // On collinear samples 1 to 4 the cubic reduces to the line itself, so 1.5 back lands exactly
    // on 2.5 and 1.25 back on 2.75.
    EXPECT_EQ (line.read (1.5f), 2.5f);
    EXPECT_EQ (line.read (1.25f), 2.75f);
}

TEST (DelayLine, fractionalReadIsCubicNotLinear)
{
    // Samples of n^2: the Hermite curve through 25, 16, 9, 4 passes 3.5^2 = 12.25 halfway; a linear read gives 12.5.
    const auto line = lineHolding ({ 1, 4, 9, 16, 25 });
    EXPECT_EQ (line.read (1.5f), 12.25f);
}

TEST (DelayLine, clearSilencesEveryReadAndKeepsTheWritePosition)
{
    auto line = lineHolding ({ 1, 2, 3, 4, 5 });
    line.clear();
    // Five writes leave the index at 5; clear zeroes the contents without rewinding it, so later
    // writes continue from the same slot.
    EXPECT_EQ (line.writeIndex, 5u);
    for (float d : { 0.0f, 0.5f, 1.0f, 3.7f, 100.0f })
        EXPECT_EQ (line.read (d), 0.0f) << d;
}

TEST (DelayLine, writeIndexWrapsAroundTheRing)
{
    DelayLine line;
    line.prepare (48000, 0.012f);  // 1024 slots
    for (int n = 0; n < 3000; ++n)
        line.write (static_cast<float> (n));
    // 3000 mod 1024 is 952. The newest sample is 2999, so 1000 back is 1999 and 500.5 back
    // interpolates to 2498.5.
    EXPECT_EQ (line.writeIndex, 3000u % 1024u);
    EXPECT_EQ (line.read (0), 2999.0f);
    EXPECT_EQ (line.read (1000), 1999.0f);
    EXPECT_FLOAT_EQ (line.read (500.5f), 2498.5f);
}

TEST (DelayLine, unusableDelaysAreClampedToTheLineInsteadOfWrapping)
{
    DelayLine line;
    line.prepare (48000, 0.012f);  // 1024 slots: the farthest clean read is 1020 samples back
    for (int n = 0; n < 3000; ++n)
        line.write (static_cast<float> (n));

    // The farthest clean read is four slots short of the ring length and still exact: 2999 - 1020
    // = 1979.
    const float oldest = line.read (1020.0f);
    EXPECT_EQ (oldest, 2999.0f - 1020.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float delay; float expected; };
    // NaN, negative and minus-infinity delays read as delay 0, the newest sample 2999. Any delay
    // past 1020, up to infinity, reads as the 1020 sample rather than wrapping into newer data.
    const Case cases[] = { { nan, 2999 }, { -1.0f, 2999 }, { -inf, 2999 }, { -0.5f, 2999 },
                           { 1024.0f, oldest }, { 5000.0f, oldest }, { 1.0e30f, oldest }, { inf, oldest } };
    for (const auto& c : cases)
        EXPECT_EQ (line.read (c.delay), c.expected) << c.delay;
}

TEST (DelayLine, unpreparedLineReadsSilenceAndIgnoresWrites)
{
    DelayLine line;
    // With no ring, a write is dropped, both reads give zero, and clear() leaves the size at zero.
    line.write (1.0f);
    EXPECT_EQ (line.read (0.0f), 0.0f);
    EXPECT_EQ (line.read (3.5f), 0.0f);
    line.clear();
    EXPECT_EQ (line.size(), 0u);
}

TEST (DelayLine, unusablePrepareLengthsGiveTheSmallestRing)
{
    // Zero, negative and NaN lengths all give the 8-slot minimum, which still stores and returns a
    // sample.
    for (float seconds : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        DelayLine line;
        line.prepare (48000, seconds);
        EXPECT_EQ (line.size(), 8u) << seconds;
        line.write (2.0f);
        EXPECT_EQ (line.read (0.0f), 2.0f);
    }
}

TEST (DelayLine, absurdLengthsAreCappedAndStillReadSafely)
{
    DelayLine line;
    // An infinite rate is capped at 2^24 slots. The 1e9 read clamps to the farthest slot, which
    // was never written and so reads zero.
    line.prepare (std::numeric_limits<double>::infinity(), 1.0f);
    EXPECT_EQ (line.size(), std::size_t { 1 } << 24);
    line.write (1.0f);
    EXPECT_EQ (line.read (0.0f), 1.0f);
    EXPECT_EQ (line.read (1.0e9f), 0.0f);
}

TEST (DelayLine, prepareAgainReplacesTheContentWithSilence)
{
    auto line = lineHolding ({ 1, 2, 3 });
    // 96000 × 0.012 = 1152 samples, which rounds to 2048 slots; the index returns to 0 and the
    // earlier samples are gone.
    line.prepare (96000, 0.012f);
    EXPECT_EQ (line.size(), 2048u);
    EXPECT_EQ (line.writeIndex, 0u);
    EXPECT_EQ (line.read (1), 0.0f);
}

TEST (DelayLine, runOfReadsMatchesSingleReadsIncludingAcrossTheRingEdge)
{
    DelayLine line;
    line.prepare (48000, 0.012f);  // 1024 slots
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (int n = 0; n < 1500; ++n)
        line.write (noise (rng));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Read positions whose run crosses the end of the ring, and delays that need clamping.
    for (float delay : { 0.0f, 0.25f, 7.5f, 100.0f, 470.3f, 476.0f, 477.9f, 1019.6f, 2000.0f, -3.0f, nan })
        for (std::uint64_t first : { std::uint64_t { 1500 }, std::uint64_t { 1024 + 1020 }, std::uint64_t { 5 } })
        {
            float run[64];
            line.readRun (delay, first, run, 64);
            for (int j = 0; j < 64; ++j)
            {
                // A copy whose write index is set where it would be after j more writes. This
                // makes readRun(delay, first, ...) equal to single reads taken as if the write
                // index were first + j.
                DelayLine probe = line;
                probe.writeIndex = (first + static_cast<std::uint64_t> (j)) & probe.mask;
                ASSERT_EQ (run[j], probe.read (delay)) << delay << " from " << first << " + " << j;
            }
        }
}

TEST (DelayLine, glidingRunOfReadsMatchesSingleReadsAcrossWholeSamplesAndTheRingEdge)
{
    DelayLine line;
    line.prepare (48000, 0.012f);  // 1024 slots
    std::mt19937 rng (4);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (int n = 0; n < 1500; ++n)
        line.write (noise (rng));

    // Glides that cross several whole samples in one run (up and down), stand still, and run into
    // both clamps; 100 reads so the run is taken in more than one piece.
    struct Glide
    {
        float from, step;
    };
    for (const auto g : { Glide { 470.3f, 0.37f }, Glide { 500.0f, -0.21f }, Glide { 7.5f, 0.0f }, Glide { 2.0f, -0.05f },
                          Glide { 1010.0f, 0.3f }, Glide { 300.0f, 0.004f } })
        for (std::uint64_t first : { std::uint64_t { 1500 }, std::uint64_t { 1024 + 1000 }, std::uint64_t { 5 } })
        {
            float delays[100], run[100];
            for (int j = 0; j < 100; ++j)
                delays[j] = g.from + g.step * static_cast<float> (j);
            line.readRun (delays, first, run, 100);
            for (int j = 0; j < 100; ++j)
            {
                DelayLine probe = line;
                probe.writeIndex = (first + static_cast<std::uint64_t> (j)) & probe.mask;
                ASSERT_EQ (run[j], probe.read (delays[j])) << g.from << " from " << first << " + " << j;
            }
        }

    DelayLine unprepared;
    const float delays[2] = { 1.0f, 2.0f };
    float run[2] = { 1, 1 };
    // The unprepared line must overwrite the preset ones with zeros rather than leave the output
    // untouched.
    unprepared.readRun (delays, 0, run, 2);
    EXPECT_EQ (run[0], 0.0f);
    EXPECT_EQ (run[1], 0.0f);
}

TEST (DelayLine, ringStartingFurtherIntoItsBufferBehavesTheSame)
{
    DelayLine front, later;
    front.prepare (48000, 0.012f);
    // The third argument places the ring 24 floats into the buffer; data() must point at the
    // ring's first slot, not at the buffer's start.
    later.prepare (48000, 0.012f, 24);
    ASSERT_EQ (later.size(), front.size());
    ASSERT_EQ (later.data(), later.buffer.data() + 24);

    std::mt19937 rng (5);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> run (700);
    // Each pass writes 300 single samples and then a 400-sample run, 700 in all, so three passes
    // cross the 1024-slot ring's end twice.
    for (int pass = 0; pass < 3; ++pass)  // past the end of the ring and round again
    {
        for (auto& x : run)
            x = noise (rng);
        for (int n = 0; n < 300; ++n)
        {
            front.write (run[static_cast<std::size_t> (n)]);
            later.write (run[static_cast<std::size_t> (n)]);
        }
        front.writeRun (run.data() + 300, 400);
        later.writeRun (run.data() + 300, 400);
        for (float delay : { 0.0f, 3.5f, 511.25f, 1019.9f })
        {
            ASSERT_EQ (later.read (delay), front.read (delay)) << delay;
            float a[16], b[16];
            // Reads the 16 positions just before the current write index on both lines.
            front.readRun (delay, front.writeIndex - 16, a, 16);
            later.readRun (delay, later.writeIndex - 16, b, 16);
            for (int j = 0; j < 16; ++j)
                ASSERT_EQ (b[j], a[j]) << delay << " + " << j;
        }
    }
    // The 24 floats in front of the ring stay zero after 2100 writes, so no write lands outside
    // the ring.
    EXPECT_TRUE (std::all_of (later.buffer.begin(), later.buffer.begin() + 24, [] (float x) { return x == 0.0f; }))
        << "nothing lands in front of the ring";
}

TEST (DelayLine, runOfReadsOnAnUnpreparedLineIsSilent)
{
    DelayLine line;
    float run[4] = { 1, 1, 1, 1 };
    line.readRun (2.0f, 0, run, 4);
    for (float s : run)
        EXPECT_EQ (s, 0.0f);
}

TEST (DelayLine, runOfWritesMatchesSingleWritesAcrossTheRingEdge)
{
    DelayLine single, run;
    single.prepare (48000, 0.012f);
    run.prepare (48000, 0.012f);
    const auto values = [] (int from, int count) {
        std::vector<float> v;
        for (int n = 0; n < count; ++n)
            v.push_back (static_cast<float> (from + n));
        return v;
    };
    int written = 0;
    // A count of 0 and a count of -4 must both write nothing, matching the single path, which
    // writes max(count, 0) values. The 3000-sample run wraps the ring nearly three times, and
    // whole buffers are compared, not just reads.
    for (int count : { 1000, 30, 0, 1500, -4, 3000, 7 })
    {
        const auto v = values (written, std::max (count, 0));
        for (float x : v)
            single.write (x);
        run.writeRun (v.data(), count);
        written += static_cast<int> (v.size());
        ASSERT_EQ (run.writeIndex, single.writeIndex) << count;
        ASSERT_EQ (run.buffer, single.buffer) << count;
    }

    DelayLine unprepared;
    // The temporary vector lives until the end of the statement, so writeRun reads valid data; the
    // index must still stay at 0.
    unprepared.writeRun (values (0, 4).data(), 4);
    EXPECT_EQ (unprepared.writeIndex, 0u);
}
