#include "ReverbTankKernel.h"

#include "WideVectors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if VANTREL_WIDE_PATH
    #include <immintrin.h>
#endif

// Scalar loops over the 16 rings run faster fully unrolled; the vectoriser needs no hint.
#if defined(__GNUC__) || defined(__clang__)
    #define VANTREL_UNROLL_LINES _Pragma ("GCC unroll 16")
#else
    #define VANTREL_UNROLL_LINES
#endif

namespace vantrel
{
namespace
{
constexpr int numLines = ReverbTank::numLines;
using LineArray = ReverbTank::LineArray;

constexpr float inputGain = 0.29698482f;     // sqrt(2) * 0.21: level of both channels entering the loop
constexpr float infiniteHoldMute = 0.65f;    // held tails still take 0.35 of the input

// Integer part and fraction of each line's delay.
struct ReadPoints
{
    alignas (32) std::array<std::int32_t, numLines> whole;
    alignas (32) LineArray fraction;
};

using Neighbours = ReverbTank::Neighbours;

// The 16 rings of a set are written together every sample, at one position. Each ring is as long
// as its line needs, a power of two; the position counts on for all of them and each ring takes
// it modulo its own length (the longest ring's position, which the shorter lengths divide). For
// the length of a run they are plain pointers and masks, and the position goes back to the
// DelayLines at the end. Rings are at most 2^24 long: 32 bits suffice.
struct RingSet
{
    template <typename Rings, typename RingOf>
    RingSet (Rings& rings, RingOf ringOf) noexcept
    {
        std::uint64_t longest = 0;
        for (std::size_t i = 0; i < numLines; ++i)
        {
            auto& ring = ringOf (rings[i]);
            data[i] = ring.data();
            masks[i] = static_cast<std::uint32_t> (ring.mask);
            if (ring.mask >= longest)
            {
                longest = ring.mask;
                write = static_cast<std::uint32_t> (ring.writeIndex);
            }
        }
    }

    template <typename Rings, typename RingOf>
    void giveBack (Rings& rings, RingOf ringOf) const noexcept
    {
        for (std::size_t i = 0; i < numLines; ++i)
            ringOf (rings[i]).writeIndex = write & masks[i];
    }

    std::array<float*, numLines> data {};
    alignas (32) std::array<std::uint32_t, numLines> masks {};
    std::uint32_t write = 0;
};

constexpr auto plainLine = [] (auto& line) -> auto& { return line; };
constexpr auto allpassLine = [] (auto& allpass) -> auto& { return allpass.line; };

// Ring positions of the four Hermite neighbours of each line's read point; one vector
// computation serves all sixteen rings.
struct NeighbourIndices
{
    alignas (32) std::array<std::uint32_t, numLines> xm1, x0, x1, x2;
};

VANTREL_FORCE_INLINE void neighbourIndices (const RingSet& set, const std::array<std::int32_t, numLines>& whole,
                                           NeighbourIndices& r) noexcept
{
    const std::uint32_t w = set.write;
    for (int i = 0; i < numLines; ++i)
    {
        const std::uint32_t base = w - static_cast<std::uint32_t> (whole[i]);
        const std::uint32_t m = set.masks[i];
        r.xm1[i] = base & m;
        r.x0[i] = (base - 1u) & m;
        r.x1[i] = (base - 2u) & m;
        r.x2[i] = (base - 3u) & m;
    }
}

// The only scalar part of a read: sixteen separate rings.
VANTREL_FORCE_INLINE void fetchNeighbours (const RingSet& set, const NeighbourIndices& r, Neighbours& n) noexcept
{
    VANTREL_UNROLL_LINES
    for (int i = 0; i < numLines; ++i)
    {
        const float* data = set.data[static_cast<std::size_t> (i)];
        n.xm1[i] = data[r.xm1[i]];
        n.x0[i] = data[r.x0[i]];
        n.x1[i] = data[r.x1[i]];
        n.x2[i] = data[r.x2[i]];
    }
}

// DelayLine::write for all sixteen rings of a set at their shared write position.
VANTREL_FORCE_INLINE void writeAll (RingSet& set, const LineArray& values) noexcept
{
    const std::uint32_t w = set.write;
    VANTREL_UNROLL_LINES
    for (int i = 0; i < numLines; ++i)
        set.data[static_cast<std::size_t> (i)][w & set.masks[i]] = values[i];
    set.write = w + 1u;
}

// The newest point of each line's window. The read points moved on with the write position
// since the last sample, so the other three are the window's newest three; a delay of at least one
// sample keeps the slot written since then out of it.
VANTREL_FORCE_INLINE void fetchNewest (const RingSet& set, const std::array<std::int32_t, numLines>& whole,
                                      LineArray& newest) noexcept
{
    const std::uint32_t w = set.write;
    VANTREL_UNROLL_LINES
    for (int i = 0; i < numLines; ++i)
        newest[i] = set.data[static_cast<std::size_t> (i)][(w - static_cast<std::uint32_t> (whole[i])) & set.masks[i]];
}

// Same formula and order of operations as DelayLine::read, sixteen lines at once, from the four
// points newest first. The points are kept in `window` for the next sample, in the same vector
// pass: copied separately they would be stored in halves and reloaded whole, which stalls.
VANTREL_FORCE_INLINE void hermite (const LineArray& xm1, const LineArray& x0, const LineArray& x1, const LineArray& x2,
                                  const LineArray& t, LineArray& out, Neighbours& window) noexcept
{
    for (int i = 0; i < numLines; ++i)
    {
        const float pm1 = xm1[i], p0 = x0[i], p1 = x1[i], p2 = x2[i];
        const float c = (p1 - pm1) * 0.5f;
        const float v = p0 - p1;
        const float s = c + v;
        const float a = s + v + (p2 - p0) * 0.5f;
        const float b = s + a;
        out[i] = ((a * t[i] - b) * t[i] + c) * t[i] + p0;
        window.xm1[i] = pm1;
        window.x0[i] = p0;
        window.x1[i] = p1;
        window.x2[i] = p2;
    }
}

template <int h>
VANTREL_FORCE_INLINE void foldHalf (LineArray& p) noexcept
{
    for (int j = 0; j < h; ++j)
        p[j] += p[j + h];
}

VANTREL_FORCE_INLINE float sum16 (LineArray& p) noexcept
{
    // Pairwise and element-wise, so every vector width rounds identically.
    foldHalf<8> (p);
    foldHalf<4> (p);
    foldHalf<2> (p);
    foldHalf<1> (p);
    return p[0];
}

// Everything of one sample after the reads: damping, decay bands, freeze, line allpasses, the
// feedback matrix and the outputs; next goes into the lines and fed into the line allpasses.
VANTREL_FORCE_INLINE void loopSample (ReverbTank& tank, const LineArray& x, const LineArray& delayed, float inLeft,
                                     float inRight, float F, float scale, LineArray& next, LineArray& fed,
                                     float& outLeft, float& outRight) noexcept
{
    // Lossy path: damping, decay gain, then the decay-tone bands.
    auto& d = tank.damping;
    alignas (32) LineArray lossy;
    for (int i = 0; i < numLines; ++i)
    {
        d.lowpassState[i] += (x[i] - d.lowpassState[i]) * d.lowpassCoefficient[i];
        d.lowpass2State[i] += (d.lowpassState[i] - d.lowpass2State[i]) * d.lowpass2Coefficient[i];
        d.highpassState[i] += (d.lowpass2State[i] - d.highpassState[i]) * d.highpassCoefficient[i];
        lossy[i] = (d.lowpass2State[i] - d.highpassState[i]) * tank.lineGains[i];
    }

    for (int n2 = 0; n2 < tank.numActiveBands; ++n2)
    {
        auto& f = tank.bandFilters[static_cast<std::size_t> (tank.activeBands[static_cast<std::size_t> (n2)])];
        for (int i = 0; i < numLines; ++i)
        {
            const float in = lossy[i];
            const float y = f.b0[i] * in + f.z1[i];
            f.z1[i] = f.b1[i] * in - f.a1[i] * y + f.z2[i];
            f.z2[i] = f.b2[i] * in - f.a2[i] * y;
            lossy[i] = y;
        }
    }

    // Freeze crossfades the whole lossy path against the untouched line output. Each end has a
    // loop gain of at most 1, so every mix of them does too; band boosts cannot outlive the loss
    // they were sized against while the freeze fades in.
    alignas (32) LineArray w;
    for (int i = 0; i < numLines; ++i)
        w[i] = lossy[i] + (x[i] - lossy[i]) * F;

    const float g = tank.lineAllpasses[0].coefficient;  // one coefficient per style, shared by all lines
    alignas (32) LineArray y;
    for (int i = 0; i < numLines; ++i)
    {
        fed[i] = w[i] + g * delayed[i];
        y[i] = delayed[i] - g * fed[i];
    }

    alignas (32) LineArray feedback;
    tankmatrix::mixFeedback (y, feedback);

    const float muted = tank.infiniteHold ? infiniteHoldMute * F : F;
    const float gain = (1.0f - muted) * inputGain;
    for (int i = 0; i < numLines; ++i)
        next[i] = (inLeft * tankmatrix::inputLeft[i] + inRight * tankmatrix::inputRight[i]) * gain + feedback[i];

    const float saturationMix = tank.infiniteHold ? F : 0.0f;
    if (saturationMix > 0.0f)
    {
        for (int i = 0; i < numLines; ++i)
        {
            // Rational tanh, exactly +-1 at +-3: holds the sound without letting it grow.
            float c = next[i] < -3.0f ? -3.0f : next[i];
            c = c > 3.0f ? 3.0f : c;
            const float sat = c * (c * c + 27.0f) / (9.0f * c * c + 27.0f);
            next[i] = next[i] + (sat - next[i]) * saturationMix;
        }
    }

    alignas (32) LineArray left, right;
    for (int i = 0; i < numLines; ++i)
    {
        left[i] = tankmatrix::outputLeft[i] * y[i];
        right[i] = tankmatrix::outputRight[i] * y[i];
    }
    outLeft = scale * sum16 (left);
    outRight = scale * sum16 (right);
}

// The values of one sample that do not depend on the audio: the freeze amount and the output scale.
VANTREL_FORCE_INLINE float nextFreeze (ReverbTank& tank) noexcept
{
    const float step = tank.freezeTarget > tank.freezeCurrent ? tank.freezeInCoefficient : tank.freezeOutCoefficient;
    tank.freezeCurrent += (tank.freezeTarget - tank.freezeCurrent) * static_cast<double> (step);
    return static_cast<float> (tank.freezeCurrent);
}

VANTREL_FORCE_INLINE float nextOutputScale (ReverbTank& tank) noexcept
{
    return 0.70710677f * tank.outputNorm.next();
}

// Modulated line delays of the next sample. The size is clamped where it is set, so these stay
// inside the ring; the masked reads never leave the buffer whatever the delay.
VANTREL_FORCE_INLINE void nextLineDelays (ReverbTank& tank, LineArray& delays) noexcept
{
    tank.lfo.advance();
    const float sz = tank.size.next();
    const float dp = tank.depth.next();
    for (int i = 0; i < numLines; ++i)
    {
        const float mod = 0.28f * LfoBank::parabolicSine (tank.lfo.phaseB[i])
                        + 0.72f * LfoBank::parabolicSine (tank.lfo.phaseA[i]);
        delays[i] = mod * dp + sz * tank.baseDelays[i];
    }
}

VANTREL_FORCE_INLINE void processSample (ReverbTank& tank, RingSet& lines, RingSet& allpasses, float inLeft, float inRight,
                                        float& outLeft, float& outRight) noexcept
{
    alignas (32) LineArray delays;
    nextLineDelays (tank, delays);
    const float F = nextFreeze (tank);

    ReadPoints lineRead;
    for (int i = 0; i < numLines; ++i)
    {
        lineRead.whole[i] = static_cast<std::int32_t> (delays[i]);
        lineRead.fraction[i] = delays[i] - static_cast<float> (lineRead.whole[i]);
    }

    // The delays drift by far less than a sample per sample, so the integer parts rarely move.
    int moved = 0;
    for (int i = 0; i < numLines; ++i)
        moved |= static_cast<int> (lineRead.whole[i] != tank.windowWhole[i])
               | static_cast<int> (lineRead.whole[i] < 1);
    NeighbourIndices at;
    Neighbours n;
    alignas (32) LineArray x;
    auto& lineWindow = tank.lineWindow;
    if (moved == 0 && tank.windowsValid)
    {
        fetchNewest (lines, lineRead.whole, n.xm1);
        hermite (n.xm1, lineWindow.xm1, lineWindow.x0, lineWindow.x1, lineRead.fraction, x, lineWindow);
    }
    else
    {
        neighbourIndices (lines, lineRead.whole, at);
        fetchNeighbours (lines, at, n);
        hermite (n.xm1, n.x0, n.x1, n.x2, lineRead.fraction, x, lineWindow);
        tank.windowWhole = lineRead.whole;
    }

    // Line allpasses, read before write.
    alignas (32) LineArray delayed;
    auto& allpassWindow = tank.allpassWindow;
    if (tank.windowsValid && tank.allpassesSlide)
    {
        fetchNewest (allpasses, tank.allpassWhole, n.xm1);
        hermite (n.xm1, allpassWindow.xm1, allpassWindow.x0, allpassWindow.x1, tank.allpassFraction, delayed,
                 allpassWindow);
    }
    else
    {
        neighbourIndices (allpasses, tank.allpassWhole, at);
        fetchNeighbours (allpasses, at, n);
        hermite (n.xm1, n.x0, n.x1, n.x2, tank.allpassFraction, delayed, allpassWindow);
    }
    tank.windowsValid = true;

    alignas (32) LineArray next, fed;
    loopSample (tank, x, delayed, inLeft, inRight, F, nextOutputScale (tank), next, fed, outLeft, outRight);
    writeAll (allpasses, fed);
    writeAll (lines, next);
}

// The sample kernel stays a function of its own: inlined into a sample loop, the compiler unrolls
// its 16-line loops before vectorising them and the code gets much longer.
VANTREL_NO_INLINE void samplePortable (ReverbTank& tank, RingSet& lines, RingSet& allpasses, float inLeft, float inRight,
                                       float& outLeft, float& outRight) noexcept
{
    processSample (tank, lines, allpasses, inLeft, inRight, outLeft, outRight);
}

#if VANTREL_WIDE_PATH
VANTREL_NO_INLINE VANTREL_WIDE_TARGET void sampleWide (ReverbTank& tank, RingSet& lines, RingSet& allpasses, float inLeft,
                                                            float inRight, float& outLeft, float& outRight) noexcept
{
    processSample (tank, lines, allpasses, inLeft, inRight, outLeft, outRight);
}
#endif

// A block of the tank at a time. While every line and line allpass reads further back than the
// block is long, no read of the block sees a write of the block, so the reads of the whole block
// come first, as contiguous runs of each ring, then the sample loop in vectors across the lines,
// then the writes, again as runs. The arithmetic is the sample kernel's, value for value.
constexpr int maxBlock = ReverbTank::maxBlock;

using LineMajor = float[numLines][maxBlock];

// Between the rings' layout, a run per line, and the sample loop's, all lines of one sample.
struct PortableTranspose
{
    VANTREL_FORCE_INLINE static void toLineMajor (const LineArray* from, int numSamples, LineMajor& to) noexcept
    {
        for (int j = 0; j < numSamples; ++j)
            for (int i = 0; i < numLines; ++i)
                to[i][j] = from[j][i];
    }

    VANTREL_FORCE_INLINE static void toSampleMajor (const LineMajor& from, int numSamples, LineArray* to) noexcept
    {
        for (int j = 0; j < numSamples; ++j)
            for (int i = 0; i < numLines; ++i)
                to[j][i] = from[i][j];
    }
};

#if VANTREL_WIDE_PATH
// The same in tiles of 8 x 8, eight vectors in and eight out; the compiler does not find this.
struct WideTranspose
{
    VANTREL_FORCE_INLINE VANTREL_WIDE_TARGET static void tile (const float* from, std::size_t fromStride, float* to,
                                                              std::size_t toStride) noexcept
    {
        __m256 r[8], t[8], u[8];
        for (std::size_t k = 0; k < 8; ++k)
            r[k] = _mm256_loadu_ps (from + k * fromStride);
        for (std::size_t k = 0; k < 8; k += 2)
        {
            t[k] = _mm256_unpacklo_ps (r[k], r[k + 1]);
            t[k + 1] = _mm256_unpackhi_ps (r[k], r[k + 1]);
        }
        for (std::size_t k = 0; k < 8; k += 4)
        {
            u[k] = _mm256_shuffle_ps (t[k], t[k + 2], 0x44);
            u[k + 1] = _mm256_shuffle_ps (t[k], t[k + 2], 0xee);
            u[k + 2] = _mm256_shuffle_ps (t[k + 1], t[k + 3], 0x44);
            u[k + 3] = _mm256_shuffle_ps (t[k + 1], t[k + 3], 0xee);
        }
        for (std::size_t k = 0; k < 4; ++k)
        {
            _mm256_storeu_ps (to + k * toStride, _mm256_permute2f128_ps (u[k], u[k + 4], 0x20));
            _mm256_storeu_ps (to + (k + 4) * toStride, _mm256_permute2f128_ps (u[k], u[k + 4], 0x31));
        }
    }

    VANTREL_WIDE_TARGET static void toLineMajor (const LineArray* from, int numSamples, LineMajor& to) noexcept
    {
        const int whole = numSamples & ~7;
        for (int j = 0; j < whole; j += 8)
            for (int i = 0; i < numLines; i += 8)
                tile (&from[j][static_cast<std::size_t> (i)], numLines, &to[i][j], maxBlock);
        for (int j = whole; j < numSamples; ++j)
            for (int i = 0; i < numLines; ++i)
                to[i][j] = from[j][i];
    }

    VANTREL_WIDE_TARGET static void toSampleMajor (const LineMajor& from, int numSamples, LineArray* to) noexcept
    {
        const int whole = numSamples & ~7;
        for (int j = 0; j < whole; j += 8)
            for (int i = 0; i < numLines; i += 8)
                tile (&from[i][j], maxBlock, &to[j][static_cast<std::size_t> (i)], numLines);
        for (int j = whole; j < numSamples; ++j)
            for (int i = 0; i < numLines; ++i)
                to[j][i] = from[i][j];
    }
};
#endif

// DelayLine's read from four points, oldest first, for a run of fractions or one fraction.
VANTREL_FORCE_INLINE float hermiteAt (const float* p, float t) noexcept
{
    const float pm1 = p[3], p0 = p[2], p1 = p[1], p2 = p[0];
    const float c = (p1 - pm1) * 0.5f;
    const float v = p0 - p1;
    const float s = c + v;
    const float a = s + v + (p2 - p0) * 0.5f;
    const float b = s + a;
    return ((a * t - b) * t + c) * t + p0;
}

// The points of a run that starts `first` slots into the ring: the ring itself where the run does
// not wrap, else a copy of them in `spare` (at least maxBlock + 3 long).
VANTREL_FORCE_INLINE const float* contiguousPoints (const float* data, std::uint32_t mask, std::uint32_t first, int count,
                                                   float* spare) noexcept
{
    if (first + static_cast<std::uint32_t> (count) <= mask + 1u)
        return data + first;
    for (int k = 0; k < count; ++k)
        spare[k] = data[(first + static_cast<std::uint32_t> (k)) & mask];
    return spare;
}

// What the sample kernel reads from one ring over the block: out[j] at delays[j] while the write
// position is write + j. In and out may be the same.
VANTREL_FORCE_INLINE void readRing (const float* data, std::uint32_t mask, std::uint32_t write, const float* delays,
                                   float* out, int numSamples) noexcept
{
    std::int32_t whole[maxBlock];
    float t[maxBlock];
    // Stretches where the integer part holds still read contiguous points; mostly the whole block is one.
    const auto firstWhole = static_cast<std::int32_t> (delays[0]);
    std::int32_t moves = 0;
    for (int j = 0; j < numSamples; ++j)
    {
        whole[j] = static_cast<std::int32_t> (delays[j]);
        t[j] = delays[j] - static_cast<float> (whole[j]);
        moves |= whole[j] ^ firstWhole;
    }
    float spare[maxBlock + 3];
    for (int a = 0; a < numSamples;)
    {
        int b = moves == 0 ? numSamples : a + 1;
        while (b < numSamples && whole[b] == whole[a])
            ++b;
        const auto first = (write + static_cast<std::uint32_t> (a) - static_cast<std::uint32_t> (whole[a]) - 3u) & mask;
        const float* p = contiguousPoints (data, mask, first, b - a + 3, spare);
        for (int k = 0; k < b - a; ++k)
            out[a + k] = hermiteAt (p + k, t[a + k]);
        a = b;
    }
}

// The same at one fixed delay.
VANTREL_FORCE_INLINE void readRing (const float* data, std::uint32_t mask, std::uint32_t write, std::int32_t whole,
                                   float t, float* out, int numSamples) noexcept
{
    float spare[maxBlock + 3];
    const std::uint32_t first = (write - static_cast<std::uint32_t> (whole) - 3u) & mask;
    const float* p = contiguousPoints (data, mask, first, numSamples + 3, spare);
    for (int k = 0; k < numSamples; ++k)
        out[k] = hermiteAt (p + k, t);
}

VANTREL_FORCE_INLINE void writeRing (float* data, std::uint32_t mask, std::uint32_t write, const float* values,
                                    int numSamples) noexcept
{
    write &= mask;
    const auto first = static_cast<int> (std::min (static_cast<std::uint32_t> (numSamples), mask + 1u - write));
    std::copy_n (values, first, data + write);
    std::copy_n (values + first, numSamples - first, data);
}

// The loop body stays a function of its own for the reason the sample kernel does.
VANTREL_NO_INLINE void loopSamplePortable (ReverbTank& tank, const LineArray& x, const LineArray& delayed, float inLeft,
                                           float inRight, float F, float scale, LineArray& next, LineArray& fed,
                                           float& outLeft, float& outRight) noexcept
{
    loopSample (tank, x, delayed, inLeft, inRight, F, scale, next, fed, outLeft, outRight);
}

#if VANTREL_WIDE_PATH
VANTREL_NO_INLINE VANTREL_WIDE_TARGET void loopSampleWide (ReverbTank& tank, const LineArray& x, const LineArray& delayed,
                                                                float inLeft, float inRight, float F, float scale,
                                                                LineArray& next, LineArray& fed, float& outLeft,
                                                                float& outRight) noexcept
{
    loopSample (tank, x, delayed, inLeft, inRight, F, scale, next, fed, outLeft, outRight);
}
#endif

template <auto loopKernel, typename Transpose>
VANTREL_FORCE_INLINE void processBlock (ReverbTank& tank, RingSet& lines, RingSet& allpasses, const float* inLeft,
                                       const float* inRight, float* outLeft, float* outRight, int numSamples) noexcept
{
    auto& s = tank.blockScratch;
    for (int j = 0; j < numSamples; ++j)
    {
        nextLineDelays (tank, s.sampleMajor[j]);
        s.freeze[j] = nextFreeze (tank);
        s.scale[j] = nextOutputScale (tank);
    }

    Transpose::toLineMajor (s.sampleMajor, numSamples, s.lineMajor);
    for (std::size_t i = 0; i < numLines; ++i)
        readRing (lines.data[i], lines.masks[i], lines.write, s.lineMajor[i], s.lineMajor[i], numSamples);
    Transpose::toSampleMajor (s.lineMajor, numSamples, s.lineOut);

    for (std::size_t i = 0; i < numLines; ++i)
        readRing (allpasses.data[i], allpasses.masks[i], allpasses.write, tank.allpassWhole[i], tank.allpassFraction[i],
                  s.lineMajor[i], numSamples);
    Transpose::toSampleMajor (s.lineMajor, numSamples, s.sampleMajor);

    for (int j = 0; j < numSamples; ++j)
        loopKernel (tank, s.lineOut[j], s.sampleMajor[j], inLeft[j], inRight[j], s.freeze[j], s.scale[j], s.next[j],
                    s.fed[j], outLeft[j], outRight[j]);

    Transpose::toLineMajor (s.fed, numSamples, s.lineMajor);
    for (std::size_t i = 0; i < numLines; ++i)
        writeRing (allpasses.data[i], allpasses.masks[i], allpasses.write, s.lineMajor[i], numSamples);
    Transpose::toLineMajor (s.next, numSamples, s.lineMajor);
    for (std::size_t i = 0; i < numLines; ++i)
        writeRing (lines.data[i], lines.masks[i], lines.write, s.lineMajor[i], numSamples);

    lines.write += static_cast<std::uint32_t> (numSamples);
    allpasses.write += static_cast<std::uint32_t> (numSamples);
    tank.windowsValid = false;  // the sample kernel fetches its windows afresh
}

VANTREL_NO_INLINE void blockPortable (ReverbTank& tank, RingSet& lines, RingSet& allpasses, const float* inLeft,
                                      const float* inRight, float* outLeft, float* outRight, int numSamples) noexcept
{
    processBlock<loopSamplePortable, PortableTranspose> (tank, lines, allpasses, inLeft, inRight, outLeft, outRight,
                                                         numSamples);
}

#if VANTREL_WIDE_PATH
VANTREL_NO_INLINE VANTREL_WIDE_TARGET void blockWide (ReverbTank& tank, RingSet& lines, RingSet& allpasses, const float* inLeft,
                                                           const float* inRight, float* outLeft, float* outRight,
                                                           int numSamples) noexcept
{
    processBlock<loopSampleWide, WideTranspose> (tank, lines, allpasses, inLeft, inRight, outLeft, outRight, numSamples);
}
#endif

constexpr int shortestWorthwhileBlock = 8;

// The longest block that reads nothing it writes: every delay of the coming samples reaches
// further back than the block, and the oldest point of the longest stays clear of its writes.
// The size and depth glide monotonically between where they are and their targets, and the
// modulation swings at most one depth either way.
int blockLength (const ReverbTank& tank, int wanted) noexcept
{
    if (wanted < shortestWorthwhileBlock)
        return 1;
    const float smallest = std::min (tank.size.current, tank.size.target);
    const float largest = std::max (tank.size.current, tank.size.target);
    const float depth = std::max (std::fabs (tank.depth.current), std::fabs (tank.depth.target));
    const float shortest = smallest * *std::min_element (tank.baseDelays.begin(), tank.baseDelays.end()) - depth;
    float clearance = static_cast<float> (tank.lines[0].size());
    for (std::size_t i = 0; i < numLines; ++i)
    {
        const auto ring = static_cast<float> (tank.lines[i].size());
        clearance = std::min (clearance, ring - (largest * tank.baseDelays[i] + depth));
    }
    const auto shortestAllpass = *std::min_element (tank.allpassWhole.begin(), tank.allpassWhole.end());
    const auto longestAllpass = *std::max_element (tank.allpassWhole.begin(), tank.allpassWhole.end());
    const auto allpassRing = static_cast<std::int32_t> (tank.lineAllpasses[0].line.size());
    // Whole samples, one short for rounding; NaN gives 0 and sends the run to the sample kernel.
    float room = std::min (shortest - 1.0f, clearance - 8.0f);
    room = std::min (room, static_cast<float> (std::min (shortestAllpass - 1, allpassRing - longestAllpass - 8)));
    room = room > 0.0f ? room : 0.0f;
    return static_cast<int> (std::min (room, static_cast<float> (std::min (wanted, maxBlock))));
}

void processRun (ReverbTank& tank, const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                 int numSamples) noexcept
{
    RingSet lines (tank.lines, plainLine);
    RingSet allpasses (tank.lineAllpasses, allpassLine);
    for (int done = 0; done < numSamples;)
    {
        const int block = blockLength (tank, numSamples - done);
        const int n = block >= shortestWorthwhileBlock ? block : 1;
        const float* l = inLeft + done;
        const float* r = inRight + done;
        float* ol = outLeft + done;
        float* orr = outRight + done;
#if VANTREL_WIDE_PATH
        if (tank.useWideVectors)
        {
            if (n > 1)
                blockWide (tank, lines, allpasses, l, r, ol, orr, n);
            else
                sampleWide (tank, lines, allpasses, *l, *r, *ol, *orr);
        }
        else
#endif
        {
            if (n > 1)
                blockPortable (tank, lines, allpasses, l, r, ol, orr, n);
            else
                samplePortable (tank, lines, allpasses, *l, *r, *ol, *orr);
        }
        done += n;
    }
    lines.giveBack (tank.lines, plainLine);
    allpasses.giveBack (tank.lineAllpasses, allpassLine);
}
} // namespace

void runTankKernel (ReverbTank& tank, const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                    int numSamples) noexcept
{
    processRun (tank, inLeft, inRight, outLeft, outRight, numSamples);
}

} // namespace vantrel
