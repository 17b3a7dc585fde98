#pragma once

#include "DelayLine.h"
#include "Ducker.h"
#include "EarlyReflections.h"
#include "InputDiffuser.h"
#include "OnePoleSmoother.h"
#include "OutputEQ.h"
#include "ReverbParameters.h"
#include "ReverbTank.h"
#include "ToneFilter.h"

namespace vantrel
{

// The snapshot with every continuous value inside its range; a value that is not a number takes
// the field's default. Band settings are left to the filter designer, which copes with anything.
ReverbParameters withinRanges (const ReverbParameters& p) noexcept;

// One complete reverb voice, in place on a stereo block: pre-delay, early reflections, diffusers
// and tank make the wet signal, which is widened, cut, equalised and ducked, then mixed with the
// dry signal and crossfaded against it by the bypass.
class ReverbEngine
{
public:
    static constexpr int numStyles = 3;

    // The only call that allocates. A rate that is not a positive number leaves the voice unprepared.
    void prepare (double newSampleRate);
    // Silences every ring and filter; levels, targets and coefficients stay.
    void reset() noexcept;
    // reset() for a voice whose rings are already silent: only the small states.
    void resetAllButRings() noexcept;

    // Every delay ring of the voice, always in the same order, so rings can be exchanged with
    // spare ones of the same sizes.
    template <typename Visit>
    void forEachRing (Visit&& visit)
    {
        visit (preDelayLeft);
        visit (preDelayRight);
        for (auto* diffuser : { &diffuserLeft, &diffuserRight })
            for (auto& stage : diffuser->stages)
                visit (stage.line);
        visit (earlyReflections.left);
        visit (earlyReflections.right);
        for (auto& line : tank.lines)
            visit (line);
        for (auto& allpass : tank.lineAllpasses)
            visit (allpass.line);
    }
    // Once per block, before process.
    void setParameters (const ReverbParameters& p) noexcept;
    // Key pointers may be null; "Ext. Sidechain" without a key ducks from the dry input.
    void process (float* left, float* right, int numSamples, const float* keyLeft, const float* keyRight) noexcept;

    // Tail hand-off: start the mix levels and the ducking where the other voice is now.
    void copySmoothedGainsFrom (const ReverbEngine& other) noexcept;
    // Tail hand-off: the room starts at its new settings instead of gliding there.
    void snapSmoothers() noexcept;
    // A ringing-out voice keeps its room but still follows the wet level, output gain and bypass.
    void setOutputLevels (const ReverbParameters& p) noexcept;

    bool isPrepared() const noexcept { return prepared; }

    DelayLine preDelayLeft, preDelayRight;
    InputDiffuser diffuserLeft, diffuserRight;
    EarlyReflections earlyReflections;
    ReverbTank tank;
    ToneFilter toneLeft, toneRight;
    OutputEQ eq;
    OnePoleSmoother preDelaySmoother;  // in samples
    OnePoleSmoother dryGainSmoother;
    OnePoleSmoother wetGainSmoother;
    OnePoleSmoother widthSmoother;
    OnePoleSmoother earlyLevelSmoother;
    OnePoleSmoother lateLevelSmoother;
    OnePoleSmoother outputGainSmoother;
    OnePoleSmoother bypassSmoother;  // 0 processed, 1 bypassed
    Ducker ducker;
    float earlyFeed = 0.30f;
    float earlyOutput = 0.92f;
    float lateOutput = 0.88f;
    float sampleRate = 48000.0f;

private:
    static constexpr int maxChunk = 64;

    void processChunk (float* left, float* right, const float* keyLeft, const float* keyRight, int numSamples) noexcept;
    void delayInput (const float* left, const float* right, float* preLeft, float* preRight, int numSamples) noexcept;
    void movePreDelayOn (int numSamples) noexcept;
    void setPreDelayTarget (float samples) noexcept;

    // The pre-delay glides as a shrinking distance to its target: a float delay of thousands of
    // samples would otherwise stall a few samples short once a step rounds to nothing.
    float preDelayDistance = 0.0f;
    // Samples since the pre-delay rings and the early reflections' rings last took anything but +0.
    int preDelaySilence = 0;
    int earlySilence = 0;
    bool prepared = false;
};

} // namespace vantrel
