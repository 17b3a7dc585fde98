// vantrel-host: loads a .vst3 bundle as a DAW does and reports what a host sees.
//   vantrel-host info [bundle]     identity, buses, tail, parameter count
//   vantrel-host params [bundle]   one line per parameter, in host order
#include "PluginHost.h"

#include <iostream>

namespace
{
int usage()
{
    std::cerr << "usage: vantrel-host info|params [bundle.vst3]\n";
    return 2;
}

void printInfo (juce::AudioPluginInstance& plugin)
{
    const auto description = plugin.getPluginDescription();
    std::cout << "name: " << description.name << "\n"
              << "vendor: " << description.manufacturerName << "\n"
              << "version: " << description.version << "\n"
              << "category: " << description.category << "\n"
              << "parameters: " << plugin.getParameters().size() << "\n"
              << "tail seconds: " << plugin.getTailLengthSeconds() << "\n";
    for (const bool isInput : { true, false })
        for (int i = 0; i < plugin.getBusCount (isInput); ++i)
        {
            const auto* bus = plugin.getBus (isInput, i);
            std::cout << (isInput ? "input bus: " : "output bus: ") << bus->getName() << " ("
                      << bus->getCurrentLayout().getDescription() << ")\n";
        }
}

void printParameters (juce::AudioPluginInstance& plugin)
{
    int position = 1;
    for (auto* parameter : plugin.getParameters())
    {
        const float defaultValue = parameter->getDefaultValue();
        std::cout << position++ << "\t" << parameter->getName (128) << "\t" << parameter->getLabel() << "\t"
                  << parameter->getNumSteps() << "\t" << parameter->getText (defaultValue, 128) << "\n";
    }
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    if (argc < 2)
        return usage();

    const juce::String command (argv[1]);
    const auto bundle = argc > 2 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])
                                 : vantrel::host::builtPluginBundle();
    juce::String error;
    auto plugin = vantrel::host::loadPlugin (bundle, 48000.0, 512, error);
    if (plugin == nullptr)
    {
        std::cerr << "vantrel-host: " << error << "\n";
        return 1;
    }

    if (command == "info")
        printInfo (*plugin);
    else if (command == "params")
        printParameters (*plugin);
    else
        return usage();
    return 0;
}
