#pragma once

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
    void prepare (double sampleRate, float maxSeconds)
    {
        double wanted = std::ceil (static_cast<double> (maxSeconds) * sampleRate);
        wanted = wanted > 0.0 ? wanted : 0.0;                          // NaN and negatives give the minimum
        wanted = wanted < maxPreparedSamples ? wanted : maxPreparedSamples;
        const auto needed = static_cast<std::uint64_t> (wanted) + 8;

        std::uint64_t length = 1;
        while (length < needed)
            length <<= 1;

        buffer.assign (static_cast<std::size_t> (length), 0.0f);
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
        buffer[static_cast<std::size_t> (writeIndex)] = x;
        writeIndex = (writeIndex + 1) & mask;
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
        const float* data = buffer.data();
        const std::uint64_t w = writeIndex;

        const float xm1 = data[(w - i) & mask];
        const float x0 = data[(w - 1 - i) & mask];
        const float x1 = data[(w - 2 - i) & mask];
        const float x2 = data[(w - 3 - i) & mask];

        const float c = (x1 - xm1) * 0.5f;
        const float v = x0 - x1;
        const float s = c + v;
        const float a = s + v + (x2 - x0) * 0.5f;
        const float b = s + a;
        return ((a * t - b) * t + c) * t + x0;
    }

    std::size_t size() const noexcept { return buffer.size(); }

    std::vector<float> buffer;
    std::uint64_t mask = 0;
    std::uint64_t writeIndex = 0;

private:
    // Far beyond any real line (87 s at 192 kHz); keeps an absurd request from overflowing or
    // asking for gigabytes.
    static constexpr double maxPreparedSamples = 16777216.0 - 8.0;
    float maxDelay = 0.0f;
};

} // namespace vantrel
