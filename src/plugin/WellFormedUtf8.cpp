/*
 * Checks a byte range against the UTF-8 table in one pass. A single-byte code advances one byte. A
 * lead byte fixes the sequence length and the allowed range for the second byte, and any later
 * bytes need only be continuation bytes.
 */
#include "WellFormedUtf8.h"

#include <cstdint>

namespace vantrel
{

bool isWellFormedUtf8 (const void* data, std::size_t size) noexcept
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    for (std::size_t i = 0; i < size;)
    {
        const auto lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The length of the sequence, and the range its second byte must lie in.
        std::size_t length = 0;
        std::uint8_t low = 0x80, high = 0xbf;
        // Leads 0xc0 and 0xc1 fall outside every branch and are refused, since they can only
        // encode overlong forms.
        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;   // overlong
            high = lead == 0xed ? 0x9f : 0xbf;  // surrogates
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;   // overlong
            high = lead == 0xf4 ? 0x8f : 0xbf;  // past U+10FFFF
        }
        else
            return false;

        // Checking the remaining length first stops a truncated final sequence from reading past
        // size.
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace vantrel
