#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>

// Points HOME at a fresh temporary folder for its lifetime, so that nothing a test does reaches
// the real user folders; restores the old value and removes the folder afterwards.
class TempHome
{
public:
    // A name of its own: ctest runs many test processes at once.
    TempHome() : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vantrel-home-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        if (const char* old = std::getenv ("HOME"))
            previous = juce::String (old);
        set (folder.getFullPathName());
    }

    ~TempHome()
    {
        if (previous.has_value())
            set (*previous);
        folder.deleteRecursively();
    }

    const juce::File& path() const { return folder; }

    static void set (const juce::String& value)
    {
#if JUCE_WINDOWS
        _putenv_s ("HOME", value.toRawUTF8());
#else
        setenv ("HOME", value.toRawUTF8(), 1);
#endif
    }

private:
    juce::File folder;
    std::optional<juce::String> previous;

    JUCE_DECLARE_NON_COPYABLE (TempHome)
};
