#pragma once

#include "AllpassDelay.h"
#include "DelayLine.h"
#include "ForceInline.h"
#include "LfoBank.h"
#include "OnePoleSmoother.h"
#include "ReverbParameters.h"

#include <array>
#include <cstdint>

namespace vantrel
{

struct FreezeSettings
{
    bool freeze = false;
    bool infiniteHold = false;
    float fadeInSeconds = 0.15f;
    float fadeOutSeconds = 0.15f;
};

// Feedback mixing: S2 * H16 * S1 / 4, with H16 the unnormalised Walsh-Hadamard transform.
namespace tankmatrix
{
constexpr int numLines = 16;
using LineArray = std::array<float, numLines>;

constexpr float c = 1.30656302f;   // sqrt(2) cos(pi/8)
constexpr float s = 0.541195989f;  // sqrt(2) sin(pi/8)

constexpr LineArray signs1 { 1, -1, 1, 1, -1, 1, -1, -1, 1, 1, -1, 1, 1, -1, -1, 1 };
constexpr LineArray signs2 { 1, 1, -1, 1, -1, -1, 1, -1, 1, -1, 1, 1, -1, 1, -1, -1 };

// Each column has squared norm 16 and left is orthogonal to right, so both channels enter and
// leave the tank at equal power without leaking into each other.
constexpr LineArray inputLeft { c, -s, s, -c, c, -s, s, -c, c, -s, s, -c, c, -s, s, -c };
constexpr LineArray inputRight { s, c, -c, -s, s, c, -c, -s, s, c, -c, -s, s, c, -c, -s };
constexpr LineArray outputLeft { c, c, c, c, -s, -s, -s, -s, s, s, s, s, -c, -c, -c, -c };
constexpr LineArray outputRight { s, s, s, s, c, c, c, c, -c, -c, -c, -c, -s, -s, -s, -s };

// One butterfly stage of the Walsh-Hadamard transform; a fixed stride lets it unroll and vectorise.
template <int h>
VANTREL_FORCE_INLINE void hadamardStage (LineArray& u) noexcept
{
    for (int j0 = 0; j0 < numLines; j0 += 2 * h)
        for (int j = j0; j < j0 + h; ++j)
        {
            const float a = u[j], b = u[j + h];
            u[j] = a + b;
            u[j + h] = a - b;
        }
}

// Orthonormal, so the lossless loop keeps its energy exactly (to rounding).
VANTREL_FORCE_INLINE void mixFeedback (const LineArray& in, LineArray& u) noexcept
{
    // Computed rather than copied in: a copy compiles to half-vector moves that stall the next read.
    for (int i = 0; i < numLines; ++i)
        u[i] = in[i] * signs1[i];

    hadamardStage<1> (u);
    hadamardStage<2> (u);
    hadamardStage<4> (u);
    hadamardStage<8> (u);

    for (int i = 0; i < numLines; ++i)
        u[i] = u[i] * signs2[i] * 0.25f;
}

VANTREL_FORCE_INLINE void mixFeedback (LineArray& u) noexcept
{
    mixFeedback (u, u);
}
} // namespace tankmatrix

// The 16 per-line damping filters side by side: two one-pole low-passes, then a one-pole high-pass.
struct LineDamping
{
    using LineArray = tankmatrix::LineArray;
    static constexpr LineArray ones { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    // Constructed as pass-through, like a ToneFilter.
    alignas (32) LineArray lowpassCoefficient = ones;
    alignas (32) LineArray lowpass2Coefficient = ones;
    alignas (32) LineArray highpassCoefficient {};
    alignas (32) LineArray lowpassState {};
    alignas (32) LineArray lowpass2State {};
    alignas (32) LineArray highpassState {};
    float sampleRate = 48000.0f;
};

// One transposed direct-form-II section per line, side by side.
struct LineBiquads
{
    using LineArray = tankmatrix::LineArray;
    alignas (32) LineArray b0 {};
    alignas (32) LineArray b1 {};
    alignas (32) LineArray b2 {};
    alignas (32) LineArray a1 {};
    alignas (32) LineArray a2 {};
    alignas (32) LineArray z1 {};
    alignas (32) LineArray z2 {};
};

// Late reverberation: 16 modulated, damped delay lines in an orthonormal feedback loop.
class ReverbTank
{
public:
    static constexpr int numLines = tankmatrix::numLines;
    static constexpr int numBands = ReverbParameters::numDecayBands;
    static constexpr int numStyles = 3;
    using LineArray = tankmatrix::LineArray;
    using DecayBands = std::array<DecayBandSettings, numBands>;

    void prepare (double newSampleRate);
    void reset() noexcept;
    // reset() for a tank whose rings are already silent.
    void resetAllButRings() noexcept;
    void setParameters (float space, float decayTime, float dampingHz, const DecayBands& bands,
                        const FreezeSettings& freeze, int newAlgorithm) noexcept;
    void process (float inLeft, float inRight, float& outLeft, float& outRight) noexcept;
    // The same for a run of samples; the outputs may not overlap the inputs.
    void process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) noexcept;

    // Jumps the gliding values to their goals (used at a tail hand-off).
    void snapSmoothers() noexcept;

    void updateLineLengths() noexcept;
    void updateDecayBandFilters (const DecayBands& bands, float decayTime, float size) noexcept;

    // True where this build and processor run the wide (AVX2) path; false means portable only.
    static bool wideVectorsAvailable() noexcept;

    std::array<DelayLine, numLines> lines;
    std::array<AllpassDelay, numLines> lineAllpasses;
    alignas (32) LineArray allpassDelays {};
    int algorithm = 0;
    LineDamping damping;
    alignas (32) LineArray baseDelays {};
    alignas (32) LineArray lineGains {};
    std::array<LineBiquads, numBands> bandFilters {};  // [band].coefficient[line]
    std::array<bool, numBands> bandEnabled {};
    DecayBands designedBands {};
    float designedDecayTime = -1.0f;
    float designedSize = -1.0f;
    bool bandsDesigned = false;
    LfoBank lfo;
    OnePoleSmoother size;
    OnePoleSmoother depth;
    OnePoleSmoother outputNorm;
    float referenceEnergy = 0.0f;
    // Double: a float glide towards 1 stalls once a step falls below half a step of the format,
    // about 0.6 % short of frozen for a 4 s fade, which leaks input and lets the tail decay.
    double freezeCurrent = 0.0;
    float freezeTarget = 0.0f;
    float freezeInCoefficient = 1.0f;
    float freezeOutCoefficient = 1.0f;
    bool infiniteHold = false;
    float sampleRate = 48000.0f;

    // Number of band filter designs since construction; steady settings must not add to it.
    std::int64_t bandDesignCount = 0;
    // Picks the wide path where available; tests switch it off to compare with the portable one.
    bool useWideVectors = wideVectorsAvailable();

    // Enabled bands in processing order, so the sample loop never tests a flag per band.
    std::array<int, numBands> activeBands {};
    int numActiveBands = 0;
    // Integer part and fraction of each line allpass delay; they change only with the sample rate.
    std::array<std::int32_t, numLines> allpassWhole {};
    alignas (32) LineArray allpassFraction {};

    // The four Hermite neighbours of each line's read point, from newest to oldest.
    struct Neighbours
    {
        alignas (32) LineArray xm1, x0, x1, x2;
    };
    // Each sample's read points, kept so the next sample fetches one new point per line instead
    // of four; reset and prepare drop them.
    Neighbours lineWindow {};
    Neighbours allpassWindow {};
    alignas (32) std::array<std::int32_t, numLines> windowWhole {};
    bool windowsValid = false;
    bool allpassesSlide = false;
    bool prepared = false;

    // Longest block the tank computes at once, and its working space, kept off the audio thread's stack.
    static constexpr int maxBlock = 64;
    struct BlockScratch
    {
        alignas (32) LineArray sampleMajor[maxBlock];
        alignas (32) float lineMajor[numLines][maxBlock];
        alignas (32) LineArray lineOut[maxBlock];
        alignas (32) LineArray next[maxBlock];
        alignas (32) LineArray fed[maxBlock];
        alignas (32) float freeze[maxBlock];
        alignas (32) float scale[maxBlock];
    };
    BlockScratch blockScratch;

private:
    void updateDamping (float dampingHz) noexcept;
    void updateLineGains (float decayTime, float currentSize) noexcept;

    // Inputs of the cached coefficients; prepare sets the styles to -1 to force a recomputation.
    float dampingDesignedHz = -1.0f;
    int dampingDesignedStyle = -1;
    float gainsDecayTime = -1.0f;
    float gainsSize = -1.0f;
    int gainsStyle = -1;
    float fadeInSeconds = -1.0f;
    float fadeOutSeconds = -1.0f;
};

} // namespace vantrel
