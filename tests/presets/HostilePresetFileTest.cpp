// Malicious preset files, read from a real folder by the preset store of a real processor.
#include "PresetFixture.h"
#include "support/AudioHelpers.h"
#include "support/HostileXml.h"
#include "plugin/UntrustedXml.h"

using namespace vantrel::test;

namespace
{
// The depth above the element the padding nests in: VantrelPreset, PARAMETERS and PARAM.
constexpr int presetLevels = 3;

// Writes hostile text into the fixture's preset folder and checks that the processor still plays.
class HostilePresetFile : public PresetStoreFixture
{
protected:
    juce::File write (const juce::String& name, const juce::String& text)
    {
        const auto file = presetFile (name);
        const auto utf8 = text.toUTF8();
        // sizeInBytes counts the terminator, which is left out, so a text padded to the cap gives
        // a file of exactly the cap's size.
        EXPECT_TRUE (file.replaceWithData (utf8.getAddress(), utf8.sizeInBytes() - 1));
        return file;
    }

    // 20 blocks of 512 samples at 48 kHz, with noise on two of four channels. It returns false at
    // the first block holding a non-finite sample.
    bool playsFinite()
    {
        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (4, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 20; ++block)
        {
            fillNoise (buffer, 0, 0.5f, static_cast<unsigned> (block));
            fillNoise (buffer, 1, 0.5f, static_cast<unsigned> (block + 100));
            processor.processBlock (buffer, midi);
            if (! allFinite (buffer))
                return false;
        }
        return true;
    }
};
} // namespace

TEST_F (HostilePresetFile, loadsNothingReportsFailureAndLeavesTheSoundFinite)
{
    // The secret file's path is handed to the document generator. With space at 12 and uiEqRange
    // at 1, any value taken from a document, 77 included, would show in stateText.
    const auto secret = presetFile ("secret.txt");
    ASSERT_TRUE (secret.replaceWithText ("77"));
    setValue ("space", 12.0f);
    processor.apvts.state.setProperty ("uiEqRange", 1, nullptr);

    for (const auto& [name, text] : hostileXmlDocuments (true, secret, vantrel::kMaxUntrustedXmlBytes))
    {
        SCOPED_TRACE (name);
        const auto before = stateText();
        EXPECT_FALSE (store.loadPresetFile (write ("Hostile.vnt", text)));
        EXPECT_EQ (stateText(), before);
        EXPECT_TRUE (playsFinite());
    }
}

TEST_F (HostilePresetFile, aValidPresetRightAtTheSizeAndDepthLimitsStillLoads)
{
    // The depth left after the three preset levels, so the whole document sits exactly at the
    // depth limit, while paddedTo fills it to exactly the byte cap.
    const auto inner = nestedElements (vantrel::kMaxUntrustedXmlDepth - presetLevels);
    const auto text = paddedTo (spaceDocument (true, "77", {}, inner), vantrel::kMaxUntrustedXmlBytes);
    ASSERT_EQ (text.getNumBytesAsUTF8(), vantrel::kMaxUntrustedXmlBytes);
    setValue ("space", 12.0f);

    const auto file = write ("AtTheLimits.vnt", text);
    ASSERT_EQ (file.getSize(), static_cast<juce::int64> (vantrel::kMaxUntrustedXmlBytes));
    EXPECT_TRUE (store.loadPresetFile (file));
    EXPECT_FLOAT_EQ (valueOf ("space"), 77.0f);
    EXPECT_TRUE (playsFinite());
}
