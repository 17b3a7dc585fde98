// The band clipboard line, which any program may have left on the system clipboard.
#include "BandTextFuzzSupport.h"
#include "editor/eqgraph/BandText.h"

#include <cmath>

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::Environment::get();
    const auto text = fuzz::inputText (data, size);
    hasBandClipboardPrefix (text);
    const auto band = parseBandClipboardText (text);
    if (! band.has_value())
        return 0;

    // Whatever was read lies within the parameters' ranges.
    fuzz::require (band->frequencyHz >= 20.0f && band->frequencyHz <= 20000.0f);
    fuzz::require (band->q >= 0.1f && band->q <= 20.0f);
    if (band->isDecayBand)
        fuzz::require (band->value >= 12.5f && band->value <= 200.0f && band->type >= 0 && band->type <= 3);
    else
        fuzz::require (band->value >= -24.0f && band->value <= 24.0f && band->type >= 0 && band->type <= 9
                       && band->channel >= 0 && band->channel <= 4);

    // Written back out, the band reads in again as the same band.
    juce::String line;
    if (band->isDecayBand)
        line = formatBandClipboardText (DecayBandSettings { band->frequencyHz, band->value, band->q, band->type, true });
    else
        line = formatBandClipboardText (EQBandSettings { band->frequencyHz, band->value, band->q, band->type, band->channel, true });
    const auto again = parseBandClipboardText (line);
    fuzz::require (again.has_value() && again->isDecayBand == band->isDecayBand && again->type == band->type
                   && again->channel == band->channel && std::abs (again->frequencyHz - band->frequencyHz) <= 1e-4f * band->frequencyHz);
    return 0;
}
