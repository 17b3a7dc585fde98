#pragma once

#include <array>

namespace vantrel
{

// One output-equaliser band; also the input of designBiquad for the editor's curves.
struct EQBandSettings
{
    float frequencyHz = 1000.0f;
    float gainDb = 0.0f;
    float q = 0.707f;
    int type = 0;     // 0 Bell .. 9 All Pass, the order of the "Type" choice
    int channel = 0;  // 0 Stereo, 1 Mid, 2 Side, 3 Left, 4 Right
    bool enabled = true;

    // Exact comparison on purpose: a NaN field never compares equal, so the band counts as changed.
    bool operator== (const EQBandSettings&) const = default;
};

struct DecayBandSettings
{
    float frequencyHz = 1000.0f;
    float decayPercent = 100.0f;  // decay-time multiplier of the band, 100 = unchanged
    float q = 0.707f;
    int type = 0;                 // 0 Bell, 1 Low Shelf, 2 High Shelf, 3 Notch
    bool enabled = false;

    bool operator== (const DecayBandSettings&) const = default;
};

// The per-block snapshot the processor fills in engine units and the engine consumes.
struct ReverbParameters
{
    static constexpr int numDecayBands = 8;
    static constexpr int numEQBands = 12;

    int algorithm = 0;  // 0 Modern, 1 Vintage, 2 Plate
    float space = 0.35f;
    float decayScale = 1.0f;
    std::array<DecayBandSettings, numDecayBands> decayBands {};
    float brightness = 0.6f;
    float diffusion = 0.9f;
    float distance = 0.25f;
    float preDelayMs = 10.0f;
    float width = 1.0f;
    float lowCutHz = 20.0f;
    float highCutHz = 16000.0f;
    float duckAmount = 0.0f;
    int duckMode = 1;  // 0 Soft, 1 Medium, 2 Hard, 3 Adaptive, 4 Pump, 5 Ext. Sidechain
    float duckThresholdDb = -20.0f;
    float duckAttackScale = 1.0f;
    float duckReleaseScale = 1.0f;
    float duckSyncReleaseMs = 0.0f;  // 0 = not tempo-synced
    float dryGain = 1.0f;
    float wetGain = 0.3f;
    float outputGain = 1.0f;
    bool freeze = false;
    bool infiniteHold = false;
    float freezeFadeInSeconds = 0.15f;
    float freezeFadeOutSeconds = 0.15f;
    bool bypass = false;
    std::array<EQBandSettings, numEQBands> eqBands {};
};

} // namespace vantrel
