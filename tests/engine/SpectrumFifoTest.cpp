/*
 * Tests for SpectrumFifo: push averages the left and right blocks into mono samples and holds at
 * most 8191 unread samples, and pop returns up to the requested count, oldest first. Samples that
 * do not fit are dropped and never overwrite stored ones. The helpers push and pop counting ramps,
 * so any lost, repeated or reordered sample shows up as a value mismatch. The last test runs one
 * producer thread and one consumer thread with changing block sizes, so ordering is checked across
 * the ring edge while both threads are busy.
 */
#include "engine/SpectrumFifo.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

using namespace vantrel;

namespace
{
// Builds first, first + 1, and so on; for example ramp (3, 100) gives 100, 101, 102.
std::vector<float> ramp (int length, float first = 0.0f)
{
    std::vector<float> v (static_cast<std::size_t> (length));
    std::iota (v.begin(), v.end(), first);
    return v;
}

// Pushes the same channel as left and right, so the mono mix is the ramp itself.
int pushRamp (SpectrumFifo& fifo, int length, float first = 0.0f)
{
    const auto v = ramp (length, first);
    return fifo.push (v.data(), v.data(), length);
}

// The buffer is shrunk to the count pop returns, so an empty result means nothing was available.
std::vector<float> popUpTo (SpectrumFifo& fifo, int maxSamples)
{
    std::vector<float> out (static_cast<std::size_t> (maxSamples));
    out.resize (static_cast<std::size_t> (fifo.pop (out.data(), maxSamples)));
    return out;
}
} // namespace

TEST (SpectrumFifo, newFifoIsEmptyAndReportsTheDefaultRate)
{
    SpectrumFifo fifo;
    EXPECT_TRUE (popUpTo (fifo, 16).empty());
    EXPECT_EQ (fifo.sampleRate.load(), 48000.0);
}

TEST (SpectrumFifo, overlongPushKeepsTheFirst8191Samples)
{
    SpectrumFifo fifo;
    // Only 8191 of the 10000 samples fit, and they are the first ones, 0 through 8190.
    EXPECT_EQ (pushRamp (fifo, 10000), 8191);
    EXPECT_EQ (popUpTo (fifo, 8192), ramp (8191));
}

TEST (SpectrumFifo, fullFifoStoresNothingAndKeepsItsContent)
{
    SpectrumFifo fifo;
    pushRamp (fifo, 8191);
    // Starting at 50000 makes any sample from this rejected push stand out in the comparison.
    EXPECT_EQ (pushRamp (fifo, 5, 50000.0f), 0);
    EXPECT_EQ (popUpTo (fifo, 10000), ramp (8191));
    EXPECT_TRUE (popUpTo (fifo, 10).empty());
}

TEST (SpectrumFifo, pushAndPopWrapAroundTheEndOfTheRing)
{
    SpectrumFifo fifo;
    pushRamp (fifo, 8190);
    ASSERT_EQ (popUpTo (fifo, 100).size(), 100u);  // read position 100, write position 8190

    EXPECT_EQ (pushRamp (fifo, 5, 10000.0f), 5);   // slots 8190, 8191, 0, 1, 2
    EXPECT_EQ (popUpTo (fifo, 8090), ramp (8090, 100.0f));
    EXPECT_EQ (popUpTo (fifo, 10), ramp (5, 10000.0f));

    // The write position continues from slot 3.
    EXPECT_EQ (pushRamp (fifo, 3, 20000.0f), 3);
    EXPECT_EQ (popUpTo (fifo, 10), ramp (3, 20000.0f));
}

TEST (SpectrumFifo, stereoIsMixedToMono)
{
    SpectrumFifo fifo;
    const float left[] = { 1.0f, 3.0f };
    const float right[] = { -1.0f, 1.0f };
    fifo.push (left, right, 2);
    // Each sample is (left + right) / 2: (1 - 1) / 2 = 0 and (3 + 1) / 2 = 2.
    EXPECT_EQ (popUpTo (fifo, 8), (std::vector<float> { 0.0f, 2.0f }));
}

TEST (SpectrumFifo, popStopsAtWhatIsThere)
{
    SpectrumFifo fifo;
    pushRamp (fifo, 10);
    EXPECT_EQ (popUpTo (fifo, 4), ramp (4));
    EXPECT_EQ (popUpTo (fifo, 100), ramp (6, 4.0f));
}

TEST (SpectrumFifo, emptyNegativeOrMissingBlocksAreIgnored)
{
    SpectrumFifo fifo;
    const float x[] = { 1.0f };
    EXPECT_EQ (fifo.push (x, x, 0), 0);
    EXPECT_EQ (fifo.push (x, x, -5), 0);
    EXPECT_EQ (fifo.push (nullptr, x, 1), 0);
    EXPECT_EQ (fifo.push (x, nullptr, 1), 0);
    EXPECT_TRUE (popUpTo (fifo, 4).empty());

    fifo.push (x, x, 1);
    // The rejected pops leave the one stored sample in place, so the last pop still returns it.
    EXPECT_EQ (fifo.pop (nullptr, 4), 0);
    float out[4] {};
    EXPECT_EQ (fifo.pop (out, -1), 0);
    EXPECT_EQ (fifo.pop (out, 4), 1);
}

TEST (SpectrumFifo, producerAndConsumerThreadsPassEverySampleOnceInOrder)
{
    // Counting values stay exact in single precision below 2^24.
    constexpr int total = 1 << 21;
    SpectrumFifo fifo;

    std::thread producer ([&fifo] {
        std::vector<float> block (700);
        int next = 0, blockSize = 1;
        while (next < total)
        {
            // The last block is clamped to what remains, and next advances only by what was
            // stored, so a partial push is retried.
            const int n = std::min (blockSize, total - next);
            std::iota (block.begin(), block.begin() + n, static_cast<float> (next));
            const int stored = fifo.push (block.data(), block.data(), n);
            next += stored;
            if (stored < n)
                std::this_thread::yield();
            // Cycles through 1..700, for example 1, 39, 77.
            blockSize = (blockSize + 37) % 700 + 1;  // varying block sizes cross the ring edge at many offsets
        }
    });

    std::vector<float> out (8192);
    int expected = 0, errors = 0, maxSamples = 1;
    while (expected < total)
    {
        const int n = fifo.pop (out.data(), maxSamples);
        for (int i = 0; i < n; ++i)
            errors += out[static_cast<std::size_t> (i)] != static_cast<float> (expected++) ? 1 : 0;
        if (n == 0)
            std::this_thread::yield();
        // Cycles through 1..8192, for example 1, 1015, 2029.
        maxSamples = (maxSamples + 1013) % 8192 + 1;
    }
    producer.join();

    EXPECT_EQ (errors, 0);
    EXPECT_EQ (expected, total);
    EXPECT_TRUE (popUpTo (fifo, 8192).empty());
}
