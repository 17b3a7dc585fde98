#pragma once

#include "ReverbEngine.h"
#include "ReverbParameters.h"

#include <array>
#include <vector>

namespace vantrel
{

// Two voices, one active. A large change of the room goes to the idle voice, which starts empty,
// while the old voice rings out its tail with its old room on top of it.
class ReverbEnginePair
{
public:
    // Drops any running tail; the first update afterwards never hands off.
    void prepare (double newSampleRate, int maxBlockSize);
    void setParameters (const ReverbParameters& p, bool allowTailHandOff) noexcept;
    // In place; any block length works, and the key pointers may be null.
    void process (float* left, float* right, int numSamples, const float* keyLeft, const float* keyRight) noexcept;

    static bool needsTailHandOff (const ReverbParameters& previous, const ReverbParameters& next) noexcept;

    bool isTailRunning() const noexcept { return tailRunning; }

    std::array<ReverbEngine, 2> engines;
    std::vector<float> scratchLeft, scratchRight;  // silent input, then output, of the tail voice
    ReverbParameters previous {};
    bool hasPrevious = false;
    int active = 0;
    int tailSamplesLeft = 0;  // the planned length still to go; the tail may outlast it while audible
    float sampleRate = 48000.0f;

private:
    void handOff (const ReverbParameters& next) noexcept;
    int tailLengthSamples (const ReverbParameters& old) const noexcept;
    void processTail (float* left, float* right, int numSamples) noexcept;
    void clearSpareRings (std::size_t floats) noexcept;

    bool tailRunning = false;
    int fadeLength = 1;      // samples of the closing fade
    int fadeSamplesLeft = 0;  // > 0 while the tail fades out
    int quietWindow = 1;      // samples the tail must stay quiet before it may end
    float quietPeak = 0.0f;
    int quietSamples = 0;

    // Silent rings for the fresh voice of the next hand-off, so that block clears nothing: the
    // rings it swaps out are cleared a slice per block afterwards.
    std::vector<std::vector<float>> spareRings;
    std::size_t spareRing = 0;  // the clearing goes on here; spareRings.size() when all are silent
    std::size_t spareOffset = 0;
    std::size_t clearPerSample = 0;
    std::array<bool, 2> ringsSilent {};
};

} // namespace vantrel
