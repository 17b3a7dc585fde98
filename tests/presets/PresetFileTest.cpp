// Preset files written and read by the preset store on a real processor.
#include "PresetFixture.h"

#include <cmath>
#include <set>

namespace
{
using PresetFile = PresetStoreFixture;

// The exact XML declaration a saved preset has to begin with, checked below together with the CR
// LF that ends it.
constexpr auto declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Names come back in the order the element stores them, so comparing with a StringArray checks
// both which header attributes were written and their order.
juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    return names;
}

TEST_F (PresetFile, holdsTheHeaderInOrderAndTheWholeParameterTreeAsItsOnlyChild)
{
    // A property of the state tree that is not a parameter; it has to come back as an attribute of
    // PARAMETERS, so non-parameter settings travel inside the file.
    processor.apvts.state.setProperty ("uiEqRange", 2, nullptr);
    const auto file = presetFile ("Hall.vnt");
    ASSERT_TRUE (store.savePresetFile (file, "Halls", "Ann", "A big hall"));

    const auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "VantrelPreset");
    // Exactly these three attributes in this order; any extra attribute, such as a name or
    // version, fails the comparison.
    EXPECT_EQ (attributeNames (*root), juce::StringArray ({ "category", "author", "description" }));
    EXPECT_EQ (root->getStringAttribute ("category"), "Halls");
    EXPECT_EQ (root->getStringAttribute ("author"), "Ann");
    EXPECT_EQ (root->getStringAttribute ("description"), "A big hall");

    ASSERT_EQ (root->getNumChildElements(), 1);
    const auto* tree = root->getFirstChildElement();
    EXPECT_EQ (tree->getTagName(), "PARAMETERS");
    EXPECT_EQ (tree->getIntAttribute ("uiEqRange"), 2);

    // One "PARAM" per parameter, in whatever order the tree keeps them.
    std::set<juce::String> inFile, inProcessor;
    // The set alone would hide a repeated id, because duplicates collapse. The count of 158
    // children compared with 158 ids from the processor catches a repeat: 159 children against 158
    // distinct ids would fail.
    for (const auto* param : tree->getChildIterator())
    {
        EXPECT_EQ (param->getTagName(), "PARAM");
        EXPECT_TRUE (param->hasAttribute ("value")) << param->getStringAttribute ("id");
        inFile.insert (param->getStringAttribute ("id"));
    }
    for (auto* p : processor.getParameters())
        inProcessor.insert (dynamic_cast<juce::RangedAudioParameter*> (p)->paramID);
    EXPECT_EQ (tree->getNumChildElements(), 158);
    EXPECT_EQ (inProcessor.size(), 158u);
    EXPECT_EQ (inFile, inProcessor);
}

TEST_F (PresetFile, writesCategoryUserForAnEmptyCategoryAndOmitsEmptyAuthorAndDescription)
{
    const auto file = presetFile ("Plain.vnt");
    // An empty category is written as "User", and an empty author or description produces no
    // attribute at all, not an empty one.
    ASSERT_TRUE (store.savePresetFile (file, {}, {}, {}));

    const auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (attributeNames (*root), juce::StringArray ({ "category" }));
    EXPECT_EQ (root->getStringAttribute ("category"), "User");
}

TEST_F (PresetFile, startsWithTheXmlDeclarationAndEndsEveryLineWithCrLf)
{
    const auto file = presetFile ("Lines.vnt");
    // The description holds a newline of its own, so the file contains at least one more line
    // break than the layout alone would give.
    ASSERT_TRUE (store.savePresetFile (file, "Rooms", "Ann", "Line one\nline two"));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_TRUE (text.startsWith (juce::String (declaration) + "\r\n")) << text.substring (0, 80);

    int lineEnds = 0;
    const auto* data = static_cast<const char*> (bytes.getData());
    // Each LF must have a CR before it and each CR must have an LF after it. The ASSERTs stop the
    // scan at the first bare byte, so the message names one offset.
    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        if (data[i] == '\n')
        {
            ASSERT_TRUE (i > 0 && data[i - 1] == '\r') << "bare LF at byte " << i;
            ++lineEnds;
        }
        if (data[i] == '\r')
        {
            ASSERT_TRUE (i + 1 < bytes.getSize() && data[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    EXPECT_GT (lineEnds, 158);  // at least one line per parameter
}

TEST_F (PresetFile, bringsBackEveryParameterAndTheDisplaySettingsAfterAReset)
{
    // A fixed seed gives every run the same values; nextFloat gives a normalised value from 0 up
    // to 1 for each parameter.
    juce::Random random (20261212);
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (random.nextFloat());
    processor.apvts.state.setProperty ("dryWetView", true, nullptr);
    processor.apvts.state.setProperty ("uiAnalyzerOpacity", 60, nullptr);

    std::vector<float> saved;
    // Values are kept in real units through convertFrom0to1, so the tolerance below can be stated
    // as a share of each parameter's range.
    for (auto* p : processor.getParameters())
        saved.push_back (dynamic_cast<juce::RangedAudioParameter*> (p)->convertFrom0to1 (p->getValue()));

    const auto file = presetFile ("Random.vnt");
    ASSERT_TRUE (store.savePresetFile (file, "User", {}, {}));

    store.resetToDefaults();
    // The two display properties are removed as well as the parameters being reset, so finding
    // them after the load can only come from the file.
    processor.apvts.state.removeProperty ("dryWetView", nullptr);
    processor.apvts.state.removeProperty ("uiAnalyzerOpacity", nullptr);

    ASSERT_TRUE (store.loadPresetFile (file));
    for (int i = 0; i < processor.getParameters().size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[i]);
        const auto& range = p->getNormalisableRange();
        // The tolerance is 1e-5 of the span: for a range of 0 to 100 a reloaded value may differ
        // by at most 0.001.
        EXPECT_NEAR (p->convertFrom0to1 (p->getValue()), saved[static_cast<size_t> (i)], (range.end - range.start) * 1.0e-5f)
            << p->paramID;
    }
    EXPECT_TRUE (static_cast<bool> (processor.apvts.state.getProperty ("dryWetView")));
    EXPECT_EQ (static_cast<int> (processor.apvts.state.getProperty ("uiAnalyzerOpacity")), 60);
}

// PrintTo makes gtest print the case name instead of the raw document text.
struct AcceptedDocument
{
    const char* name;
    const char* text;
    friend void PrintTo (const AcceptedDocument& d, std::ostream* os) { *os << d.name; }
};

class PresetFileVariants : public PresetStoreFixture, public testing::WithParamInterface<AcceptedDocument> {};

// Each document varies the case of its tags or has no VantrelPreset root at all; every one has to
// load and set space to 77.
TEST_P (PresetFileVariants, loadWhateverTheLetterCaseOfTheirTags)
{
    const auto file = presetFile ("Variant.vnt");
    ASSERT_TRUE (file.replaceWithText (GetParam().text));

    ASSERT_TRUE (store.loadPresetFile (file));
    EXPECT_FLOAT_EQ (valueOf ("space"), 77.0f);
}

INSTANTIATE_TEST_SUITE_P (
    Documents,
    PresetFileVariants,
    testing::Values (
        AcceptedDocument { "lower-case root", "<vantrelpreset category=\"User\"><PARAMETERS><PARAM id=\"space\" value=\"77\"/></PARAMETERS></vantrelpreset>" },
        AcceptedDocument { "upper-case root, lower-case child", "<VANTRELPRESET><parameters><PARAM id=\"space\" value=\"77\"/></parameters></VANTRELPRESET>" },
        AcceptedDocument { "bare parameter tree", "<PARAMETERS><PARAM id=\"space\" value=\"77\"/></PARAMETERS>" },
        AcceptedDocument { "bare tree, mixed case", "<Parameters><PARAM id=\"space\" value=\"77\"/></Parameters>" }),
    [] (const auto& info) { return std::to_string (info.index); });

struct RefusedFile
{
    const char* name;
    std::function<void (const juce::File&)> make;
    friend void PrintTo (const RefusedFile& r, std::ostream* os) { *os << r.name; }
};

// A valid preset whose size is set by an XML comment of paddingBytes letters, so only the length
// changes between cases. The markup adds about a hundred bytes to the padding.
juce::String paddedPreset (size_t paddingBytes)
{
    return "<VantrelPreset><PARAMETERS><PARAM id=\"space\" value=\"77\"/></PARAMETERS><!-- "
         + juce::String::repeatedString ("x", static_cast<int> (paddingBytes)) + " --></VantrelPreset>";
}

class RefusedPresetFiles : public PresetStoreFixture, public testing::WithParamInterface<RefusedFile> {};

// space and uiEqRange are set first, and the whole state text is compared after the refused load,
// so any part of a file applied before the refusal would show.
TEST_P (RefusedPresetFiles, returnFalseAndLeaveTheParameterTreeByteForByte)
{
    setValue ("space", 12.0f);
    processor.apvts.state.setProperty ("uiEqRange", 1, nullptr);
    const auto before = stateText();

    const auto file = presetFile ("Refused.vnt");
    GetParam().make (file);

    EXPECT_FALSE (store.loadPresetFile (file));
    EXPECT_EQ (stateText(), before);
}

// Makes a writer for a fixed text; ASSERT_TRUE needs a function returning void, which the inner
// lambda is.
const auto writeText = [] (const char* text) {
    return [text] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText (text)); };
};

// The refused files cover a wrong or missing child, a foreign root, broken XML, non-XML, an empty
// file, a missing file, a folder, 1100 KiB of padding and an internal entity in a DOCTYPE.
INSTANTIATE_TEST_SUITE_P (
    Files,
    RefusedPresetFiles,
    testing::Values (
        RefusedFile { "wrong child", writeText ("<VantrelPreset><STATE><PARAM id=\"space\" value=\"77\"/></STATE></VantrelPreset>") },
        RefusedFile { "no child", writeText ("<VantrelPreset category=\"User\"/>") },
        RefusedFile { "foreign root", writeText ("<SomethingElse><PARAM id=\"space\" value=\"77\"/></SomethingElse>") },
        RefusedFile { "malformed", writeText ("<VantrelPreset><PARAMETERS><PARAM id=\"space\" value=\"77\"/>") },
        RefusedFile { "not xml", writeText ("space = 77") },
        RefusedFile { "empty", [] (const juce::File& f) { ASSERT_TRUE (f.create()); } },
        RefusedFile { "missing", [] (const juce::File&) {} },
        RefusedFile { "folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory()); } },
        RefusedFile { "larger than any preset",
                      [] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText (paddedPreset (1100 * 1024))); } },
        RefusedFile { "document type definition",
                      writeText ("<!DOCTYPE PARAMETERS [<!ENTITY v \"77\">]><PARAMETERS><PARAM id=\"space\" value=\"&v;\"/></PARAMETERS>") }),
    [] (const auto& info) { return std::to_string (info.index); });

// Together with the refused 1100 KiB case, this puts the size limit between about 900 and 1100 KiB
// of padding.
TEST_F (PresetFile, loadsAPresetJustUnderTheSizeCap)
{
    const auto file = presetFile ("Padded.vnt");
    ASSERT_TRUE (file.replaceWithText (paddedPreset (900 * 1024)));
    ASSERT_TRUE (store.loadPresetFile (file));
    EXPECT_FLOAT_EQ (valueOf ("space"), 77.0f);
}

TEST_F (PresetFile, neverReadsAnExternalEntityNamedByTheFile)
{
    // Parsed straight from the file, the entity would be fetched from beside it and set Space to 77.
    ASSERT_TRUE (presetFile ("secret.txt").replaceWithText ("77"));
    const auto file = presetFile ("Entity.vnt");
    ASSERT_TRUE (file.replaceWithText ("<!DOCTYPE PARAMETERS [<!ENTITY secret SYSTEM \"secret.txt\">]>"
                                       "<PARAMETERS><PARAM id=\"space\" value=\"&secret;\"/></PARAMETERS>"));
    setValue ("space", 12.0f);

    // The load is refused outright and space keeps the 12 set above, so the entity value never
    // reaches the parameter.
    EXPECT_FALSE (store.loadPresetFile (file));
    EXPECT_FLOAT_EQ (valueOf ("space"), 12.0f);
}

TEST_F (PresetFile, loadsOnlyKnownParametersWithFiniteValuesClampedIntoRange)
{
    setValue ("space", 12.0f);
    setValue ("width", 150.0f);
    setValue ("diffusion", 40.0f);
    const auto file = presetFile ("Hostile.vnt");
    // One document mixes non-finite and partly numeric values, out-of-range numbers, a repeated
    // id, an unknown id, a foreign element and unknown or non-finite attributes on PARAMETERS.
    ASSERT_TRUE (file.replaceWithText (
        "<VantrelPreset><PARAMETERS uiEqRange=\"2\" uiAnalyzerSpeed=\"nan\" evilSetting=\"1\">"
        "<PARAM id=\"space\" value=\"nan\"/>"
        "<PARAM id=\"width\" value=\"inf\"/>"
        "<PARAM id=\"diffusion\" value=\"12abc\"/>"
        "<PARAM id=\"preDelay\" value=\"1e300\"/>"
        "<PARAM id=\"wetLevel\" value=\"500\"/>"
        "<PARAM id=\"outputGain\" value=\"-99\"/>"
        "<PARAM id=\"decayRate\" value=\"150\"/>"
        "<PARAM id=\"decayRate\" value=\"300\"/>"
        "<PARAM id=\"unknownParameter\" value=\"1\"/>"
        "<Script>alert()</Script>"
        "</PARAMETERS></VantrelPreset>"));

    // Bad entries do not make the whole load fail; the good parts are still applied.
    ASSERT_TRUE (store.loadPresetFile (file));

    // An unusable value counts as not listed: the parameter takes its default, as for any
    // parameter a file leaves out.
    EXPECT_FLOAT_EQ (valueOf ("space"), 35.0f);
    // width was set to 150 before the load; after "inf" it reads 100, its default, so an unusable
    // entry does not keep the old value either. diffusion goes from 40 to 90 rather than taking
    // the 12 in "12abc".
    EXPECT_FLOAT_EQ (valueOf ("width"), 100.0f);
    EXPECT_FLOAT_EQ (valueOf ("diffusion"), 90.0f);
    // Out of range: the range's edge.
    EXPECT_FLOAT_EQ (valueOf ("preDelay"), 250.0f);
    EXPECT_FLOAT_EQ (valueOf ("wetLevel"), 100.0f);
    EXPECT_FLOAT_EQ (valueOf ("outputGain"), -24.0f);
    // The first of two entries counts.
    EXPECT_NEAR (valueOf ("decayRate"), 150.0f, 1.0e-3f);

    const auto& state = processor.apvts.state;
    // uiEqRange from the file's PARAMETERS element is applied, while the non-finite
    // uiAnalyzerSpeed and the unknown evilSetting are dropped.
    EXPECT_EQ (static_cast<int> (state.getProperty ("uiEqRange")), 2);
    EXPECT_FALSE (state.hasProperty ("uiAnalyzerSpeed"));
    EXPECT_FALSE (state.hasProperty ("evilSetting"));
    EXPECT_FALSE (state.getChildWithProperty ("id", "unknownParameter").isValid());
    EXPECT_FALSE (state.getChildWithName ("Script").isValid());
    // Still 158 children: the unknown PARAM and the Script element add none, and the repeated
    // decayRate does not add a second child.
    EXPECT_EQ (state.getNumChildren(), 158);
    for (const auto& child : state)
        EXPECT_TRUE (std::isfinite (static_cast<double> (child.getProperty ("value")))) << child.getProperty ("id").toString();
}

TEST_F (PresetFile, savingTwiceUnderOneNameKeepsOneFileWithTheSecondSave)
{
    const auto file = presetFile ("Twice.vnt");
    setValue ("space", 20.0f);
    ASSERT_TRUE (store.savePresetFile (file, "First", {}, {}));
    setValue ("space", 60.0f);
    ASSERT_TRUE (store.savePresetFile (file, "Second", {}, {}));

    // The wildcard matches any file whose name starts with Twice, so a count of one shows that the
    // second save left no extra file beside the first.
    EXPECT_EQ (home.path().findChildFiles (juce::File::findFiles, false, "Twice*").size(), 1);
    const auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("category"), "Second");

    setValue ("space", 5.0f);
    // space is moved to 5 first, so reading 60 after the load proves the values came from the
    // second save.
    ASSERT_TRUE (store.loadPresetFile (file));
    EXPECT_FLOAT_EQ (valueOf ("space"), 60.0f);
}

TEST_F (PresetFile, reportsAWriteThatCannotHappen)
{
    const auto notAFolder = presetFile ("plain-file");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));

    // A save whose parent folder is a plain file has to return false; the next save, to an
    // ordinary path, must still succeed after that failure.
    EXPECT_FALSE (store.savePresetFile (notAFolder.getChildFile ("Lost.vnt"), "User", {}, {}));
    EXPECT_TRUE (store.savePresetFile (presetFile ("Kept.vnt"), "User", {}, {}));
}
} // namespace
