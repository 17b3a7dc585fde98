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

// Findings in the shared XML reader, reported and not yet mended there, are skipped so that a run
// keeps looking for new ones; their inputs wait in fuzz/findings/. Once one is mended, drop its
// check here and move its inputs into the corpus.
namespace known
{
// JUCE's parser loops for ever on a processing instruction followed by text inside an element
// ("<E><??>O"), and the reader does not refuse one.
inline bool processingInstructionInsideAnElement (const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::createStringFromData (data, static_cast<int> (juce::jmin (size, std::size_t { 1 } << 24)));
    const auto firstTagEnd = text.indexOfChar ('>');
    return firstTagEnd >= 0 && text.indexOf (firstTagEnd, "<?") >= 0;
}

// A file JUCE takes for UTF-8 although a lead byte stands before a byte that does not continue it
// ("<e></\xd9S>"): the parser then runs past the end of the text.
inline bool fileTextJuceMisreads (const std::uint8_t* data, std::size_t size)
{
    const bool byteOrderMark = size >= 3 && data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf;
    const auto* text = reinterpret_cast<const char*> (data + (byteOrderMark ? 3 : 0));
    const auto length = size - (byteOrderMark ? 3 : 0);
    return juce::CharPointer_UTF8::isValidString (text, static_cast<int> (juce::jmin (length, std::size_t { 1 } << 24)))
           && ! isWellFormedUtf8 (text, length);
}
} // namespace known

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
