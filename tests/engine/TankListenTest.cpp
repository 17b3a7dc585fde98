// What a listener hears of the late tail: decay per octave band against the loop's physics, the
// delay modulation, what tells the three styles apart, and the held level of Infinite Hold.
#include "engine/ReverbEngine.h"

#include "engine/TankMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <vector>

using namespace vantrel;
using namespace vantrel::testing_support;

namespace
{
constexpr double rate = testRate;
constexpr int numLines = 16;

// The tank's line times (ms at size 1) per style, the line allpass delays, and each style's
// damping scale.
constexpr double lineMs[3][numLines] = {
    { 19.7, 24.7, 31.1, 38.3, 46.1, 55.3, 65.9, 77.9, 91.1, 105.1, 120.7, 137.3, 155.9, 176.3, 198.7, 223.1 },
    { 17.3, 22.1, 27.7, 34.9, 43.1, 52.7, 63.7, 76.1, 89.9, 105.1, 121.7, 139.9, 159.7, 181.1, 204.1, 229.3 },
    { 8.3, 10.7, 13.3, 16.1, 19.3, 22.9, 26.9, 31.1, 35.9, 40.9, 46.3, 52.1, 58.3, 64.9, 71.9, 79.3 },
};
constexpr double allpassMs[numLines] = { 3.7, 4.3, 5.1, 5.8, 6.7, 7.1, 7.9, 8.6, 4.7, 5.4, 6.1, 7.4, 8.1, 9.2, 9.9, 10.7 };
constexpr double dampingScale[3] = { 1.0, 0.6, 0.82 };

double spread (int line) { return static_cast<double> (((-5 * line) % 16 + 16) % 16) / 15.0; }

std::complex<double> onePoleLowpass (double cornerHz, double hz)
{
    const double a = 1.0 - std::exp (-2.0 * std::numbers::pi * cornerHz / rate);
    return a / (1.0 - (1.0 - a) * std::polar (1.0, -2.0 * std::numbers::pi * hz / rate));
}

// A line's damping: two low-passes, then the input minus a low-pass at 42..62 Hz.
std::complex<double> lineDamping (int style, double dampingHz, int line, double hz)
{
    const double corner = (0.9 + 0.2 * spread (line)) * dampingHz * dampingScale[style];
    return onePoleLowpass (corner, hz) * onePoleLowpass (std::min (0.45 * rate, 1.65 * corner), hz)
         * (1.0 - onePoleLowpass (42.0 + 20.0 * spread (line), hz));
}

double brightnessToHz (double b) { return 1400.0 * std::pow (9000.0 / 1400.0, b); }

// Decay rate of a mixing loop at hz, in dB per second: each pass through line i costs its decay
// gain (60 dB per T seconds of line), less any decay-band boost, plus its damping; the
// orthonormal mix spreads the energy evenly, so the tail loses the sum of the line losses over
// the sum of the time stored in the lines and their allpasses (which on average delay by their
// own length).
double loopDbPerSecond (int style, double space, double decayScale, double dampingHz, double hz, double bandFraction,
                        double bandMultiplier)
{
    const double size = 0.32 + 1.28 * space;
    const double T = decayTimeSeconds (static_cast<float> (space), static_cast<float> (decayScale));
    double lossDb = 0.0, stored = 0.0;
    for (int i = 0; i < numLines; ++i)
    {
        const double d = size * lineMs[style][i] * 0.001;
        const double bandDb = bandFraction * (1.0 - 1.0 / bandMultiplier) * 60.0 * d / T;
        lossDb += 60.0 * d / T - bandDb - 20.0 * std::log10 (std::abs (lineDamping (style, dampingHz, i, hz)));
        stored += d + allpassMs[i] * 0.001;
    }
    return lossDb / stored;
}

// T30 that t30Seconds would read from a tail whose every frequency starts at the same level and
// falls at the loop's rate: the band energy is a sum of exponentials weighted by the measuring
// band-pass (two sections of Q 1.4), and the fit runs on its backward integral from -5 to -35 dB.
double predictedT30 (int style, double space, double decayScale, double dampingHz, double hz, double bandFraction = 0.0,
                     double bandMultiplier = 1.0)
{
    constexpr double q = 1.4;
    std::vector<std::pair<double, double>> parts;  // weight, decay constant per second
    for (double f = hz / 4.0; f < hz * 4.0; f *= 1.01)
    {
        const double x = q * (f / hz - hz / f);
        const double weight = f / std::pow (1.0 + x * x, 2.0);  // |H|^4, per log step
        const double rate = loopDbPerSecond (style, space, decayScale, dampingHz, f, bandFraction, bandMultiplier);
        parts.push_back ({ weight, rate * std::log (10.0) / 10.0 });
    }
    auto integral = [&] (double t) {
        double sum = 0.0;
        for (const auto& [w, k] : parts)
            sum += w * std::exp (-k * t) / k;
        return sum;
    };
    const double total = integral (0.0);
    double sx = 0, sy = 0, sxx = 0, sxy = 0, count = 0;
    for (double t = 0.0;; t += 0.001)
    {
        const double db = 10.0 * std::log10 (integral (t) / total);
        if (db > -5.0)
            continue;
        if (db < -35.0)
            break;
        sx += t;
        sy += db;
        sxx += t * t;
        sxy += t * db;
        count += 1;
    }
    return -60.0 / ((count * sxy - sx * sy) / (count * sxx - sx * sx));
}

ReverbParameters wetOnly()
{
    ReverbParameters p;
    p.dryGain = 0.0f;
    p.wetGain = 0.4243f;
    p.distance = 0.0f;
    p.highCutHz = 20000.0f;
    return p;
}

// The voice's answer to a unit impulse on both sides.
Stereo voiceImpulseResponse (const ReverbParameters& p, double seconds)
{
    ReverbEngine voice;
    voice.prepare (rate);
    Stereo io { std::vector<float> (static_cast<std::size_t> (seconds * rate), 0.0f), {} };
    io.right = io.left;
    std::vector<float> warmL (static_cast<std::size_t> (rate / 2), 0.0f), warmR = warmL;
    constexpr int block = 256;
    auto run = [&] (std::vector<float>& l, std::vector<float>& r) {
        for (std::size_t start = 0; start < l.size(); start += block)
        {
            const auto m = std::min (static_cast<std::size_t> (block), l.size() - start);
            voice.setParameters (p);
            voice.process (l.data() + start, r.data() + start, static_cast<int> (m), nullptr, nullptr);
        }
    };
    run (warmL, warmR);  // the room glides to its size first
    io.left[0] = io.right[0] = 1.0f;
    run (io.left, io.right);
    return io;
}
} // namespace

// ---------------------------------------------------------------------------------------------

namespace
{
struct BandDecayCase
{
    const char* name;
    int style;
    float brightness;
    int bandType;  // -1: no decay band
    float bandHz, bandPercent;
    double hz;
    double bandFraction;  // share of the band's full gain at hz: 1 well inside, 0 far outside
    friend void PrintTo (const BandDecayCase& c, std::ostream* os) { *os << c.name; }
};

class OctaveDecay : public testing::TestWithParam<BandDecayCase> {};
} // namespace

TEST_P (OctaveDecay, followsTheLossesOfTheLoop)
{
    const auto& c = GetParam();
    auto p = wetOnly();
    p.algorithm = c.style;
    p.brightness = c.brightness;
    if (c.bandType >= 0)
    {
        auto& band = p.decayBands[0];
        band.enabled = true;
        band.type = c.bandType;
        band.frequencyHz = c.bandHz;
        band.decayPercent = c.bandPercent;
    }
    const double expected = predictedT30 (c.style, p.space, p.decayScale, brightnessToHz (c.brightness), c.hz,
                                              c.bandFraction, c.bandPercent / 100.0);
    const auto ir = voiceImpulseResponse (p, std::min (1.5 * expected + 0.5, 6.0));
    const double measured = t30Seconds (ir, static_cast<float> (c.hz));
    EXPECT_NEAR (measured / expected, 1.0, 0.1) << "T30 " << measured << " s against " << expected << " s";
}

INSTANTIATE_TEST_SUITE_P (
    ReverbTank, OctaveDecay,
    testing::Values (BandDecayCase { "dark_250Hz", 0, 0.0f, -1, 0, 100, 250, 0 },
                     BandDecayCase { "dark_1kHz", 0, 0.0f, -1, 0, 100, 1000, 0 },
                     BandDecayCase { "default_250Hz", 0, 0.48f, -1, 0, 100, 250, 0 },
                     BandDecayCase { "default_1kHz", 0, 0.48f, -1, 0, 100, 1000, 0 },
                     BandDecayCase { "default_2kHz", 0, 0.48f, -1, 0, 100, 2000, 0 },
                     BandDecayCase { "bright_80Hz", 0, 1.0f, -1, 0, 100, 80, 0 },
                     BandDecayCase { "bright_250Hz", 0, 1.0f, -1, 0, 100, 250, 0 },
                     BandDecayCase { "bright_1kHz", 0, 1.0f, -1, 0, 100, 1000, 0 },
                     BandDecayCase { "bright_4kHz", 0, 1.0f, -1, 0, 100, 4000, 0 },
                     BandDecayCase { "vintage_1kHz", 1, 0.48f, -1, 0, 100, 1000, 0 },
                     BandDecayCase { "plate_2kHz", 2, 0.48f, -1, 0, 100, 2000, 0 },
                     BandDecayCase { "plate_1kHz", 2, 0.48f, -1, 0, 100, 1000, 0 },
                     BandDecayCase { "lowShelf200_125Hz", 0, 1.0f, 1, 1000, 200, 125, 1 },
                     BandDecayCase { "lowShelf200_4kHz", 0, 1.0f, 1, 1000, 200, 4000, 0 },
                     BandDecayCase { "highShelf200_4kHz", 0, 1.0f, 2, 500, 200, 4000, 1 },
                     BandDecayCase { "highShelf200_125Hz", 0, 1.0f, 2, 500, 200, 125, 0 },
                     BandDecayCase { "lowShelf50_125Hz", 0, 1.0f, 1, 1000, 50, 125, 1 },
                     BandDecayCase { "highShelf50_4kHz", 0, 1.0f, 2, 500, 50, 4000, 1 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (ReverbTank, aNotchDecayBandTakesItsFrequencyOutOfTheTailAndLeavesTheRest)
{
    auto p = wetOnly();
    p.brightness = 1.0f;
    const auto plain = voiceImpulseResponse (p, 2.5);
    auto& band = p.decayBands[3];
    band.enabled = true;
    band.type = 3;
    band.frequencyHz = 1000.0f;
    band.q = 2.0f;
    band.decayPercent = 100.0f;  // a notch has no decay multiplier
    const auto notched = voiceImpulseResponse (p, 2.5);

    // Every pass through a line goes through the notch again: after t seconds, at a mean pass of
    // (lines + allpasses) / 16, each frequency has met it t / pass times. Weighted by the measuring
    // band-pass (Q 4, twice), that leaves the band this much quieter than without the notch.
    const double w0 = 2.0 * std::numbers::pi * 1000.0 / rate, alpha = std::sin (w0) / (2.0 * 2.0);
    double pass = 0.0;
    for (int i = 0; i < numLines; ++i)
        pass += ((0.32 + 1.28 * p.space) * lineMs[0][i] + allpassMs[i]) * 0.001 / numLines;
    double withNotch = 0.0, without = 0.0;
    for (double f = 250.0; f < 4000.0; f *= 1.005)
    {
        const auto z1 = std::polar (1.0, -2.0 * std::numbers::pi * f / rate);
        const double notch = std::abs ((1.0 - 2.0 * std::cos (w0) * z1 + z1 * z1)
                                       / (1.0 + alpha - 2.0 * std::cos (w0) * z1 + (1.0 - alpha) * z1 * z1));
        const double x = 4.0 * (f / 1000.0 - 1000.0 / f);
        const double weight = f / std::pow (1.0 + x * x, 2.0);
        withNotch += weight * std::pow (notch, 2.0 * 0.45 / pass);
        without += weight;
    }
    const double expectedDb = 10.0 * std::log10 (withNotch / without);

    auto bandDb = [] (const Stereo& s, float hz) {
        const auto l = bandPass (s.left, hz, 4.0f), r = bandPass (s.right, hz, 4.0f);
        double sum = 0.0;
        for (auto n = static_cast<std::size_t> (0.3 * rate); n < static_cast<std::size_t> (0.6 * rate); ++n)
            sum += l[n] * l[n] + r[n] * r[n];
        return 10.0 * std::log10 (sum + 1e-30);
    };
    ASSERT_LT (expectedDb, -15.0);
    EXPECT_NEAR (bandDb (notched, 1000.0f) - bandDb (plain, 1000.0f), expectedDb, 4.0) << "0.3 to 0.6 s after the impulse";
    for (const float hz : { 250.0f, 4000.0f })
        EXPECT_NEAR (t30Seconds (notched, hz) / t30Seconds (plain, hz), 1.0, 0.05) << hz << " Hz";
}

// ---------------------------------------------------------------------------------------------

namespace
{
struct ModulationCase
{
    int style;
    double depthSamples;  // style depth x 0.25 ms at 48 kHz
    double lfoHz;
    friend void PrintTo (const ModulationCase& c, std::ostream* os) { *os << "style " << c.style; }
};

class LineModulation : public testing::TestWithParam<ModulationCase> {};

double parabolicSine (double phase)
{
    const double u = phase < 0.5 ? 2.0 * phase : 2.0 * (phase - 0.5);
    return (phase < 0.5 ? 1.0 : -1.0) * 4.0 * u * (1.0 - u);
}
} // namespace

TEST_P (LineModulation, movesTheFirstLinesEchoWithTheStylesRateAndDepth)
{
    // Clicks 0.1 s apart into a tank that forgets within that time: the first echo of each is the
    // first line's, and it arrives after that line's delay at that moment. The delay swings by the
    // style's depth with two parabolic sines, at 0.79 and 1.31 times the style's rate, the second
    // starting 0.173 of a cycle in.
    const auto& c = GetParam();
    const double c0 = 1.30656302, s0 = 0.541195989;
    const auto inRight = static_cast<float> (s0 / c0);  // (1, s/c) feeds no line of the second and third kinds
    ReverbTank tank;
    tank.prepare (rate);
    auto apply = [&] { tank.setParameters (0.0f, 0.05f, 9000.0f, {}, {}, c.style); };
    apply();
    tank.snapSmoothers();
    apply();

    constexpr std::size_t spacing = 4800;
    constexpr int clicks = 30;
    const double nominal = 0.32 * lineMs[c.style][0] * 0.001 * rate;
    std::vector<double> arrival, expected;
    std::vector<float> outL (spacing * clicks), outR (spacing * clicks);
    for (std::size_t n = 0; n < outL.size(); ++n)
    {
        if (n % 64 == 0)
            apply();
        const bool click = n % spacing == 0;
        tank.process (click ? 1.0f : 0.0f, click ? inRight : 0.0f, outL[n], outR[n]);
    }
    for (int k = 0; k < clicks; ++k)
    {
        const auto from = static_cast<std::size_t> (k) * spacing + static_cast<std::size_t> (nominal) - 24;
        double energy = 0.0, moment = 0.0;
        for (std::size_t n = from; n < from + 48; ++n)
        {
            const double e = static_cast<double> (outL[n]) * outL[n];
            energy += e;
            moment += e * static_cast<double> (n - static_cast<std::size_t> (k) * spacing);
        }
        arrival.push_back (moment / energy);
        const double t = static_cast<double> (static_cast<std::size_t> (k) * spacing) + nominal;
        const double a = std::fmod (0.79 * c.lfoHz * t / rate, 1.0), b = std::fmod (0.173 + 1.31 * c.lfoHz * t / rate, 1.0);
        expected.push_back (c.depthSamples * (0.28 * parabolicSine (b) + 0.72 * parabolicSine (a)));
    }
    auto centred = [] (std::vector<double> v) {
        double mean = 0.0;
        for (const double x : v)
            mean += x / static_cast<double> (v.size());
        for (auto& x : v)
            x -= mean;
        return v;
    };
    const auto measured = centred (arrival), predicted = centred (expected);
    double swing = 0.0, error = 0.0;
    for (int k = 0; k < clicks; ++k)
    {
        swing = std::max (swing, std::abs (predicted[static_cast<std::size_t> (k)]));
        error = std::max (error, std::abs (measured[static_cast<std::size_t> (k)] - predicted[static_cast<std::size_t> (k)]));
    }
    EXPECT_GT (swing, 0.5 * c.depthSamples) << "the clicks cover the swing";
    EXPECT_LT (error, std::max (0.15, 0.05 * c.depthSamples)) << "samples off the predicted delay";
}

INSTANTIATE_TEST_SUITE_P (ReverbTank, LineModulation,
                          testing::Values (ModulationCase { 0, 4.8, 0.55 }, ModulationCase { 1, 8.4, 0.90 },
                                           ModulationCase { 2, 1.2, 0.38 }),
                          [] (const auto& info) { return std::string (info.param.style == 0 ? "Modern" : info.param.style == 1 ? "Vintage" : "Plate"); });

// ---------------------------------------------------------------------------------------------

namespace
{
struct StyleCase
{
    int style;
    double allpassCoefficient, earlyOutput, lateOutput;
    friend void PrintTo (const StyleCase& c, std::ostream* os) { *os << "style " << c.style; }
};

class StyleSignature : public testing::TestWithParam<StyleCase> {};

std::string styleName (const testing::TestParamInfo<StyleCase>& info)
{
    return info.param.style == 0 ? "Modern" : info.param.style == 1 ? "Vintage" : "Plate";
}

// DFT at hz of the 96 samples around centre, Hann-windowed: over a whole number of periods the
// window makes a slowly varying background add nothing.
std::complex<double> dftAround (const std::vector<double>& x, std::size_t centre, double hz)
{
    constexpr int half = 48;
    std::complex<double> sum;
    for (int j = -half; j < half; ++j)
    {
        const double w = 0.5 - 0.5 * std::cos (std::numbers::pi * (j + half) / half);
        sum += w * x[centre + static_cast<std::size_t> (j)] * std::polar (1.0, -2.0 * std::numbers::pi * hz * j / rate);
    }
    return sum;
}

std::size_t peakNear (const std::vector<double>& x, double expected, int reach = 16)
{
    auto best = static_cast<std::size_t> (expected) - static_cast<std::size_t> (reach);
    for (auto n = best; n < static_cast<std::size_t> (expected) + static_cast<std::size_t> (reach); ++n)
        if (std::abs (x[n]) > std::abs (x[best]))
            best = n;
    return best;
}
} // namespace

TEST_P (StyleSignature, lineZerosFirstEchoShowsTheStylesAllpassDampingAndInputGain)
{
    // One click (1, s/c) feeds only lines of the first and fourth kinds, so at the largest room
    // the first line's echo and its allpass echo 3.7 ms later stand alone. The echo is the click
    // times the input gain 0.29698482 (x 2/c through the input weights), the line's decay gain,
    // its damping, -g from the allpass, and the output scale 0.70710677 x the normaliser (x c):
    // 0.42 g G0 norm in all, shaped by the damping. The allpass echo is (1 - g^2) / g of it.
    const auto& c = GetParam();
    const double dampingHz = 1400.0;  // Brightness 0, so the style's damping shows
    const double T = decayTimeSeconds (1.0f, 1.0f);
    ReverbTank tank;
    tank.prepare (rate);
    auto apply = [&] { tank.setParameters (1.0f, static_cast<float> (T), static_cast<float> (dampingHz), {}, {}, c.style); };
    for (int i = 0; i < 2; ++i)  // the size first, then the normaliser of the gains at that size
    {
        apply();
        tank.snapSmoothers();
    }
    apply();
    const auto n = static_cast<std::size_t> (0.1 * rate);
    std::vector<double> out (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (i % 64 == 0)
            apply();
        float l, r;
        tank.process (i == 0 ? 1.0f : 0.0f, i == 0 ? static_cast<float> (0.541195989 / 1.30656302) : 0.0f, l, r);
        out[i] = l;
    }

    // The output normaliser from the line gains: 3.5 sqrt(reference / mean energy), clamped.
    double reference = 0.0, mean = 0.0, lineGain0 = 0.0;
    for (int i = 0; i < numLines; ++i)
    {
        const double g2 = std::pow (10.0, -3.0 * lineMs[0][i] * 0.001 * 0.5);
        reference += 1.0 / std::max (1.0 - g2 * g2, 0.05) / numLines;
        const double g = std::pow (10.0, -3.0 * 1.6 * lineMs[c.style][i] * 0.001 / T);
        mean += 1.0 / std::max (1.0 - g * g, 0.05) / numLines;
        if (i == 0)
            lineGain0 = g;
    }
    const double norm = std::clamp (3.5 * std::sqrt (reference / mean), 1.225, 7.0);

    // The damping's own click response, for the same windows.
    std::vector<double> damped (200, 0.0);
    {
        const double corner = 0.9 * dampingHz * dampingScale[c.style];
        auto coefficient = [] (double hz) { return 1.0 - std::exp (-2.0 * std::numbers::pi * hz / rate); };
        const double a1 = coefficient (corner), a2 = coefficient (std::min (0.45 * rate, 1.65 * corner)), a3 = coefficient (42.0);
        double s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (std::size_t i = 0; i < damped.size(); ++i)
        {
            const double x = i == 50 ? 1.0 : 0.0;
            s1 += (x - s1) * a1;
            s2 += (s1 - s2) * a2;
            s3 += (s2 - s3) * a3;
            damped[i] = s2 - s3;
        }
    }

    const auto echo = peakNear (out, 1.6 * lineMs[c.style][0] * 0.001 * rate);
    const auto model = peakNear (damped, 50.0, 8);
    const double scale = 0.42 * c.allpassCoefficient * lineGain0 * norm;
    for (const double hz : { 1000.0, 4000.0 })
    {
        const double measured = std::abs (dftAround (out, echo, hz));
        const double expected = scale * std::abs (dftAround (damped, model, hz));
        EXPECT_NEAR (20.0 * std::log10 (measured / expected), 0.0, 0.15) << hz << " Hz";
    }
    const double allpassEcho = std::abs (dftAround (out, echo + static_cast<std::size_t> (std::lround (3.7 * 48.0 + 1.0)), 2000.0))
                             / std::abs (dftAround (out, echo, 2000.0));
    const double g = c.allpassCoefficient;
    EXPECT_NEAR (allpassEcho, (1.0 - g * g) / g, 0.01 * (1.0 - g * g) / g);
}

TEST_P (StyleSignature, voiceMixesEarlyEchoesAndTheTankWithTheStylesWeights)
{
    // Two voices that differ only in distance (with the top below 7 kHz) give the early and the
    // late parts of the output separately. The first early echo is 0.22 x 0.85 of the click times
    // the style's early weight; the tank's first echo is a plain tank's answer to the diffusers'
    // direct share (0.65^4 at full diffusion, in every style) times the late weight.
    const auto& c = GetParam();
    auto p = wetOnly();
    p.algorithm = c.style;
    p.space = 1.0f;
    p.diffusion = 1.0f;
    p.preDelayMs = 0.0f;
    p.brightness = 1.0f;
    p.highCutHz = 2000.0f;

    auto render = [&] (float distance) {
        auto q = p;
        q.distance = distance;
        ReverbEngine voice;
        voice.prepare (rate);
        std::vector<float> l (static_cast<std::size_t> (2.6 * rate), 0.0f), r = l;
        const auto click = static_cast<std::size_t> (2.5 * rate);  // ten time constants of the room's size
        l[click] = 1.0f;
        for (std::size_t start = 0; start < l.size(); start += 256)
        {
            voice.setParameters (q);
            voice.process (l.data() + start, r.data() + start, static_cast<int> (std::min<std::size_t> (256, l.size() - start)), nullptr, nullptr);
        }
        return std::vector<double> (l.begin() + static_cast<long> (click), l.end());
    };
    const auto near = render (0.0f), far = render (1.0f);
    const double e0 = 0.77, l0 = 0.65, e1 = 0.05, l1 = 1.0, det = l0 * e1 - e0 * l1;
    std::vector<double> late (near.size()), early (near.size());
    for (std::size_t i = 0; i < near.size(); ++i)
    {
        late[i] = (near[i] * e1 - far[i] * e0) / det;
        early[i] = (l0 * far[i] - l1 * near[i]) / det;
    }

    // The wet signal's tone at 1 kHz: low-pass at 2 kHz, then the low cut at 20 Hz.
    ToneFilter tone;
    tone.sampleRate = static_cast<float> (rate);
    tone.lowpassCoefficient = tone.cornerCoefficient (2000.0f);
    tone.highpassCoefficient = tone.cornerCoefficient (20.0f);
    const double wet = p.wetGain;

    const double tap = 11.31 * 1.5 * 0.001 * rate + 1.0;  // size 1.5, after the one-sample pre-delay
    const auto firstEcho = static_cast<std::size_t> (std::lround (tap));
    std::vector<double> click (early.size(), 0.0);
    for (std::size_t i = 0; i < click.size(); ++i)
        click[i] = wet * 0.22 * 0.85 * tone.process (i == firstEcho ? 1.0f : 0.0f);
    tone.reset();
    const double earlyWeight = std::abs (dftAround (early, firstEcho, 1000.0)) / std::abs (dftAround (click, firstEcho, 1000.0));
    EXPECT_NEAR (earlyWeight, c.earlyOutput, 0.01 * c.earlyOutput);

    TankSettings s;
    s.style = c.style;
    s.space = 1.0f;
    s.dampingHz = dampingForBrightness (1.0f);
    ReverbTank tank;
    settle (tank, s);
    tank.snapSmoothers();  // the normaliser of the gains at the settled size
    std::vector<float> inL (near.size(), 0.0f), inR (near.size(), 0.0f), outL, outR;
    inL[0] = 1.0f;
    run (tank, s, inL, inR, outL, outR);
    std::vector<double> plain (outL.size());
    for (std::size_t i = 0; i < outL.size(); ++i)
        plain[i] = wet * tone.process (outL[i]);

    const double line0 = 1.6 * lineMs[c.style][0] * 0.001 * rate;
    const double lateWeight = std::abs (dftAround (late, peakNear (late, line0 + 1.0), 1000.0))
                            / (std::pow (0.65, 4.0) * std::abs (dftAround (plain, peakNear (plain, line0), 1000.0)));
    EXPECT_NEAR (lateWeight, c.lateOutput, 0.01 * c.lateOutput);
}

INSTANTIATE_TEST_SUITE_P (ReverbEngine, StyleSignature,
                          testing::Values (StyleCase { 0, 0.48, 0.92, 0.88 }, StyleCase { 1, 0.55, 0.72, 0.92 },
                                           StyleCase { 2, 0.62, 0.14, 0.98 }),
                          styleName);

// ---------------------------------------------------------------------------------------------

namespace
{
// Level in dB, second by second, of a tank fed noise of the given amplitude: one second of free
// tail, then frozen in Infinite Hold.
std::vector<double> heldLevels (float amplitude, int seconds)
{
    TankSettings held;
    held.freeze = { true, true, 0.05f, 0.05f };
    const auto n = static_cast<std::size_t> (seconds * rate);
    const auto inL = noise (n, amplitude, 51), inR = noise (n, amplitude, 52);
    ReverbTank tank;
    settle (tank, TankSettings {});
    std::vector<float> outL (n), outR (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (i % blockSize == 0)
            apply (tank, i < static_cast<std::size_t> (rate) ? TankSettings {} : held);
        tank.process (inL[i], inR[i], outL[i], outR[i]);
    }
    std::vector<double> levels;
    const auto second = static_cast<std::size_t> (rate);
    for (std::size_t from = 0; from + second <= n; from += second)
        levels.push_back (rmsDb (outL, outR, from, from + second));
    return levels;
}
} // namespace

TEST (ReverbTank, infiniteHoldSettlesWhereTheLimiterBalancesTheInput)
{
    // The held loop loses nothing but what the soft limiter takes off the peaks, about 8/27 x^3
    // per pass for small x, while the input keeps adding power in proportion to its square. The
    // held power settles where they balance, so it goes as the square root of the input power:
    // 3 dB up for a 6 dB louder input. Without the limiter the loop would keep adding the input
    // up, 3 dB per doubling of the time.
    const auto loud = heldLevels (0.5f, 15), full = heldLevels (1.0f, 15);
    constexpr std::size_t settled = 7;
    for (const auto* levels : { &loud, &full })
    {
        const auto [low, high] = std::minmax_element (levels->begin() + settled, levels->end());
        EXPECT_LT (*high - *low, 0.2) << "seconds 7 to 15 of the held level";
    }
    double mean = 0.0;
    for (std::size_t i = settled; i < loud.size(); ++i)
        mean += (full[i] - loud[i]) / static_cast<double> (loud.size() - settled);
    EXPECT_NEAR (mean, 3.0, 0.5);
}

namespace
{
struct ShareCase
{
    const char* name;
    bool infiniteHold;
    double share;
    friend void PrintTo (const ShareCase& c, std::ostream* os) { *os << c.name; }
};

class HeldInput : public testing::TestWithParam<ShareCase> {};
} // namespace

TEST_P (HeldInput, reachesAFullyFrozenTankAtItsShare)
{
    // A small click into an empty, fully frozen tank: the first line's echo is the click times the
    // input gain 0.29698482 (x 2/c for the input (1, s/c)), no loss, -g from the allpass and the
    // output scale 0.70710677 x the normaliser (x c): 0.42 x 0.48 x 3.366 for Modern at the
    // default room, times the share of the input a frozen tank still takes.
    const auto& c = GetParam();
    TankSettings s;
    s.freeze = { true, c.infiniteHold, 0.15f, 0.15f };
    ReverbTank tank;
    settle (tank, s);
    tank.snapSmoothers();  // the normaliser at the settled size, and fully frozen
    constexpr float click = 0.001f;
    const auto n = static_cast<std::size_t> (0.05 * rate);
    std::vector<double> out (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (i % blockSize == 0)
            apply (tank, s);
        float l, r;
        tank.process (i == 0 ? click : 0.0f, i == 0 ? click * static_cast<float> (0.541195989 / 1.30656302) : 0.0f, l, r);
        out[i] = l;
    }
    const double line0 = (0.32 + 1.28 * 0.35) * lineMs[0][0] * 0.001 * rate;
    const double full = 0.42 * 0.48 * 3.366 * click;
    const double measured = std::abs (dftAround (out, static_cast<std::size_t> (std::lround (line0)), 1000.0));
    EXPECT_NEAR (measured / full, c.share, 0.01);
}

INSTANTIATE_TEST_SUITE_P (ReverbTank, HeldInput,
                          testing::Values (ShareCase { "infiniteHold", true, 0.35 }, ShareCase { "freeze", false, 0.0 }),
                          [] (const auto& info) { return std::string (info.param.name); });
