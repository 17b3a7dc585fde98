#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace vantrel
{

// The one reader for XML text that comes from outside the process: host state blocks, preset
// files, the settings file. JUCE's parser expands entities and recurses per nesting level without
// a limit, so text it could choke on never reaches it.

// Our formats are a few small elements; a megabyte is far beyond any of them.
inline constexpr std::size_t kMaxUntrustedXmlBytes = 1024 * 1024;
// Our formats nest three levels deep.
inline constexpr int kMaxUntrustedXmlDepth = 8;

// False for text over the size cap, any declaration ("<!DOCTYPE", "<!ENTITY", ...; comments and
// CDATA are fine), an entity reference other than the five predefined ones and character
// references, nesting deeper than the limit, a processing instruction after the prolog, or an
// unterminated tag, comment or instruction.
bool isAcceptableXmlText (const juce::String& text);

// The parsed document, or nullptr when the text is refused or malformed.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

// The same for a file; a file over the size cap is refused unread, and one that is not
// well-formed UTF-8 is refused.
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file);

} // namespace vantrel
