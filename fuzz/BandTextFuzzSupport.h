#pragma once

#include "FuzzSupport.h"

// Text as the editor receives it from the clipboard or a text field: UTF-8 when the bytes are,
// one character per byte otherwise.
namespace vantrel::fuzz
{
inline juce::String inputText (const std::uint8_t* data, std::size_t size)
{
    const auto length = juce::jmin (size, std::size_t { 1 } << 16);
    if (isWellFormedUtf8 (data, length))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (length));
    juce::String text;
    text.preallocateBytes (length * 2);
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<juce::juce_wchar> (data[i] == 0 ? ' ' : data[i]);
    return text;
}
} // namespace vantrel::fuzz
