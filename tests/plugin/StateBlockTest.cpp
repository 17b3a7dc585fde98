// The state block a host saves in its project and hands back.
#include "AudioHelpers.h"
#include "plugin/VantrelReverbProcessor.h"

#include <gtest/gtest.h>

#include <random>

using namespace vantrel;

namespace
{
// Serialises the processor's full state with getStateInformation, the call a host makes when
// saving a project, so two results can be compared byte for byte.
juce::MemoryBlock stateOf (VantrelReverbProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Values in the parameters' own units, as the state stores them (on/off as 0 or 1).
std::map<juce::String, float> valuesOf (VantrelReverbProcessor& processor)
{
    // Keyed by parameter ID, so the maps of two processors line up entry for entry. Parameters
    // that are not RangedAudioParameter are skipped.
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());
    return values;
}

// Builds a block in the layout the tests read from getStateInformation: a 4-byte magic number, a
// 4-byte length, the UTF-8 text without its terminator, then one zero byte. lengthField lets a
// case declare a length that disagrees with the text, and magic lets it write a different header.
juce::MemoryBlock blockWithText (const juce::String& xml, std::optional<juce::int32> lengthField = {}, juce::uint32 magic = 0x21324356)
{
    juce::MemoryOutputStream out;
    out.writeInt (static_cast<int> (magic));
    const auto utf8 = xml.toUTF8();
    // sizeInBytes counts the terminating null, so one is subtracted. For "abc" the length is 3,
    // and the block is 4 + 4 + 3 + 1 = 12 bytes.
    const auto length = static_cast<juce::int32> (utf8.sizeInBytes() - 1);
    out.writeInt (lengthField.value_or (length));
    out.write (utf8.getAddress(), static_cast<size_t> (length));
    out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace

TEST (StateBlock, restoresEveryParameterAndTheDisplaySettingsIntoAFreshInstance)
{
    VantrelReverbProcessor original;
    // The fixed seed gives the same random values on every run, so a failure can be repeated.
    std::mt19937 random (42);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* parameter : original.getParameters())
        parameter->setValueNotifyingHost (unit (random));
    // The display settings are properties of the state tree, not parameters, so these lines check
    // that they travel in the block as well.
    original.apvts.state.setProperty ("uiEqRange", 12, nullptr);
    original.apvts.state.setProperty ("uiAnalyzerSpeed", 2, nullptr);
    original.apvts.state.setProperty ("dryWetView", true, nullptr);

    const auto block = stateOf (original);
    // More than 9 bytes means there is at least one byte of text besides the 8-byte header and the
    // trailing zero.
    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    // The length field at offset 4 counts only the text. A 1009-byte block must declare 1009 - 4 -
    // 4 - 1 = 1000.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);

    VantrelReverbProcessor restored;
    restored.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    const auto expected = valuesOf (original);
    const auto actual = valuesOf (restored);
    // The restored processor started from its own values, so a match can only come from the block.
    // The map must hold 158 ranged parameters.
    ASSERT_EQ (actual.size(), 158u);
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (actual.at (id), value, 1e-5f * std::max (1.0f, std::abs (value))) << id;
    EXPECT_EQ (static_cast<int> (restored.apvts.state["uiEqRange"]), 12);
    EXPECT_EQ (static_cast<int> (restored.apvts.state["uiAnalyzerSpeed"]), 2);
    EXPECT_TRUE (static_cast<bool> (restored.apvts.state["dryWetView"]));
}

TEST (StateBlock, corruptBlocksAreIgnoredAndChangeNothing)
{
    VantrelReverbProcessor donor;
    donor.apvts.getParameter ("space")->setValueNotifyingHost (0.9f);
    const auto valid = stateOf (donor);
    // Drops the 8-byte header and the trailing zero to recover the bare XML, which the cases then
    // rewrap with damaged headers.
    const auto validText = juce::String::fromUTF8 (static_cast<const char*> (valid.getData()) + 8, static_cast<int> (valid.getSize()) - 9);

    // Each case damages one thing: the size, the magic number, the length field, the text, or the
    // root's name. "another root" stays well-formed XML.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "wrong magic", blockWithText (validText, {}, 0x12345678) },
        { "length zero", blockWithText (validText, 0) },
        { "negative length", blockWithText (validText, -5) },
        { "not XML", blockWithText ("this is not xml <<<") },
        { "another root", blockWithText (validText.replace ("PARAMETERS", "VantrelPreset")) },
    };
    for (const auto& [name, block] : cases)
    {
        // A fresh processor for each case, so a partial load in one case cannot carry into the
        // next.
        VantrelReverbProcessor processor;
        // A non-default parameter and display property make "changes nothing" observable: a load
        // that reset to defaults would differ from before.
        processor.apvts.getParameter ("decayRate")->setValueNotifyingHost (0.8f);
        processor.apvts.state.setProperty ("uiEqRange", 24, nullptr);
        const auto before = stateOf (processor);
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        // Compares whole serialised blocks, so a change to any parameter or display property fails
        // and names the case.
        EXPECT_EQ (stateOf (processor), before) << name;
    }
}

TEST (StateBlock, acceptsALowerCaseRootAndALengthPastTheEndOfTheBlock)
{
    VantrelReverbProcessor donor;
    donor.apvts.getParameter ("space")->setValueNotifyingHost (0.9f);
    const auto valid = stateOf (donor);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (valid.getData()) + 8, static_cast<int> (valid.getSize()) - 9);

    // The second block declares a length of 1 << 20 bytes, far more than the text it carries, and
    // must still load.
    for (const auto& block : { blockWithText (text.replace ("PARAMETERS", "parameters")), blockWithText (text, 1 << 20) })
    {
        VantrelReverbProcessor processor;
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        // 0.9 was set as a normalised value on the donor, so the normalised value is compared.
        EXPECT_NEAR (processor.apvts.getParameter ("space")->getValue(), 0.9f, 1e-3f);
    }
}

TEST (StateBlock, notANumberInAStateLoadsAsDefaultsAndTheOutputStaysFinite)
{
    // NaN, infinity, an unknown ID and the out-of-range 1e9 for preDelay all sit beside the
    // ordinary eq1On.
    const juce::String xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>"
                             "<PARAM id=\"algorithm\" value=\"nan\"/><PARAM id=\"space\" value=\"nan\"/>"
                             "<PARAM id=\"eq1Type\" value=\"nan\"/><PARAM id=\"eq1On\" value=\"1\"/>"
                             "<PARAM id=\"wetLevel\" value=\"inf\"/><PARAM id=\"noSuchParameter\" value=\"3\"/>"
                             "<PARAM id=\"preDelay\" value=\"1e9\"/></PARAMETERS>";
    const auto block = blockWithText (xml);
    VantrelReverbProcessor processor;
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    // makeReverbParameters gives the values the processing reads, not just what the parameter
    // objects hold.
    const auto p = processor.makeReverbParameters();
    EXPECT_EQ (p.algorithm, 0);
    EXPECT_FLOAT_EQ (p.space, 0.35f);
    EXPECT_EQ (p.eqBands[0].type, 0);
    EXPECT_TRUE (p.eqBands[0].enabled);
    // 1e9 must come out as 250 ms.
    EXPECT_FLOAT_EQ (p.preDelayMs, 250.0f);
    for (auto* parameter : processor.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue())) << parameter->getName (64);
    // An unknown ID must not be added to the state tree as a child.
    EXPECT_FALSE (processor.apvts.state.getChildWithProperty ("id", "noSuchParameter").isValid());

    processor.prepareToPlay (48000, 256);
    juce::AudioBuffer<float> buffer (4, 256);
    juce::MidiBuffer midi;
    // 100 blocks of 256 samples at 48 kHz is about 0.53 s of audio. Only channels 0 and 1 get
    // noise, seeded differently for each block and channel.
    for (int i = 0; i < 100; ++i)
    {
        vantrel::test::fillNoise (buffer, 0, 0.5f, static_cast<unsigned> (i));
        vantrel::test::fillNoise (buffer, 1, 0.5f, static_cast<unsigned> (i + 1000));
        processor.processBlock (buffer, midi);
        ASSERT_TRUE (vantrel::test::allFinite (buffer));
    }
}
