#include "plugin/UntrustedXml.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace
{
juce::String nested (int depth)
{
    juce::String text;
    for (int i = 0; i < depth; ++i)
        text << "<a>";
    for (int i = 0; i < depth; ++i)
        text << "</a>";
    return text;
}

struct XmlCase
{
    const char* name;
    juce::String text;
    bool accepted;
};
} // namespace

TEST (UntrustedXml, RefusesWhatJucesParserCannotSurviveAndKeepsOrdinaryDocuments)
{
    const XmlCase cases[] = {
        { "plain document", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMETERS a=\"1\"><PARAM id=\"x\" value=\"0.5\"/></PARAMETERS>", true },
        { "predefined and numeric references", "<a t=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;\">x &amp; y</a>", true },
        { "comment and CDATA", "<a><!-- <!DOCTYPE --><![CDATA[<b>&nope;]]></a>", true },
        { "'>' inside an attribute value", "<a t=\"1 > 0\"/>", true },
        { "nesting at the limit", nested (kMaxUntrustedXmlDepth), true },
        { "nesting one past the limit", nested (kMaxUntrustedXmlDepth + 1), false },
        { "100,000 nested elements", nested (100000), false },
        { "self-referential entity", "<!DOCTYPE x [<!ENTITY a \"&a;\">]><x t=\"&a;\"/>", false },
        { "external entity", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>", false },
        { "bare DOCTYPE", "<!DOCTYPE x><x/>", false },
        { "unknown entity", "<x>&e;</x>", false },
        { "unknown entity in an attribute", "<x t=\"&e;\"/>", false },
        { "overlong numeric reference", "<x>&#1234567890123;</x>", false },
        { "unterminated comment", "<x><!-- </x>", false },
        { "unterminated tag", "<x a=\"1\"", false },
        { "more end tags than start tags", "<x></x></x>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isAcceptableXmlText (c.text), c.accepted) << c.name;
}

TEST (UntrustedXml, RefusesTextOverTheSizeCapAndParsesTextAtIt)
{
    const juce::String open ("<a t=\""), close ("\"/>");
    const auto fill = static_cast<int> (kMaxUntrustedXmlBytes) - open.length() - close.length();
    const auto atCap = open + juce::String::repeatedString ("x", fill) + close;

    ASSERT_EQ (atCap.getNumBytesAsUTF8(), kMaxUntrustedXmlBytes);
    EXPECT_NE (parseUntrustedXml (atCap), nullptr);
    EXPECT_EQ (parseUntrustedXml (atCap + " "), nullptr);
}

TEST (UntrustedXml, ReadsFilesWithinTheCapAndRefusesLargerOnesUnread)
{
    const juce::TemporaryFile small, large;
    ASSERT_TRUE (small.getFile().replaceWithText ("<PROPERTIES><VALUE name=\"theme\" val=\"1\"/></PROPERTIES>"));
    ASSERT_TRUE (large.getFile().replaceWithText ("<a>" + juce::String::repeatedString ("x", static_cast<int> (kMaxUntrustedXmlBytes)) + "</a>"));

    const auto parsed = parseUntrustedXmlFile (small.getFile());
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getChildByName ("VALUE")->getIntAttribute ("val"), 1);
    EXPECT_EQ (parseUntrustedXmlFile (large.getFile()), nullptr);
    EXPECT_EQ (parseUntrustedXmlFile (small.getFile().getSiblingFile ("missing.xml")), nullptr);
}
