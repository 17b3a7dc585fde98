#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Documents a damaged or malicious project or preset file could carry. Each would set Space to 77
// if a reader took it, so a test sees a reader that gave in as well as one that crashed.
namespace vantrel::test
{

struct HostileXml
{
    const char* name;
    juce::String text;
};

// A parameter tree that sets Space to `value`, inside a preset file's root when `asPreset`, with
// `inner` inside its PARAM element and `prolog` before the root.
inline juce::String spaceDocument (bool asPreset, const juce::String& value, const juce::String& prolog = {},
                                   const juce::String& inner = {})
{
    const juce::String tree = "<PARAMETERS><PARAM id=\"space\" value=\"" + value + "\">" + inner + "</PARAM></PARAMETERS>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog
           + (asPreset ? "<VantrelPreset category=\"User\">" + tree + "</VantrelPreset>" : tree);
}

inline juce::String nestedElements (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}

// The document with a comment before its root that makes it exactly `bytes` long in UTF-8.
inline juce::String paddedTo (const juce::String& document, size_t bytes)
{
    const auto rootStart = document.indexOf ("?>") + 2;
    const auto fill = static_cast<int> (bytes - document.getNumBytesAsUTF8()) - 7;  // "<!---->"
    jassert (fill >= 0);
    return document.substring (0, rootStart) + "<!--" + juce::String::repeatedString ("x", fill) + "-->"
           + document.substring (rootStart);
}

// `secret` is a local file holding "77" that an external entity names.
inline std::vector<HostileXml> hostileXmlDocuments (bool asPreset, const juce::File& secret, size_t sizeCap)
{
    juce::String laughs = "<!DOCTYPE PARAMETERS [<!ENTITY l0 \"77\">";
    for (int level = 1; level <= 9; ++level)
        laughs << "<!ENTITY l" << level << " \"" << juce::String::repeatedString ("&l" + juce::String (level - 1) + ";", 10)
               << "\">";
    laughs << "]>";

    return {
        { "self-referential entity", spaceDocument (asPreset, "&a;", "<!DOCTYPE PARAMETERS [<!ENTITY a \"&a;\">]>") },
        { "external entity naming a local file",
          spaceDocument (asPreset, "&e;",
                         "<!DOCTYPE PARAMETERS [<!ENTITY e SYSTEM \"" + juce::URL (secret).toString (false) + "\">]>") },
        { "billion laughs", spaceDocument (asPreset, "&l9;", laughs) },
        { "100,000 nested elements", spaceDocument (asPreset, "77", {}, nestedElements (100000)) },
        { "one byte over the size cap", paddedTo (spaceDocument (asPreset, "77"), sizeCap + 1) },
    };
}

} // namespace vantrel::test
