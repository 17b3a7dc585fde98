/*
 * Computes the curves the EQ graph draws: each EQ band's response, all bands multiplied together
 * with the wet cuts, and each decay band's effect on decay time plus their combination. Every
 * curve samples the plot's x axis at evenly spaced points. It maps each x to a frequency,
 * evaluates the biquad sections there through UnitCircle and maps the result to y. Decay bands
 * instead add up changes of the multiplier's reciprocal, which toMult turns back into a
 * multiplier. makeDecayContributions designs those sections and must run before any of them is
 * evaluated.
 */
#include "ResponseCurves.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace vantrel
{
namespace
{
// cos and sin of one and two sample periods at one frequency, shared by every section there.
struct UnitCircle
{
    double c, s, c2, s2;

    UnitCircle (double hz, double sampleRate) noexcept
    {
        // w is the angle per sample in radians; 12 kHz at 48 kHz gives pi/2.
        const double w = juce::MathConstants<double>::twoPi * hz / sampleRate;
        c = std::cos (w);
        s = std::sin (w);
        // The double-angle identities give cos 2w and sin 2w without a second pair of trig calls.
        c2 = c * c - s * s;
        s2 = 2.0 * s * c;
    }

    // Evaluates H at e^jw, using e^-jw = c - js and e^-2jw = c2 - js2, with the denominator's
    // leading coefficient taken as 1.
    float magnitude (const BiquadCoefficients& k) const noexcept
    {
        const std::complex<double> numerator (k.b0 + k.b1 * c + k.b2 * c2, -(k.b1 * s + k.b2 * s2));
        const std::complex<double> denominator (1.0 + k.a1 * c + k.a2 * c2, -(k.a1 * s + k.a2 * s2));
        return static_cast<float> (std::abs (numerator / denominator));
    }
};

float gainCurveDb (float magnitude) noexcept
{
    // Magnitudes below 1e-6 are raised to it so log10 never sees zero; a notch's zero at its
    // centre gives -120 dB, then -30 after the clamp.
    return juce::jlimit (-30.0f, 30.0f, 20.0f * std::log10 (magnitude > 1e-6f ? magnitude : 1e-6f));
}

float toMult (float v) noexcept
{
    // v is the summed change of the reciprocal, so the multiplier is 1 / (1 + v): v = 1 gives 0.5,
    // v = 7 gives 0.125 and v = -0.5 gives 2. Flooring 1 + v at 0.5 keeps any v at or below -1 at
    // 2 rather than dividing by zero or going negative.
    return juce::jlimit (0.125f, 2.0f, 1.0f / std::max (1.0f + v, 0.5f));
}

// Single-pole cut shapes; a corner that is not positive leaves the response flat.
float highPassShape (float hz, float corner) noexcept
{
    // The negated test also sends a NaN corner to the flat case.
    if (! (corner > 0.0f))
        return 1.0f;
    const float r = hz / corner;
    // First-order magnitude: about 0.707 (-3 dB) at the corner, approaching 1 far above it.
    return r / std::sqrt (1.0f + r * r);
}

float lowPassShape (float hz, float corner) noexcept
{
    if (! (corner > 0.0f))
        return 1.0f;
    const float r = hz / corner;
    return 1.0f / std::sqrt (1.0f + r * r);
}

float sampleX (juce::Rectangle<float> plot, int j, int intervals) noexcept
{
    // j runs from 0 to intervals, so the first point lies on the left edge and the last on the
    // right.
    return plot.getX() + static_cast<float> (j) * plot.getWidth() / static_cast<float> (intervals);
}

struct DecayContribution
{
    BiquadCoefficients coefficients;
    float weight = 0.0f;
    bool isNotch = false;
    int bandIndex = 0;

    // This band's change of the decay multiplier's reciprocal at one frequency.
    float at (const UnitCircle& point) const noexcept
    {
        const float r = point.magnitude (coefficients);
        // For a notch, 1 - |H| is 1 at a full-depth centre and 0 far from it. Other types are
        // designed with +6 dB, so their dB gain over 6 is 1 at the full boost.
        const float shape = isNotch ? 1.0f - r : 20.0f * std::log10 (std::max (r, 1e-6f)) / 6.0f;
        const float clamped = shape > 0.0f ? std::min (shape, 1.0f) : 0.0f;  // a NaN shape counts as no effect
        return clamped * weight;
    }
};

// A full-depth notch shortens the decay to 1/8.
constexpr float notchWeight = 7.0f;
// The most all lengthening bands together may stretch the decay's reciprocal by.
constexpr float lengtheningCap = 0.9f;

int makeDecayContributions (const DecayBandArray& bands, std::array<DecayContribution, ReverbParameters::numDecayBands>& out) noexcept
{
    int count = 0;
    for (int j = 0; j < static_cast<int> (bands.size()); ++j)
    {
        const auto& band = bands[static_cast<size_t> (j)];
        if (! band.enabled)
            continue;

        EQBandSettings filter;
        filter.frequencyHz = band.frequencyHz;
        filter.q = band.q;
        filter.channel = 0;
        filter.enabled = true;

        // Enabled bands are packed to the front of out and their count returned; bandIndex keeps
        // the original slot, so each band's curve still goes to its own path.
        auto& c = out[static_cast<size_t> (count++)];
        c.bandIndex = j;
        // Type 3 is evaluated as an EQ type 5 section at 0 dB, weighted by notchWeight.
        c.isNotch = band.type == 3;
        if (c.isNotch)
        {
            filter.gainDb = 0.0f;
            filter.type = 5;
            c.weight = notchWeight;
        }
        else
        {
            filter.gainDb = 6.0f;
            filter.type = band.type;
            // decayPercent is clamped to 12.5..200 % and the weight is 1/p - 1. At 50 % the weight
            // is 1, so the centre's multiplier is 0.5; at 200 % it is -0.5, giving 2. Negative
            // weights lengthen the decay.
            c.weight = 1.0f / juce::jlimit (0.125f, 2.0f, band.decayPercent * 0.01f) - 1.0f;
        }
        c.coefficients = designBiquad (filter, curveSampleRate);
    }
    return count;
}
} // namespace

float biquadMagnitude (const BiquadCoefficients& c, double hz, double sampleRate) noexcept
{
    return UnitCircle (hz, sampleRate).magnitude (c);
}

void buildEqBandCurve (juce::Path& path, const EQBandSettings& band, juce::Rectangle<float> plot,
                       const AxisMapping& xToFreq, const AxisMapping& gainToY)
{
    path.clear();
    if (! band.enabled)
        return;

    // One interval per pixel, and at least 64.
    const int intervals = std::max (64, static_cast<int> (plot.getWidth()));
    const auto coefficients = designBiquad (band, curveSampleRate);
    // Room for intervals + 1 points at three floats each.
    path.preallocateSpace (3 * (intervals + 1));
    for (int j = 0; j <= intervals; ++j)
    {
        const float x = sampleX (plot, j, intervals);
        const float y = gainToY (gainCurveDb (UnitCircle (xToFreq (x), curveSampleRate).magnitude (coefficients)));
        if (j == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
}

void buildEqSumCurve (juce::Path& path, juce::Rectangle<float> plot, const EqBandArray& bands, float lowCutHz,
                      float highCutHz, float sampleRate, const AxisMapping& xToFreq, const AxisMapping& gainToY)
{
    path.clear();
    // Twice the pixel width here, and at least 128.
    const int intervals = std::max (128, 2 * static_cast<int> (plot.getWidth()));

    std::array<BiquadCoefficients, ReverbParameters::numEQBands> coefficients;
    // Every band is designed, but only enabled ones are multiplied in below.
    for (size_t i = 0; i < bands.size(); ++i)
        coefficients[i] = designBiquad (bands[i], sampleRate);

    path.preallocateSpace (3 * (intervals + 1));
    for (int j = 0; j <= intervals; ++j)
    {
        const float x = sampleX (plot, j, intervals);
        const float hz = xToFreq (x);
        const UnitCircle point (hz, sampleRate);

        float total = 1.0f;
        for (size_t i = 0; i < bands.size(); ++i)
            if (bands[i].enabled)
                total *= point.magnitude (coefficients[i]);

        // Dividing by the shape at the neutral corner makes a cut left there exactly 1 everywhere.
        // A low cut at 40 Hz gives, at 40 Hz, 0.707 / 0.894, about 0.79.
        total *= highPassShape (hz, lowCutHz) / highPassShape (hz, 20.0f);
        total *= lowPassShape (hz, highCutHz) / lowPassShape (hz, 16000.0f);

        const float y = gainToY (gainCurveDb (total));
        if (j == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
}

void buildDecayCurves (const DecayCurvePaths& paths, const DecayBandArray& bands, juce::Rectangle<float> plot,
                       const AxisMapping& xToFreq, const AxisMapping& multToY)
{
    // Every band path is cleared first, so a disabled band is left empty.
    for (auto& p : paths.bands)
        p.clear();

    std::array<DecayContribution, ReverbParameters::numDecayBands> contributions;
    const int count = makeDecayContributions (bands, contributions);

    // Adds up the magnitudes of the lengthening weights. Two bands at 200 % give 1.0, which is
    // above the cap, so scale becomes 0.9.
    float lengthening = 0.0f;
    for (int i = 0; i < count; ++i)
        if (const auto& c = contributions[static_cast<size_t> (i)]; ! c.isNotch && c.weight < 0.0f)
            lengthening -= c.weight;
    const float scale = lengthening > lengtheningCap ? lengtheningCap / lengthening : 1.0f;
    // paths holds references, so this writes through to the caller's flag.
    paths.isLimited = scale < 1.0f;

    const int intervals = std::max (64, static_cast<int> (plot.getWidth()));
    paths.sum.clear();
    paths.limited.clear();
    paths.sum.preallocateSpace (3 * (intervals + 1));
    // Grown only while the cap acts, because limited is filled only then.
    if (paths.isLimited)
        paths.limited.preallocateSpace (3 * (intervals + 1));
    for (int i = 0; i < count; ++i)
        paths.bands[static_cast<size_t> (contributions[static_cast<size_t> (i)].bandIndex)].preallocateSpace (3 * (intervals + 1));

    const auto addPoint = [] (juce::Path& path, bool first, float x, float y) {
        if (first)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    };

    for (int j = 0; j <= intervals; ++j)
    {
        const float x = sampleX (plot, j, intervals);
        const UnitCircle point (xToFreq (x), curveSampleRate);
        float total = 0.0f, limited = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            const auto& c = contributions[static_cast<size_t> (i)];
            const float d = c.at (point);
            total += d;
            // Only lengthening contributions are scaled; shortening ones pass unchanged.
            limited += d < 0.0f ? d * scale : d;
            // Each band's own curve is its contribution alone, converted as if it were the only
            // band.
            addPoint (paths.bands[static_cast<size_t> (c.bandIndex)], j == 0, x, multToY (toMult (d)));
        }
        addPoint (paths.sum, j == 0, x, multToY (toMult (total)));
        if (paths.isLimited)
            addPoint (paths.limited, j == 0, x, multToY (toMult (limited)));
    }
}

float decayMultiplierAt (const DecayBandArray& bands, float hz) noexcept
{
    std::array<DecayContribution, ReverbParameters::numDecayBands> contributions;
    const int count = makeDecayContributions (bands, contributions);
    const UnitCircle point (hz, curveSampleRate);
    float total = 0.0f;
    for (int i = 0; i < count; ++i)
        total += contributions[static_cast<size_t> (i)].at (point);
    // The same sum as the sum curve at one frequency, without the cap applied.
    return toMult (total);
}

} // namespace vantrel
