// Damaged and malicious state blocks, handed to the built .vst3 as a host restores a project.
#include "AudioHelpers.h"
#include "HostedPluginFixture.h"
#include "support/HostileXml.h"
#include "support/TempHome.h"
#include "plugin/UntrustedXml.h"

using namespace vantrel::test;

namespace
{
// The block the plug-in writes: magic "VC2!", the text's length, the text, a zero byte.
juce::MemoryBlock stateBlock (const juce::String& xml)
{
    juce::MemoryOutputStream out;
    // juce::MemoryOutputStream writes this int in little-endian byte order.
    out.writeInt (0x21324356);
    const auto utf8 = xml.toUTF8();
    // sizeInBytes counts the UTF-8 terminator, so one is subtracted: the length field and the
    // copied text exclude it, and the zero byte is written separately afterwards.
    const auto length = utf8.sizeInBytes() - 1;
    out.writeInt (static_cast<int> (length));
    out.write (utf8.getAddress(), length);
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::AudioBuffer<float> noise (int length)
{
    juce::AudioBuffer<float> buffer (2, length);
    fillNoise (buffer, 0, 0.5f, 3);
    fillNoise (buffer, 1, 0.5f, 4);
    return buffer;
}

// The depth above the element the padding nests in: PARAMETERS and PARAM.
constexpr int stateLevels = 2;
} // namespace

class HostileStateThroughHost : public HostedPluginTest
{
protected:
    // Normalised values of all parameters, in order, so one comparison shows whether a restore
    // changed any of them.
    std::vector<float> parameterValues()
    {
        std::vector<float> values;
        for (auto* p : plugin->getParameters())
            values.push_back (p->getValue());
        return values;
    }

    // Converts the text through the space parameter's own text mapping, so expectations need no
    // knowledge of its range.
    float spaceValueFor (const juce::String& text) { return parameter ("space").getValueForText (text); }
};

TEST_F (HostileStateThroughHost, isIgnoredWhileThePluginKeepsItsParametersAndPlaysOn)
{
    TempHome home;
    const auto secret = home.path().getChildFile ("secret.txt");
    // The file's text is a valid space value that differs from the 12 set below, so a restore that
    // took it in would change the parameters.
    ASSERT_TRUE (secret.replaceWithText ("77"));
    set ("space", "12");
    set ("wetLevel", "40");
    processOneBlock();

    for (const auto& [name, text] : hostileXmlDocuments (false, secret, vantrel::kMaxUntrustedXmlBytes))
    {
        SCOPED_TRACE (name);
        const auto before = parameterValues();
        vantrel::host::setComponentState (*plugin, stateBlock (text));
        // Each document must leave every parameter as it was, and the instance must still give
        // finite output for a quarter second.
        EXPECT_EQ (parameterValues(), before);
        EXPECT_TRUE (allFinite (run (noise (static_cast<int> (sampleRate / 4)), blockSize)));
    }
}

TEST_F (HostileStateThroughHost, aValidStateRightAtTheSizeAndDepthLimitsStillLoads)
{
    // Nesting below the two state levels reaches the depth limit exactly, and padding brings the
    // text to the byte limit; the assertion checks that the padding landed exactly on it.
    const auto inner = nestedElements (vantrel::kMaxUntrustedXmlDepth - stateLevels);
    const auto text = paddedTo (spaceDocument (false, "77", {}, inner), vantrel::kMaxUntrustedXmlBytes);
    ASSERT_EQ (text.getNumBytesAsUTF8(), vantrel::kMaxUntrustedXmlBytes);
    set ("space", "12");
    processOneBlock();

    vantrel::host::setComponentState (*plugin, stateBlock (text));
    // The restore must apply 77 to space rather than reject a document that sits exactly at both
    // limits.
    EXPECT_FLOAT_EQ (parameter ("space").getValue(), spaceValueFor ("77"));
    EXPECT_TRUE (allFinite (run (noise (static_cast<int> (sampleRate / 4)), blockSize)));
}
