#pragma once

#include <cstddef>

namespace vantrel
{

// True when the bytes are UTF-8 by the standard's own table: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing past U+10FFFF. JUCE's own check lets a lead
// byte stand before a byte that does not continue it; its string code then steps over such a
// pair differently in different places, and its XML parser runs past the end of the text.
bool isWellFormedUtf8 (const void* data, std::size_t size) noexcept;

} // namespace vantrel
