// Runs a fuzz target's entry point over every file of the folders (or files) named on the command
// line, so each corpus input is also an ordinary regression test in builds without libFuzzer.
#include <juce_core/juce_core.h>

#include <cstdint>
#include <iostream>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

int main (int argc, char** argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i)
    {
        const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]);
        auto files = path.isDirectory() ? path.findChildFiles (juce::File::findFiles, true) : juce::Array<juce::File> { path };
        files.sort();
        for (const auto& file : files)
        {
            juce::MemoryBlock data;
            if (! file.loadFileAsData (data))
            {
                std::cerr << "cannot read " << file.getFullPathName() << "\n";
                return 1;
            }
            std::cout << file.getFileName() << std::endl;  // the last name printed is the culprit
            LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (data.getData()), data.getSize());
            ++inputs;
        }
    }
    std::cout << inputs << " inputs replayed\n";
    return inputs > 0 ? 0 : 1;
}
