// The name typed into the save form, as it becomes a file name in the preset folder.
#include "FuzzSupport.h"
#include "presets/PresetBrowser.h"

using namespace vantrel;

namespace
{
// The bytes as text: UTF-8 when they are, else one character a byte.
juce::String textOf (const std::uint8_t* data, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*> (data);
    if (juce::CharPointer_UTF8::isValidString (chars, static_cast<int> (size)))
        return juce::String::fromUTF8 (chars, static_cast<int> (size));

    juce::String text;
    for (std::size_t i = 0; i < size; ++i)
        text += static_cast<juce::juce_wchar> (data[i] == 0 ? ' ' : data[i]);
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzz::Environment::get();
    const auto name = PresetBrowser::cleanPresetName (textOf (data, size));
    fuzz::require (name.length() <= PresetBrowser::maxNameLength);
    // The longest temporary name the XML writer makes beside the preset still fits a file name.
    fuzz::require (static_cast<int> (name.getNumBytesAsUTF8()) <= PresetBrowser::maxNameBytes);
    const auto longestTemporary = name + "_temp" + juce::String::toHexString (-1) + ".vnt";
    fuzz::require (static_cast<int> (longestTemporary.getNumBytesAsUTF8()) <= PresetBrowser::maxFileNameBytes);
    if (name.isEmpty())
        return 0;

    fuzz::require (! name.containsAnyOf ("\"#@,;:<>*^|?\\/") && ! name.startsWithChar ('.') && name == name.trim());
    for (const auto c : name)
        fuzz::require (c >= 0x20 && (c < 0x7f || c >= 0xa0) && c != 0x2028 && c != 0x2029);
    fuzz::require (PresetBrowser::cleanPresetName (name) == name);

    // The file lies in the folder itself, under exactly that name.
    const auto folder = fuzz::Environment::get().home().getChildFile ("Presets");
    const auto file = folder.getChildFile (name + ".vnt");
    fuzz::require (file.getParentDirectory() == folder && file.getFileName() == name + ".vnt");
    return 0;
}
