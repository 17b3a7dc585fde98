#pragma once

#include "plugin/WellFormedUtf8.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdlib>

// What every fuzz target shares: JUCE set up once for the whole run, a private home folder, and
// a check that turns a broken promise into a crash the fuzzer reports.
namespace vantrel::fuzz
{

class Environment
{
public:
    // Made on first use and kept: the fuzzer calls the entry point millions of times.
    static Environment& get()
    {
        static Environment environment;
        return environment;
    }

    // HOME points here, so nothing reaches the real user folders.
    const juce::File& home() const { return folder; }

private:
    Environment()
    {
        // Never shut down: at exit the framework's own statics may already be gone.
        juce::initialiseJuce_GUI();
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~Environment() { folder.deleteRecursively(); }

    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vantrel-fuzz-" + juce::Uuid().toString()) };
};

inline void require (bool promise)
{
    if (! promise)
        std::abort();
}

// The input as a file in the private home, for readers that take a file.
inline juce::File writeInput (const juce::String& name, const std::uint8_t* data, std::size_t size)
{
    const auto file = Environment::get().home().getChildFile (name);
    require (file.replaceWithData (data, size));
    return file;
}

} // namespace vantrel::fuzz
