#include "plugin/UntrustedXml.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace
{
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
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
        { "processing instruction in the prolog", "<?xml version=\"1.0\"?><?style x?><x/>", true },
        { "processing instruction inside an element", "<E><??>O", false },
        { "processing instruction after the root", "<x/><?pi?>", false },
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

TEST (UntrustedXml, RefusesFilesThatAreNotWellFormedUtf8AndReadsThoseThatAre)
{
    const juce::TemporaryFile stray, withMark;
    // A lead byte before bytes that do not continue it: JUCE's parser ran past the end of such text.
    const char strayBytes[] = "<e></\xd9\xd9S\xd9S>";
    ASSERT_TRUE (stray.getFile().replaceWithData (strayBytes, sizeof (strayBytes) - 1));
    const char markBytes[] = "\xef\xbb\xbf<a t=\"\xc3\xa9\"/>";
    ASSERT_TRUE (withMark.getFile().replaceWithData (markBytes, sizeof (markBytes) - 1));

    EXPECT_EQ (parseUntrustedXmlFile (stray.getFile()), nullptr);
    const auto parsed = parseUntrustedXmlFile (withMark.getFile());
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("t"), juce::String::fromUTF8 ("\xc3\xa9"));
}
