// Frequencies and numbers typed into the exact-value dialog.
#include "BandTextFuzzSupport.h"
#include "editor/eqgraph/BandText.h"

#include <cmath>

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::Environment::get();
    const auto text = fuzz::inputText (data, size);

    // Either the fallback, or a finite frequency within the band range.
    constexpr float fallback = 1234.5f;
    const float hz = parseFrequencyText (text, fallback);
    fuzz::require (hz == fallback || (hz >= 20.0f && hz <= 20000.0f));

    if (const auto number = readLeadingNumber (text))
        fuzz::require (std::isfinite (*number));
    return 0;
}
