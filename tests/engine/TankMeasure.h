#pragma once

// Helpers for tank tests: settings in user units, impulse responses, band energy and T30.

#include "engine/BiquadDesign.h"
#include "engine/ReverbTank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vantrel::testing_support
{
constexpr double testRate = 48000.0;

// Damping corner the voice derives from its Brightness (0.6 is the snapshot's default).
inline float dampingForBrightness (float brightness)
{
    return std::exp (std::lerp (std::log (1400.0f), std::log (9000.0f), brightness));
}

struct TankSettings
{
    int style = 0;
    float space = 0.35f;
    float decayScale = 1.0f;
    float dampingHz = dampingForBrightness (0.6f);
    ReverbTank::DecayBands bands {};
    FreezeSettings freeze {};

    float decaySeconds() const { return decayTimeSeconds (space, decayScale); }
};

inline void apply (ReverbTank& tank, const TankSettings& s)
{
    tank.setParameters (s.space, s.decaySeconds(), s.dampingHz, s.bands, s.freeze, s.style);
}

// Prepared, with the size already at its target and the gains computed for it.
inline void settle (ReverbTank& tank, const TankSettings& s, double rate = testRate)
{
    tank.prepare (rate);
    apply (tank, s);
    tank.snapSmoothers();
    apply (tank, s);
}

constexpr int blockSize = 64;

// Runs the tank over the input like the voice does: settings once per block, then per sample.
inline void run (ReverbTank& tank, const TankSettings& s, const std::vector<float>& inL, const std::vector<float>& inR,
                 std::vector<float>& outL, std::vector<float>& outR)
{
    outL.resize (inL.size());
    outR.resize (inL.size());
    for (std::size_t n = 0; n < inL.size(); ++n)
    {
        if (n % blockSize == 0)
            apply (tank, s);
        tank.process (inL[n], inR[n], outL[n], outR[n]);
    }
}

struct Stereo
{
    std::vector<float> left, right;
};

inline Stereo impulseResponse (ReverbTank& tank, const TankSettings& s, double seconds)
{
    const auto n = static_cast<std::size_t> (seconds * testRate);
    std::vector<float> inL (n, 0.0f), inR (n, 0.0f);
    inL[0] = inR[0] = 1.0f;
    Stereo out;
    run (tank, s, inL, inR, out.left, out.right);
    return out;
}

// Deterministic white noise in [-amplitude, amplitude].
inline std::vector<float> noise (std::size_t n, float amplitude, std::uint32_t seed)
{
    std::vector<float> v (n);
    for (auto& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = amplitude * (static_cast<float> (seed >> 8) / 8388608.0f - 1.0f);
    }
    return v;
}

// Fourth-order band pass (two 0 dB-peak sections) around hz.
inline std::vector<double> bandPass (const std::vector<float>& x, float hz, float q = 1.4f)
{
    EQBandSettings band;
    band.type = 6;
    band.frequencyHz = hz;
    band.q = q;
    const auto c = designBiquad (band, static_cast<float> (testRate));
    std::vector<double> y (x.begin(), x.end());
    for (int pass = 0; pass < 2; ++pass)
    {
        double z1 = 0.0, z2 = 0.0;
        for (auto& v : y)
        {
            const double in = v;
            const double out = c.b0 * in + z1;
            z1 = c.b1 * in - c.a1 * out + z2;
            z2 = c.b2 * in - c.a2 * out;
            v = out;
        }
    }
    return y;
}

// T30 from Schroeder's backward integration of both channels' band energy: the least-squares
// slope of the decay curve between -5 and -35 dB, extrapolated to 60 dB.
inline double t30Seconds (const Stereo& ir, float bandHz, float q = 1.4f)
{
    const auto l = bandPass (ir.left, bandHz, q);
    const auto r = bandPass (ir.right, bandHz, q);
    std::vector<double> edc (l.size());
    double sum = 0.0;
    for (std::size_t n = l.size(); n-- > 0;)
    {
        sum += l[n] * l[n] + r[n] * r[n];
        edc[n] = sum;
    }
    const double total = edc[0];
    double sx = 0, sy = 0, sxx = 0, sxy = 0, count = 0;
    for (std::size_t n = 0; n < edc.size(); ++n)
    {
        const double db = 10.0 * std::log10 (edc[n] / total);
        if (db > -5.0)
            continue;
        if (db < -35.0)
            break;
        const double t = static_cast<double> (n) / testRate;
        sx += t;
        sy += db;
        sxx += t * t;
        sxy += t * db;
        count += 1;
    }
    const double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx);  // dB per second
    return -60.0 / slope;
}

inline double rmsDb (const std::vector<float>& l, const std::vector<float>& r, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t n = from; n < to; ++n)
        sum += static_cast<double> (l[n]) * l[n] + static_cast<double> (r[n]) * r[n];
    return 10.0 * std::log10 (sum / static_cast<double> (2 * (to - from)) + 1e-30);
}

inline bool allFinite (const std::vector<float>& v)
{
    return std::all_of (v.begin(), v.end(), [] (float x) { return std::isfinite (x); });
}
} // namespace vantrel::testing_support
