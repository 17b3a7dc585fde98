#include "UntrustedXml.h"

#include "WellFormedUtf8.h"

namespace vantrel
{
namespace
{
using Pointer = juce::String::CharPointerType;

// Moves past the next occurrence of terminator; false when the text ends first.
bool skipPast (Pointer& p, const char* terminator)
{
    const auto length = static_cast<int> (std::strlen (terminator));
    for (; ! p.isEmpty(); ++p)
        if (p.compareUpTo (juce::CharPointer_ASCII (terminator), length) == 0)
        {
            p += length;
            return true;
        }
    return false;
}

bool startsWith (Pointer p, const char* prefix)
{
    return p.compareUpTo (juce::CharPointer_ASCII (prefix), static_cast<int> (std::strlen (prefix))) == 0;
}

// p stands on '&'. Accepts &amp; &lt; &gt; &quot; &apos; and numeric character references.
bool skipReference (Pointer& p)
{
    ++p;
    if (*p == '#')
    {
        ++p;
        const bool hex = (*p == 'x' || *p == 'X');
        if (hex)
            ++p;
        int digits = 0;
        for (; ! p.isEmpty() && *p != ';'; ++p, ++digits)
            if (digits > 8 || ! (hex ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : juce::CharacterFunctions::isDigit (*p)))
                return false;
        if (*p != ';' || digits == 0)
            return false;
        ++p;
        return true;
    }

    for (const char* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        if (startsWith (p, name))
        {
            p += static_cast<int> (std::strlen (name));
            return true;
        }
    return false;
}

// p stands just past '<' of a start or end tag; moves past its '>'. Quoted attribute values may
// hold '>' and must hold only accepted references.
bool skipTag (Pointer& p, bool& selfClosing)
{
    juce::juce_wchar previous = 0;
    while (! p.isEmpty())
    {
        const auto c = *p;
        if (c == '"' || c == '\'')
        {
            ++p;
            while (! p.isEmpty() && *p != c)
            {
                if (*p == '&')
                {
                    if (! skipReference (p))
                        return false;
                    continue;
                }
                if (*p == '<')
                    return false;
                ++p;
            }
            if (p.isEmpty())
                return false;
            previous = c;
            ++p;
            continue;
        }
        if (c == '<' || c == '&')
            return false;
        ++p;
        if (c == '>')
        {
            selfClosing = (previous == '/');
            return true;
        }
        previous = c;
    }
    return false;
}
} // namespace

bool isAcceptableXmlText (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > kMaxUntrustedXmlBytes)
        return false;

    int depth = 0;
    bool rootSeen = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        if (*p == '&')
        {
            if (! skipReference (p))
                return false;
            continue;
        }
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (startsWith (p, "<?"))
        {
            // Only the prolog may hold one: JUCE's parser loops for ever on one inside an element.
            if (rootSeen || ! skipPast (p, "?>"))
                return false;
        }
        else if (startsWith (p, "<!--"))
        {
            if (! skipPast (p, "-->"))
                return false;
        }
        else if (startsWith (p, "<![CDATA["))
        {
            if (! skipPast (p, "]]>"))
                return false;
        }
        else if (startsWith (p, "<!"))
        {
            return false;
        }
        else if (startsWith (p, "</"))
        {
            p += 2;
            bool ignored = false;
            if (! skipTag (p, ignored) || --depth < 0)
                return false;
        }
        else
        {
            ++p;
            bool selfClosing = false;
            if (! skipTag (p, selfClosing))
                return false;
            rootSeen = true;
            if (! selfClosing && ++depth > kMaxUntrustedXmlDepth)
                return false;
        }
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    if (! isAcceptableXmlText (text))
        return nullptr;
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > static_cast<juce::int64> (kMaxUntrustedXmlBytes))
        return nullptr;

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return nullptr;

    // The file may grow between the size check and the read: read one byte past the cap at most.
    juce::MemoryBlock data;
    stream.readIntoMemoryBlock (data, static_cast<ssize_t> (kMaxUntrustedXmlBytes + 1));
    if (data.getSize() > kMaxUntrustedXmlBytes)
        return nullptr;

    // JUCE's own UTF-8 check lets through byte sequences that its parser then reads past the end
    // of: anything but well-formed UTF-8 (after an optional byte order mark) is refused.
    const auto* bytes = static_cast<const char*> (data.getData());
    auto size = data.getSize();
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        size -= 3;
    }
    if (! isWellFormedUtf8 (bytes, size))
        return nullptr;
    return parseUntrustedXml (juce::String::fromUTF8 (bytes, static_cast<int> (size)));
}

} // namespace vantrel
