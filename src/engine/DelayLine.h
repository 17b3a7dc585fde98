#pragma once

#include "ForceInline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vantrel
{

// Power-of-two ring with a 4-point cubic Hermite read.
class DelayLine
{
public:
    // Room for maxSeconds of delay plus the Hermite neighbours; the only call that allocates.
    // The ring starts `offset` floats into the buffer: rings written side by side at one position
    // (the tank's) then fall into different cache sets even where the allocator hands each of
    // them a page-aligned block, instead of evicting each other every sample.
    void prepare (double sampleRate, float maxSeconds, int offset = 0)
    {
        double wanted = std::ceil (static_cast<double> (maxSeconds) * sampleRate);
        wanted = wanted > 0.0 ? wanted : 0.0;                          // NaN and negatives give the minimum
        wanted = wanted < maxPreparedSamples ? wanted : maxPreparedSamples;
        const auto needed = static_cast<std::uint64_t> (wanted) + 8;

        std::uint64_t length = 1;
        while (length < needed)
            length <<= 1;

        start = static_cast<std::size_t> (offset > 0 ? offset : 0);
        buffer.assign (static_cast<std::size_t> (length) + start, 0.0f);
        mask = length - 1;
        writeIndex = 0;
        // Farthest delay whose four read points are all samples still in the ring.
        maxDelay = static_cast<float> (length - 4);
    }

    void clear() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
    }

    void write (float x) noexcept
    {
        if (buffer.empty()) [[unlikely]]
            return;
        buffer[start + static_cast<std::size_t> (writeIndex)] = x;
        writeIndex = (writeIndex + 1) & mask;
    }

    // Same as write() for each sample in turn.
    void writeRun (const float* x, int numSamples) noexcept
    {
        if (buffer.empty() || numSamples <= 0) [[unlikely]]
            return;
        auto remaining = static_cast<std::uint64_t> (numSamples);
        while (remaining > 0)
        {
            const std::uint64_t n = std::min (remaining, mask + 1 - writeIndex);
            std::copy_n (x, n, data() + writeIndex);
            x += n;
            remaining -= n;
            writeIndex = (writeIndex + n) & mask;
        }
    }

    // read(0) right after a write returns that sample; read(n) the one written n writes earlier.
    float read (float delay) const noexcept
    {
        if (buffer.empty()) [[unlikely]]
            return 0.0f;

        // Written as comparisons so a NaN falls to 0 and the clamp compiles to min/max.
        delay = delay > 0.0f ? delay : 0.0f;
        delay = delay < maxDelay ? delay : maxDelay;

        // Through a signed integer: a float to unsigned 64-bit conversion is a slow branchy sequence on x64.
        const auto whole = static_cast<std::int32_t> (delay);
        const float t = delay - static_cast<float> (whole);
        const auto i = static_cast<std::uint64_t> (whole);
        const float* data = this->data();
        const std::uint64_t w = writeIndex;

        return hermite (data[(w - i) & mask], data[(w - 1 - i) & mask], data[(w - 2 - i) & mask], data[(w - 3 - i) & mask], t);
    }

    // out[j] = what read (delay) returns while writeIndex is firstWriteIndex + j: a run of reads at
    // one delay, vectorised because the weights stay fixed and the points are contiguous. The
    // caller makes sure the samples the run needs are already in the ring.
    VANTREL_FORCE_INLINE void readRun (float delay, std::uint64_t firstWriteIndex, float* out, int numSamples) const noexcept
    {
        if (buffer.empty()) [[unlikely]]
        {
            std::fill (out, out + (numSamples > 0 ? numSamples : 0), 0.0f);
            return;
        }

        delay = delay > 0.0f ? delay : 0.0f;
        delay = delay < maxDelay ? delay : maxDelay;
        const auto whole = static_cast<std::int32_t> (delay);
        const float t = delay - static_cast<float> (whole);
        const float* data = this->data();

        // Slot of the oldest point (x2) for the first read; each later read moves one slot on.
        const std::uint64_t first = (firstWriteIndex - static_cast<std::uint64_t> (whole) - 3) & mask;
        if (first + static_cast<std::uint64_t> (numSamples) + 3 <= mask + 1)
        {
            const float* p = data + first;
            for (int j = 0; j < numSamples; ++j)
                out[j] = hermite (p[j + 3], p[j + 2], p[j + 1], p[j], t);
        }
        else
        {
            for (int j = 0; j < numSamples; ++j)
            {
                const std::uint64_t at = first + static_cast<std::uint64_t> (j);
                out[j] = hermite (data[(at + 3) & mask], data[(at + 2) & mask], data[(at + 1) & mask], data[at & mask], t);
            }
        }
    }

    // out[j] = what read (delays[j]) returns while writeIndex is firstWriteIndex + j: a run of reads
    // whose delay glides. While the integer part of the delay holds still, as it does for most runs
    // of a slow glide, the points are contiguous and only the weights change, which vectorises.
    VANTREL_FORCE_INLINE void readRun (const float* delays, std::uint64_t firstWriteIndex, float* out,
                                       int numSamples) const noexcept
    {
        if (buffer.empty()) [[unlikely]]
        {
            std::fill (out, out + (numSamples > 0 ? numSamples : 0), 0.0f);
            return;
        }

        constexpr int piece = 64;
        for (int done = 0; done < numSamples; done += piece)
        {
            const int n = std::min (piece, numSamples - done);
            const float* delay = delays + done;
            float* result = out + done;
            const std::uint64_t firstWrite = firstWriteIndex + static_cast<std::uint64_t> (done);

            std::int32_t whole[piece];
            float t[piece];
            for (int j = 0; j < n; ++j)
            {
                float d = delay[j] > 0.0f ? delay[j] : 0.0f;
                d = d < maxDelay ? d : maxDelay;
                whole[j] = static_cast<std::int32_t> (d);
                t[j] = d - static_cast<float> (whole[j]);
            }
            // Split into stretches where the integer part holds still; each reads contiguous points.
            const float* data = this->data();
            for (int a = 0; a < n;)
            {
                int b = a + 1;
                while (b < n && whole[b] == whole[a])
                    ++b;
                const std::uint64_t w = firstWrite + static_cast<std::uint64_t> (a);
                const auto i = static_cast<std::uint64_t> (whole[a]);
                const std::uint64_t first = (w - i - 3) & mask;
                if (first + static_cast<std::uint64_t> (b - a) + 3 <= mask + 1)
                {
                    const float* p = data + first;
                    for (int k = 0; k < b - a; ++k)
                        result[a + k] = hermite (p[k + 3], p[k + 2], p[k + 1], p[k], t[a + k]);
                }
                else
                {
                    for (int j = a; j < b; ++j)
                    {
                        const std::uint64_t at = first + static_cast<std::uint64_t> (j - a);
                        result[j] = hermite (data[(at + 3) & mask], data[(at + 2) & mask], data[(at + 1) & mask],
                                             data[at & mask], t[j]);
                    }
                }
                a = b;
            }
        }
    }

    // The ring's length.
    std::size_t size() const noexcept { return buffer.empty() ? 0 : static_cast<std::size_t> (mask + 1); }

    float* data() noexcept { return buffer.data() + start; }
    const float* data() const noexcept { return buffer.data() + start; }

    std::vector<float> buffer;
    std::uint64_t mask = 0;
    std::uint64_t writeIndex = 0;
    std::size_t start = 0;  // where the ring begins in the buffer

private:
    // From x0 (t = 0) to x1 (t = 1) on the cubic through xm1 (newer), x0, x1 and x2 (older).
    VANTREL_FORCE_INLINE static float hermite (float xm1, float x0, float x1, float x2, float t) noexcept
    {
        const float c = (x1 - xm1) * 0.5f;
        const float v = x0 - x1;
        const float s = c + v;
        const float a = s + v + (x2 - x0) * 0.5f;
        const float b = s + a;
        return ((a * t - b) * t + c) * t + x0;
    }

    // Far beyond any real line (87 s at 192 kHz); keeps an absurd request from overflowing or
    // asking for gigabytes.
    static constexpr double maxPreparedSamples = 16777216.0 - 8.0;
    float maxDelay = 0.0f;
};

} // namespace vantrel
