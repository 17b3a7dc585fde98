#pragma once

#include "Biquad.h"
#include "BiquadDesign.h"
#include "ReverbParameters.h"

#include <array>
#include <complex>

namespace vantrel
{

// Twelve-band equaliser of the wet signal with an automatic make-up gain.
class OutputEQ
{
public:
    static constexpr int numBands = ReverbParameters::numEQBands;
    using Bands = std::array<EQBandSettings, numBands>;

    void enableAutoGain() noexcept;
    void prepare (double newSampleRate) noexcept;
    void setBands (const Bands& newBands) noexcept;
    void reset() noexcept;
    void updateMakeupGain() noexcept;

    void process (float& left, float& right) noexcept
    {
        for (int n = 0; n < numRunning; ++n)
        {
            const int k = running[static_cast<std::size_t> (n)];
            auto& first = filters[static_cast<std::size_t> (k)][0];
            auto& second = filters[static_cast<std::size_t> (k)][1];
            switch (bands[static_cast<std::size_t> (k)].channel)
            {
                case mid:
                {
                    const float m = first.process ((left + right) * 0.5f);
                    const float s = (left - right) * 0.5f;
                    left = m + s;
                    right = m - s;
                    break;
                }
                case side:
                {
                    const float m = (left + right) * 0.5f;
                    const float s = first.process ((left - right) * 0.5f);
                    left = m + s;
                    right = m - s;
                    break;
                }
                case leftOnly: left = first.process (left); break;
                case rightOnly: right = second.process (right); break;
                default:
                    left = first.process (left);
                    right = second.process (right);
                    break;
            }
        }

        makeupCurrent = makeupTarget + (makeupCurrent - makeupTarget) * makeupCoefficient;
        left *= makeupCurrent;
        right *= makeupCurrent;
    }

    enum Channel
    {
        stereo,
        mid,
        side,
        leftOnly,
        rightOnly
    };

    Bands bands {};
    std::array<BiquadCoefficients, numBands> bandCoefficients {};
    std::array<std::array<Biquad, 2>, numBands> filters {};
    float sampleRate = 48000.0f;
    float makeupCurrent = 1.0f;
    float makeupTarget = 1.0f;
    float makeupCoefficient = 0.0f;  // jumps until prepared
    bool autoGain = false;

    // Bands that process runs: enabled, and not an identity section at rest (which would return
    // its input bit for bit anyway). Rebuilt once per block.
    std::array<int, numBands> running {};
    int numRunning = 0;

private:
    static constexpr int numProbes = 128;

    // The make-up estimate sums each band's level at 128 probe frequencies. A band's levels are
    // kept until its settings or the rate change, so dragging one band recomputes one band.
    std::array<std::array<double, numProbes>, numBands> probeLevelsDb {};
    std::array<bool, numBands> probeLevelsStale {};
    std::array<std::complex<double>, numProbes> probeDelay1 {}, probeDelay2 {};
    float probeRate = 0.0f;

    void updateRunning() noexcept;
    void updateProbes() noexcept;
};

} // namespace vantrel
