/*
 * Finds the user preset folder and lists its files, saves the current parameter tree as a preset
 * file, and loads such files back. It also applies factory rows and resets parameters to their
 * defaults. Saving wraps a copy of the tree's XML in a root element that carries category, author
 * and description. Loading parses through the hardened reader and accepts either that root or a
 * bare tree whose tag matches the state type, then replaces the state with a cleaned copy. Factory
 * rows and resets reach the host as parameter changes, each wrapped in its own gesture.
 */
#include "PresetStore.h"

#include "plugin/ParameterState.h"
#include "plugin/UntrustedXml.h"

#include <algorithm>

namespace vantrel
{
namespace
{
const juce::String presetRootTag { "VantrelPreset" };

// Never a drive root; and for the documents folder not a folder right under a root either,
// since an unknown home folder turns "~/Documents" into "/Documents".
bool isPerUserFolder (const juce::File& folder, bool mayLieUnderRoot)
{
    // An empty path means the special location could not be resolved, and a drive root is never
    // accepted as a per-user folder.
    if (folder.getFullPathName().isEmpty() || folder.isRoot())
        return false;
    // Example: with the home folder unknown, documents resolve to /Documents, whose parent is a
    // root, so it is refused and the caller falls back to the home folder.
    return mayLieUnderRoot || ! folder.getParentDirectory().isRoot();
}

const juce::XmlElement* firstChildNamedIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
{
    // Matching ignores case, and the first matching child wins; later ones are ignored.
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

void changeInGesture (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    // Begin and end are placed around the single set so that the host records each change as one
    // gesture.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}
} // namespace

PresetStore::PresetStore (juce::AudioProcessorValueTreeState& tree)
    : apvts (tree), factoryPresets (makeFactoryPresets())
{
    // Skipped when there is no per-user folder. A failed creation is ignored here, and
    // getUserPresetFiles then finds no directory and returns an empty list.
    if (const auto folder = getUserPresetFolder(); folder.getFullPathName().isNotEmpty())
        folder.createDirectory();
}

juce::File PresetStore::getUserPresetFolder()
{
    auto base = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // Falls back to the home folder when the documents folder is empty, is a root, or sits
    // directly under a root.
    if (! isPerUserFolder (base, false))
        base = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The home folder may itself sit directly under a root, as /root does, so only empty paths and
    // roots are refused here.
    if (! isPerUserFolder (base, true))
        return {};
    return base.getChildFile ("Vantrel Reverb").getChildFile ("Presets");
}

juce::Array<juce::File> PresetStore::getUserPresetFiles() const
{
    const auto folder = getUserPresetFolder();
    // A missing or unusable folder gives an empty list rather than a search somewhere else.
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return {};

    // Not recursive, so subfolders of the preset folder are never scanned.
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.vnt");
    // Names that differ only in case are distinct files on some systems: order them too.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        const auto& pathA = a.getFullPathName();
        const auto& pathB = b.getFullPathName();
        // Sorts ignoring case first. Ties, meaning names that differ only in case, fall back to
        // the exact comparison, so the order is total and the same on every scan.
        if (const auto ignoringCase = pathA.compareIgnoreCase (pathB); ignoringCase != 0)
            return ignoringCase < 0;
        return pathA.compare (pathB) < 0;
    });
    return files;
}

bool PresetStore::savePresetFile (const juce::File& file,
                                  const juce::String& category,
                                  const juce::String& author,
                                  const juce::String& description)
{
    juce::XmlElement preset (presetRootTag);
    // An empty category is stored as "User", so every saved file carries a category attribute.
    preset.setAttribute ("category", category.isEmpty() ? juce::String ("User") : category);
    if (author.isNotEmpty())
        preset.setAttribute ("author", author);
    if (description.isNotEmpty())
        preset.setAttribute ("description", description);

    auto parameters = apvts.copyState().createXml();
    // When no XML can be made from the state, nothing is written.
    if (parameters == nullptr)
        return false;
    // The preset element takes ownership of the parameter element.
    preset.addChildElement (parameters.release());

    // No DTD or custom encoding, the default header, CRLF line ends and wrapping at 60 columns, so
    // every platform writes the same layout.
    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customHeader = {};
    format.customEncoding = {};
    format.addDefaultHeader = true;
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return preset.writeTo (file, format);
}

bool PresetStore::loadPresetFile (const juce::File& file)
{
    const auto root = parseUntrustedXmlFile (file);
    if (root == nullptr)
        return false;

    // The state's type name is the tag a parameter block must carry to be accepted.
    const auto treeType = apvts.state.getType().toString();
    // Under the preset root, the parameters are its first child of the state's type. Any other
    // root is taken as a bare parameter tree.
    const auto* parameters = root->getTagName().equalsIgnoreCase (presetRootTag)
                                 ? firstChildNamedIgnoringCase (*root, treeType)
                                 : root.get();
    // Covers a preset root with no parameter child and a bare root of another kind. In both cases
    // the state is left untouched.
    if (parameters == nullptr || ! parameters->getTagName().equalsIgnoreCase (treeType))
        return false;

    // The state is rebuilt through makeCleanParameterState instead of taking the parsed element as
    // it is, and the whole state is swapped in one call.
    apvts.replaceState (makeCleanParameterState (*parameters, apvts));
    return true;
}

void PresetStore::applyFactoryPreset (int index)
{
    if (index < 0 || index >= static_cast<int> (factoryPresets.size()))
        return;

    // Resetting first makes parameters the row does not name return to their defaults instead of
    // keeping the previous sound.
    resetToDefaults();
    // Rows give plain values by parameter id. Unknown ids are skipped, and each value is converted
    // to the 0..1 range that the host call takes.
    for (const auto& [parameterId, value] : factoryPresets[static_cast<size_t> (index)].values)
        if (auto* parameter = apvts.getParameter (parameterId))
            changeInGesture (*parameter, parameter->convertTo0to1 (value));
}

void PresetStore::resetToDefaults()
{
    for (auto* parameter : apvts.processor.getParameters())
        changeInGesture (*parameter, parameter->getDefaultValue());
}

} // namespace vantrel
