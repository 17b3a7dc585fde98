#include "Ducker.h"

#include <algorithm>

namespace vantrel
{
namespace
{
struct ModeSettings
{
    float attackMs, releaseMs;
    int order;
    float amountScale;
};

constexpr ModeSettings modes[Ducker::numModes] = {
    { 15.0f, 400.0f, 1, 0.85f },  // Soft: gentle knee, never fully ducked
    { 5.0f, 250.0f, 2, 1.0f },    // Medium
    { 1.0f, 120.0f, 4, 1.0f },    // Hard
    { 2.0f, 250.0f, 2, 1.0f },    // Adaptive: release follows the key's one-second average
    { 25.0f, 500.0f, 2, 1.0f },   // Pump: slow and squared for an audible breathing
    { 5.0f, 250.0f, 2, 1.0f },    // Ext. Sidechain: Medium timing on the sidechain key
};

// Unsynced adaptive release spans 120..600 ms whatever the mode's own release.
constexpr float adaptiveFastReleaseMs = 120.0f;
constexpr float adaptiveSlowReleaseMs = 600.0f;
constexpr float amountSmoothingSeconds = 0.05f;
constexpr float minThresholdDb = -120.0f;  // the 1e-6 floor of the linear threshold
constexpr float maxThresholdDb = 60.0f;
} // namespace

float Ducker::timeCoefficient (float ms) const noexcept
{
    ms = ms > 0.01f ? ms : 0.01f;  // NaN and zero become the shortest time
    return 1.0f - std::exp (-1.0f / (ms * 0.001f * sampleRate));
}

void Ducker::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    amount.setTimeConstant (amountSmoothingSeconds, sampleRate);
    slowCoefficient = 1.0f - std::exp (-1.0f / sampleRate);  // one-second average
    setParameters (1, -20.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    amount.snap();
    envelope = slowEnvelope = 0.0f;
}

void Ducker::setParameters (int newMode, float thresholdDb, float attackScale, float releaseScale, float newAmount,
                            float syncReleaseMs) noexcept
{
    mode = std::clamp (newMode, 0, numModes - 1);
    const auto& settings = modes[mode];

    const bool synced = syncReleaseMs > 0.0f;
    const float releaseMs = synced ? syncReleaseMs : settings.releaseMs;
    attackCoefficient = timeCoefficient (attackScale * settings.attackMs);
    releaseCoefficient = timeCoefficient (releaseScale * releaseMs);
    fastReleaseCoefficient = timeCoefficient (releaseScale * (synced ? releaseMs * 0.5f : adaptiveFastReleaseMs));
    slowReleaseCoefficient = timeCoefficient (releaseScale * (synced ? releaseMs * 2.0f : adaptiveSlowReleaseMs));

    order = settings.order;
    square = mode == pumpMode;

    if (std::isnan (thresholdDb))
        thresholdDb = -20.0f;
    thresholdDb = std::clamp (thresholdDb, minThresholdDb, maxThresholdDb);
    thresholdLinear = std::pow (10.0f, thresholdDb * 0.05f);
    inverseThreshold = 1.0f / std::max (0.000001f, thresholdLinear);

    newAmount = newAmount > 0.0f ? newAmount : 0.0f;  // NaN means no ducking
    newAmount = newAmount < 1.0f ? newAmount : 1.0f;
    amount.target = newAmount * settings.amountScale;
}

void Ducker::process (const float* keyLeft, const float* keyRight, float* gains, int numSamples) noexcept
{
    // With no depth the gain is exactly 1 (r is finite); the envelope still follows the key.
    if (restsWithoutDepth())
    {
        for (int j = 0; j < numSamples; ++j)
            follow (keyLeft[j], keyRight[j]);
        std::fill_n (gains, numSamples, 1.0f);
        return;
    }
    for (int j = 0; j < numSamples; ++j)
        gains[j] = process (keyLeft[j], keyRight[j]);
}

} // namespace vantrel
