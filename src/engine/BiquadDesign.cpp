/*
 * Turns band settings into biquad sections normalised to a0 = 1. A design first checks rate and
 * frequency, then converts the frequency to an angle held below 0.49 of the rate. It picks
 * unnormalised coefficients by shape, divides by a0, and returns the identity section if any
 * result is not finite. designBiquads shares the angle and its cosine and sine across many gains.
 * It copies the previous section whenever two consecutive gains are equal.
 */
#include "BiquadDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel
{
namespace
{
// Unnormalised, with a0 kept so that normalised() can divide by it.
struct RawCoefficients
{
    double b0, b1, b2, a0, a1, a2;
};

// Values match EQBandSettings::type; any number outside these falls to the bell in the switch's
// default.
enum Shape
{
    bell,
    lowShelf,
    highShelf,
    lowCut,
    highCut,
    notch,
    bandPass,
    tiltShelf,
    flatTilt,
    allPass
};

// First-order tilt: gain 1/A at DC, A at Nyquist, unity at the pivot angle w.
RawCoefficients tilt (double w, double a) noexcept
{
    // At DC the response is 2k / 2ka = 1/a, and at Nyquist it is 2a / 2 = a, so the span is a² =
    // gainDb. For example, 6 dB gives -3 dB at DC and +3 dB at Nyquist.
    const double k = std::tan (w * 0.5);
    return { k + a, k - a, 0.0, k * a + 1.0, k * a - 1.0, 0.0 };
}

// Two tilts three octaves either side of w0, spreading the same total tilt over six octaves.
RawCoefficients flatTiltShelf (double w0, double gainDb) noexcept
{
    // The 80 rather than 40 splits the gain across two stages. With 6 dB, each stage spans 3 dB,
    // and the pair keeps the same ±3 dB ends as the single tilt.
    const double a = std::pow (10.0, gainDb / 80.0);
    // The pivots are clamped to 0.0001..3 rad, below pi, so tan stays finite at high w0.
    const double k1 = std::tan (std::clamp (w0 / 8.0, 0.0001, 3.0) * 0.5);
    const double k2 = std::tan (std::clamp (w0 * 8.0, 0.0001, 3.0) * 0.5);
    const double p1 = k1 * a, p2 = k2 * a;
    // The two first-order sections multiplied out into one second-order numerator and denominator.
    return { (a + k2) * (a + k1),
             (a + k2) * (k1 - a) + (k2 - a) * (a + k1),
             (k2 - a) * (k1 - a),
             (p2 + 1.0) * (p1 + 1.0),
             (p2 + 1.0) * (p1 - 1.0) + (p2 - 1.0) * (p1 + 1.0),
             (p2 - 1.0) * (p1 - 1.0) };
}

// cw and sw are cos and sin of w0, worked out once for every gain of a band.
RawCoefficients rawCoefficients (int type, double w0, double cw, double sw, double gainDb, double q) noexcept
{
    const bool shelf = type == lowShelf || type == highShelf;
    // Q is floored at 0.05 and capped at 1 for shelves and 20 otherwise, so a shelf asked for Q 4
    // is designed with Q 1.
    const double qc = std::min (q > 0.05 ? q : 0.05, shelf ? 1.0 : 20.0);
    const double a = std::pow (10.0, gainDb / 40.0);
    const double alpha = sw / (2.0 * qc);
    // Rounded to single precision, as the shelves have always been designed.
    const double beta = static_cast<double> (static_cast<float> (2.0 * std::sqrt (a) * alpha));

    switch (type)
    {
        case lowShelf:
            return { a * ((a + 1) - (a - 1) * cw + beta), 2 * a * ((a - 1) - (a + 1) * cw),
                     a * ((a + 1) - (a - 1) * cw - beta), (a + 1) + (a - 1) * cw + beta,
                     -2 * ((a - 1) + (a + 1) * cw), (a + 1) + (a - 1) * cw - beta };
        case highShelf:
            return { a * ((a + 1) + (a - 1) * cw + beta), -2 * a * ((a - 1) + (a + 1) * cw),
                     a * ((a + 1) + (a - 1) * cw - beta), (a + 1) - (a - 1) * cw + beta,
                     2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - beta };
        // The cuts, notch, band pass and all pass ignore the gain.
        case lowCut:   return { (1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha };
        case highCut:  return { (1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha };
        case notch:    return { 1, -2 * cw, 1, 1 + alpha, -2 * cw, 1 - alpha };
        case bandPass: return { alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha };
        case tiltShelf: return tilt (w0, a);
        case flatTilt:  return flatTiltShelf (w0, gainDb);
        case allPass:  return { 1 - alpha, -2 * cw, 1 + alpha, 1 + alpha, -2 * cw, 1 - alpha };
        // The bell: at w0 the gain is a², which equals gainDb.
        default:       return { 1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a };
    }
}

BiquadCoefficients normalised (const RawCoefficients& r) noexcept
{
    const BiquadCoefficients c { static_cast<float> (r.b0 / r.a0), static_cast<float> (r.b1 / r.a0),
                                 static_cast<float> (r.b2 / r.a0), static_cast<float> (r.a1 / r.a0),
                                 static_cast<float> (r.a2 / r.a0) };
    const bool finite = std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.b2)
                        && std::isfinite (c.a1) && std::isfinite (c.a2);
    // A non-finite section becomes the identity rather than feeding NaN or inf into a filter's
    // state.
    return finite ? c : BiquadCoefficients {};
}

// Gain is left out of this check because designBiquads checks each of its gains separately.
bool usableApartFromGain (const EQBandSettings& band, float sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate > 0.0f && std::isfinite (band.frequencyHz) && band.frequencyHz > 0.0f
           && std::isfinite (band.q);
}

double centreAngle (const EQBandSettings& band, float sampleRate) noexcept
{
    const double rate = sampleRate;
    // At 48 kHz a 30 kHz band is designed at 23520 Hz.
    const double f = std::min (0.49 * rate, static_cast<double> (band.frequencyHz));
    return 2.0 * std::numbers::pi * f / rate;
}
} // namespace

BiquadCoefficients designBiquad (const EQBandSettings& band, float sampleRate) noexcept
{
    if (! (usableApartFromGain (band, sampleRate) && std::isfinite (band.gainDb)))
        return {};
    const double w0 = centreAngle (band, sampleRate);
    return normalised (rawCoefficients (band.type, w0, std::cos (w0), std::sin (w0), band.gainDb, band.q));
}

void designBiquads (const EQBandSettings& band, const float* gainsDb, int count, float sampleRate,
                    BiquadCoefficients* out) noexcept
{
    if (! usableApartFromGain (band, sampleRate))
    {
        // With no usable rate or frequency, every output is the identity section.
        std::fill_n (out, count, BiquadCoefficients {});
        return;
    }
    const double w0 = centreAngle (band, sampleRate);
    const double cw = std::cos (w0), sw = std::sin (w0);
    for (int k = 0; k < count; ++k)
    {
        // A NaN gain never equals its neighbour, so it reaches the isfinite check and yields the
        // identity.
        if (k > 0 && gainsDb[k] == gainsDb[k - 1])
            out[k] = out[k - 1];  // the same inputs design the same section
        else
            out[k] = std::isfinite (gainsDb[k]) ? normalised (rawCoefficients (band.type, w0, cw, sw, gainsDb[k], band.q))
                                               : BiquadCoefficients {};
    }
}

float decayTimeSeconds (float space, float decayScale) noexcept
{
    constexpr float minSeconds = 0.2f, maxSeconds = 40.0f;
    // 0.65 s at space 0 to 10 s at space 1, even steps in log time.
    const float base = std::exp (std::lerp (std::log (0.65f), std::log (10.0f), space));
    const float t = base * decayScale;
    if (! (t > minSeconds))  // also catches NaN
        return minSeconds;
    return std::min (t, maxSeconds);
}

} // namespace vantrel
