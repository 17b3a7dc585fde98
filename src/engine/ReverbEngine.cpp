#include "ReverbEngine.h"

#include "BiquadDesign.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace vantrel
{
namespace
{
struct StyleMix
{
    float earlyFeed;    // share of the early reflections fed into the diffusers
    float earlyOutput;  // weight of the early reflections in the wet sum
    float lateOutput;   // weight of the tank in the wet sum
};

// Plate hides its early echoes inside the dense tail; Modern lets them through.
constexpr StyleMix styleMixes[ReverbEngine::numStyles] = {
    { 0.30f, 0.92f, 0.88f },  // Modern
    { 0.40f, 0.72f, 0.92f },  // Vintage
    { 0.65f, 0.14f, 0.98f },  // Plate
};

constexpr float preDelayRingSeconds = 0.3f;
constexpr float preDelaySmoothingSeconds = 0.1f;
constexpr float gainSmoothingSeconds = 0.03f;
constexpr float widthSmoothingSeconds = 0.05f;
constexpr float bypassSmoothingSeconds = 0.05f;
constexpr int sidechainDuckMode = 5;

// Out of range is clamped; not a number takes the fallback.
float clampOr (float x, float lo, float hi, float fallback) noexcept
{
    if (std::isnan (x))
        return fallback;
    return x < lo ? lo : (x > hi ? hi : x);
}

float logLerp (float from, float to, float t) noexcept
{
    return std::exp (std::lerp (std::log (from), std::log (to), t));
}

// The smoother's next n values, as a shrinking distance to the target. Stepping the value itself
// stalls short of the goal once a step rounds to nothing (4e-5 short of unity for a 30 ms glide);
// the distance keeps shrinking, so the glide ends within a few float steps and then lands.
void glide (OnePoleSmoother& s, float* out, int n) noexcept
{
    if (s.current == s.target)
    {
        std::fill_n (out, n, s.current);
        return;
    }
    const float keep = 1.0f - s.coefficient;
    float distance = s.target - s.current;
    for (int j = 0; j < n; ++j)
    {
        distance *= keep;
        out[j] = s.target - distance;
    }
    s.current = s.current == out[n - 1] ? s.target : out[n - 1];
}
// True when every sample is +0, bit for bit.
bool allPositiveZero (const float* x, int n) noexcept
{
    std::uint32_t bits = 0;
    for (int j = 0; j < n; ++j)
        bits |= std::bit_cast<std::uint32_t> (x[j]);
    return bits == 0;
}
} // namespace

ReverbParameters withinRanges (const ReverbParameters& p) noexcept
{
    ReverbParameters q = p;
    q.space = clampOr (p.space, 0.0f, 1.0f, 0.35f);
    q.decayScale = clampOr (p.decayScale, 0.25f, 4.0f, 1.0f);
    q.brightness = clampOr (p.brightness, 0.0f, 1.0f, 0.6f);
    q.diffusion = clampOr (p.diffusion, 0.0f, 1.0f, 0.9f);
    q.distance = clampOr (p.distance, 0.0f, 1.0f, 0.25f);
    q.preDelayMs = clampOr (p.preDelayMs, 0.0f, 250.0f, 10.0f);
    q.width = clampOr (p.width, 0.0f, 2.0f, 1.0f);
    q.lowCutHz = clampOr (p.lowCutHz, 20.0f, 500.0f, 20.0f);
    q.highCutHz = clampOr (p.highCutHz, 2000.0f, 20000.0f, 16000.0f);
    q.dryGain = clampOr (p.dryGain, 0.0f, 1.0f, 1.0f);
    q.wetGain = clampOr (p.wetGain, 0.0f, 0.4243f, 0.3f);
    q.outputGain = clampOr (p.outputGain, 0.0f, 3.9811f, 1.0f);
    q.freezeFadeInSeconds = clampOr (p.freezeFadeInSeconds, 0.0f, 4.0f, 0.15f);
    q.freezeFadeOutSeconds = clampOr (p.freezeFadeOutSeconds, 0.0f, 4.0f, 0.15f);
    return q;
}

void ReverbEngine::prepare (double newSampleRate)
{
    if (! (newSampleRate > 0.0 && std::isfinite (newSampleRate)))
    {
        prepared = false;
        return;
    }

    sampleRate = static_cast<float> (newSampleRate);
    preDelayLeft.prepare (newSampleRate, preDelayRingSeconds);
    preDelayRight.prepare (newSampleRate, preDelayRingSeconds);
    diffuserLeft.prepare (newSampleRate);
    diffuserRight.prepare (newSampleRate);
    earlyReflections.prepare (newSampleRate);
    tank.prepare (newSampleRate);
    toneLeft.sampleRate = toneRight.sampleRate = sampleRate;
    toneLeft.reset();
    toneRight.reset();
    eq.enableAutoGain();
    eq.prepare (newSampleRate);

    preDelaySmoother.setTimeConstant (preDelaySmoothingSeconds, sampleRate);
    for (auto* s : { &dryGainSmoother, &wetGainSmoother, &earlyLevelSmoother, &lateLevelSmoother, &outputGainSmoother })
        s->setTimeConstant (gainSmoothingSeconds, sampleRate);
    widthSmoother.setTimeConstant (widthSmoothingSeconds, sampleRate);
    bypassSmoother.setTimeConstant (bypassSmoothingSeconds, sampleRate);
    ducker.prepare (newSampleRate);

    prepared = true;
    setParameters (ReverbParameters {});
    for (auto* s : { &preDelaySmoother, &dryGainSmoother, &wetGainSmoother, &widthSmoother, &earlyLevelSmoother,
                     &lateLevelSmoother, &outputGainSmoother, &bypassSmoother })
        s->snap();
    preDelayDistance = 0.0f;
    reset();
}

void ReverbEngine::reset() noexcept
{
    forEachRing ([] (DelayLine& ring) { ring.clear(); });
    resetAllButRings();
}

void ReverbEngine::resetAllButRings() noexcept
{
    preDelaySilence = static_cast<int> (preDelayLeft.size());
    earlySilence = static_cast<int> (earlyReflections.left.size());
    tank.resetAllButRings();
    toneLeft.reset();
    toneRight.reset();
    eq.reset();
    ducker.reset();
}

void ReverbEngine::setPreDelayTarget (float samples) noexcept
{
    // Keep the delay now in use where it is; only the goal moves.
    preDelayDistance += samples - preDelaySmoother.target;
    preDelaySmoother.target = samples;
    preDelaySmoother.current = samples - preDelayDistance;
}

void ReverbEngine::setParameters (const ReverbParameters& raw) noexcept
{
    if (! prepared)
        return;
    const ReverbParameters p = withinRanges (raw);

    setPreDelayTarget (std::max (1.0f, p.preDelayMs * 0.001f * sampleRate));
    dryGainSmoother.target = p.dryGain;
    widthSmoother.target = p.width;
    setOutputLevels (p);

    const float decaySeconds = decayTimeSeconds (p.space, p.decayScale);
    diffuserLeft.setDiffusion (p.algorithm, p.diffusion);
    diffuserRight.setDiffusion (p.algorithm, p.diffusion);
    earlyReflections.setSpace (p.space);

    const float dampingHz = logLerp (1400.0f, 9000.0f, p.brightness);
    const FreezeSettings freeze { p.freeze, p.infiniteHold, p.freezeFadeInSeconds, p.freezeFadeOutSeconds };
    tank.setParameters (p.space, decaySeconds, dampingHz, p.decayBands, freeze, p.algorithm);

    // A style that does not exist keeps the last one.
    if (p.algorithm >= 0 && p.algorithm < numStyles)
    {
        const auto& mix = styleMixes[p.algorithm];
        earlyFeed = mix.earlyFeed;
        earlyOutput = mix.earlyOutput;
        lateOutput = mix.lateOutput;
    }

    ducker.setParameters (p.duckMode, p.duckThresholdDb, p.duckAttackScale, p.duckReleaseScale, p.duckAmount,
                          p.duckSyncReleaseMs);

    // Farther away: quieter, fewer early echoes and a darker top.
    earlyLevelSmoother.target = std::pow (1.0f - p.distance, 1.5f) * 0.72f + 0.05f;
    lateLevelSmoother.target = 0.65f + 0.35f * p.distance;

    const float highHz = std::min (logLerp (20000.0f, 7000.0f, p.distance), p.highCutHz);
    for (auto* tone : { &toneLeft, &toneRight })
    {
        tone->lowpassCoefficient = tone->cornerCoefficient (highHz);
        tone->highpassCoefficient = tone->cornerCoefficient (p.lowCutHz);
        tone->twoStage = false;
    }

    eq.setBands (p.eqBands);
}

void ReverbEngine::setOutputLevels (const ReverbParameters& raw) noexcept
{
    const ReverbParameters p = withinRanges (raw);
    wetGainSmoother.target = p.wetGain;
    outputGainSmoother.target = p.outputGain;
    bypassSmoother.target = p.bypass ? 1.0f : 0.0f;
}

void ReverbEngine::copySmoothedGainsFrom (const ReverbEngine& other) noexcept
{
    auto take = [] (OnePoleSmoother& mine, const OnePoleSmoother& theirs) { mine.current = mine.target = theirs.current; };
    take (dryGainSmoother, other.dryGainSmoother);
    take (wetGainSmoother, other.wetGainSmoother);
    take (widthSmoother, other.widthSmoother);
    take (outputGainSmoother, other.outputGainSmoother);
    take (bypassSmoother, other.bypassSmoother);
    take (ducker.amount, other.ducker.amount);
    ducker.envelope = other.ducker.envelope;
    ducker.slowEnvelope = other.ducker.slowEnvelope;
}

void ReverbEngine::snapSmoothers() noexcept
{
    preDelaySmoother.snap();
    preDelayDistance = 0.0f;
    earlyLevelSmoother.snap();
    lateLevelSmoother.snap();
    tank.snapSmoothers();
}

void ReverbEngine::process (float* left, float* right, int numSamples, const float* keyLeft, const float* keyRight) noexcept
{
    if (! prepared || left == nullptr || right == nullptr)
        return;

    // Chosen once per call: without a sidechain every mode ducks from the dry input.
    const bool sidechain = ducker.mode == sidechainDuckMode && keyLeft != nullptr;
    const float* duckLeft = sidechain ? keyLeft : left;
    const float* duckRight = sidechain ? (keyRight != nullptr ? keyRight : keyLeft) : right;

    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (numSamples - done, maxChunk);
        processChunk (left + done, right + done, duckLeft + done, duckRight + done, n);
        done += n;
    }
}

void ReverbEngine::delayInput (const float* left, const float* right, float* preLeft, float* preRight, int n) noexcept
{
    if (preDelayDistance == 0.0f)
    {
        const auto first = preDelayLeft.writeIndex;
        for (int j = 0; j < n; ++j)
        {
            preDelayLeft.write (left[j]);
            preDelayRight.write (right[j]);
        }
        // At least one sample of delay, so every read sees only its own and earlier writes.
        preDelayLeft.readRun (preDelaySmoother.target, first + 1, preLeft, n);
        preDelayRight.readRun (preDelaySmoother.target, first + 1, preRight, n);
    }
    else
    {
        const float keep = 1.0f - preDelaySmoother.coefficient;
        const float target = preDelaySmoother.target;
        for (int j = 0; j < n; ++j)
        {
            preDelayDistance *= keep;
            const float delay = target - preDelayDistance;
            preDelayLeft.write (left[j]);
            preDelayRight.write (right[j]);
            preLeft[j] = preDelayLeft.read (delay);
            preRight[j] = preDelayRight.read (delay);
        }
        // Lands exactly: once the distance is below half a step of the target it rounds away.
        if (target - preDelayDistance == target)
            preDelayDistance = 0.0f;
        preDelaySmoother.current = target - preDelayDistance;
    }
}

void ReverbEngine::movePreDelayOn (int n) noexcept
{
    // The gliding branch of delayInput without the ring: the same steps and the same landing.
    if (preDelayDistance == 0.0f)
        return;
    const float keep = 1.0f - preDelaySmoother.coefficient;
    const float target = preDelaySmoother.target;
    for (int j = 0; j < n; ++j)
        preDelayDistance *= keep;
    if (target - preDelayDistance == target)
        preDelayDistance = 0.0f;
    preDelaySmoother.current = target - preDelayDistance;
}

void ReverbEngine::processChunk (float* left, float* right, const float* keyLeft, const float* keyRight,
                                 int numSamples) noexcept
{
    // Each stage runs over the whole chunk before the next. Every stage is causal, so this is the
    // sample-by-sample chain, but the early reflections and diffusers work on runs, and the
    // recursive stages run in tight loops of their own next to plain vectorisable arithmetic.
    const int n = numSamples;
    alignas (32) float preLeft[maxChunk] {}, preRight[maxChunk] {};
    alignas (32) float earlyLeft[maxChunk], earlyRight[maxChunk];
    const int preDelayRing = static_cast<int> (preDelayLeft.size());
    const int earlyRing = static_cast<int> (earlyReflections.left.size());
    const bool silentInput = allPositiveZero (left, n) && allPositiveZero (right, n);
    if (silentInput && preDelaySilence >= preDelayRing && earlySilence >= earlyRing)
    {
        // Silence through rings that hold nothing but silence comes out as exactly that, +0 in
        // every sample as the arithmetic would give it (a tail voice, a track between takes):
        // only the glides move on.
        movePreDelayOn (n);
        earlyReflections.passSilence (n);
        std::fill_n (earlyLeft, n, 0.0f);
        std::fill_n (earlyRight, n, 0.0f);
    }
    else
    {
        delayInput (left, right, preLeft, preRight, n);
        earlyReflections.process (preLeft, preRight, earlyLeft, earlyRight, n);
        // Counts of the latest writes into each ring that were all +0; a whole ring of them is silent.
        preDelaySilence = silentInput ? std::min (preDelaySilence + n, preDelayRing) : 0;
        const bool silentEcho = allPositiveZero (preLeft, n) && allPositiveZero (preRight, n);
        earlySilence = silentEcho ? std::min (earlySilence + n, earlyRing) : 0;
    }

    alignas (32) float wetLeft[maxChunk], wetRight[maxChunk];
    for (int j = 0; j < n; ++j)
    {
        wetLeft[j] = preLeft[j] + earlyFeed * earlyLeft[j];
        wetRight[j] = preRight[j] + earlyFeed * earlyRight[j];
    }
    diffuserRight.process (wetRight, wetRight, n);
    diffuserLeft.process (wetLeft, wetLeft, n);

    alignas (32) float lateLeft[maxChunk], lateRight[maxChunk];
    tank.process (wetLeft, wetRight, lateLeft, lateRight, n);

    alignas (32) float early[maxChunk], late[maxChunk], width[maxChunk];
    glide (earlyLevelSmoother, early, n);
    glide (lateLevelSmoother, late, n);
    glide (widthSmoother, width, n);
    const float earlyWeight = earlyOutput, lateWeight = lateOutput;
    for (int j = 0; j < n; ++j)
    {
        const float el = early[j] * earlyWeight;
        const float ll = late[j] * lateWeight;
        const float l = ll * lateLeft[j] + el * earlyLeft[j];
        const float r = ll * lateRight[j] + el * earlyRight[j];
        const float mid = (l + r) * 0.5f;
        const float side = (l - r) * 0.5f * width[j];
        wetLeft[j] = mid + side;
        wetRight[j] = mid - side;
    }

    // The tone filters and the ducker's key follower are recurrences of their own: in one loop
    // they run side by side. The key may be the dry input: it is read before being overwritten.
    alignas (32) float duck[maxChunk];
    if (ducker.restsWithoutDepth())
    {
        for (int j = 0; j < n; ++j)
        {
            wetLeft[j] = toneLeft.process (wetLeft[j]);
            wetRight[j] = toneRight.process (wetRight[j]);
            ducker.follow (keyLeft[j], keyRight[j]);
        }
        std::fill_n (duck, n, 1.0f);
    }
    else
    {
        for (int j = 0; j < n; ++j)
        {
            wetLeft[j] = toneLeft.process (wetLeft[j]);
            wetRight[j] = toneRight.process (wetRight[j]);
            duck[j] = ducker.process (keyLeft[j], keyRight[j]);
        }
    }
    // With no band running and the make-up gain at rest at unity the equaliser would change nothing.
    if (eq.numRunning > 0 || eq.makeupCurrent != 1.0f || eq.makeupTarget != 1.0f)
        for (int j = 0; j < n; ++j)
            eq.process (wetLeft[j], wetRight[j]);

    alignas (32) float dry[maxChunk], wet[maxChunk], output[maxChunk], bypass[maxChunk];
    glide (dryGainSmoother, dry, n);
    glide (wetGainSmoother, wet, n);
    glide (outputGainSmoother, output, n);
    glide (bypassSmoother, bypass, n);
    for (int j = 0; j < n; ++j)
    {
        const float dryL = left[j], dryR = right[j];
        const float wg = wet[j] * duck[j];
        const float outL = (wetLeft[j] * wg + dryL * dry[j]) * output[j];
        const float outR = (wetRight[j] * wg + dryR * dry[j]) * output[j];
        left[j] = outL + (dryL - outL) * bypass[j];
        right[j] = outR + (dryR - outR) * bypass[j];
    }
}

} // namespace vantrel
