#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vantrel
{

// The per-user settings file ("theme", the preset library's lists, the last author). Several
// writers share it (the theme menu, each open editor's preset library), so nobody keeps a copy:
// every change re-reads the file, applies itself and writes the whole file at once. The format is
// that of juce::PropertiesFile as XML, read through the hardened reader.
class SettingsFile
{
public:
    explicit SettingsFile (juce::File file = defaultFile());

    // Where the framework puts the file for our options (on Linux under the home folder).
    static juce::File defaultFile();

    // The stored keys; empty when the file is missing, unreadable, refused or of another kind.
    juce::PropertySet read() const;

    // Re-reads the file, applies change to what it holds now and replaces the file; false, with
    // the file as it was, when it cannot be written.
    bool update (const std::function<void (juce::PropertySet&)>& change);

    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
};

} // namespace vantrel
