// vantrel-host: loads a .vst3 bundle as a DAW does.
//   vantrel-host info [bundle]       identity, buses, tail, parameter count
//   vantrel-host params [bundle]     one line per parameter, in host order
//   vantrel-host testsignal out.wav  writes a short stereo test signal of our own
//   vantrel-host render in.wav out.wav [--set id=value]... [--block N] [--plugin bundle]
//                                    runs a WAV file through the plug-in, tail included
//   vantrel-host editor out.png [--size WxH] [--plugin bundle]
//                                    opens the editor in a window and writes what it shows
#include "EditorWindow.h"
#include "PluginHost.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
// Prints the four command forms to standard error. It returns 2, apart from fail's 1, so the exit
// status tells bad arguments from work that failed.
int usage()
{
    std::cerr << "usage: vantrel-host info|params [bundle.vst3]\n"
                 "       vantrel-host testsignal out.wav\n"
                 "       vantrel-host render in.wav out.wav [--set id=value]... [--block N] [--plugin bundle.vst3]\n"
                 "       vantrel-host editor out.png [--size WxH] [--plugin bundle.vst3]\n";
    return 2;
}

// Every runtime failure leaves through here with status 1, after one prefixed line on standard
// error.
int fail (const juce::String& message)
{
    std::cerr << "vantrel-host: " << message << "\n";
    return 1;
}

juce::File argumentFile (const char* path)
{
    // Relative paths on the command line are taken from the current working directory.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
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
    // Input buses are printed before output buses, each with its current channel layout.
    for (const bool isInput : { true, false })
        for (int i = 0; i < plugin.getBusCount (isInput); ++i)
        {
            // Not null, since `i` stays below getBusCount for the same direction.
            const auto* bus = plugin.getBus (isInput, i);
            std::cout << (isInput ? "input bus: " : "output bus: ") << bus->getName() << " ("
                      << bus->getCurrentLayout().getDescription() << ")\n";
        }
}

void printParameters (juce::AudioPluginInstance& plugin)
{
    int position = 1;
    // Prints one tab-separated line per parameter: 1-based position, name (up to 128 characters),
    // unit label, step count and the default value's text.
    for (auto* parameter : plugin.getParameters())
    {
        // The default is a normalised value in 0..1; getText turns it into the parameter's own
        // units for display.
        const float defaultValue = parameter->getDefaultValue();
        std::cout << position++ << "\t" << parameter->getName (128) << "\t" << parameter->getLabel() << "\t"
                  << parameter->getNumSteps() << "\t" << parameter->getText (defaultValue, 128) << "\n";
    }
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // Deleted first because JUCE's file output stream writes after any existing contents instead
    // of truncating them.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    // 24-bit samples. On failure the writer does not take the stream, so `stream` still owns and
    // frees it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned> (audio.getNumChannels()), 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();  // the writer owns it now
    // The writer finishes the WAV header when it is destroyed on return.
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// Two seconds of plucked tones and noise bursts: transients and sustained pitch, in stereo.
int writeTestSignal (const juce::File& file)
{
    constexpr double rate = 48000.0;
    // Two seconds at 48 kHz: 96000 samples per channel, cleared so the notes below can be added
    // in.
    juce::AudioBuffer<float> audio (2, static_cast<int> (2 * rate));
    audio.clear();
    // A fixed seed makes the noise, and so the whole file, identical on each run.
    juce::Random random (1);
    const double notes[] = { 220.0, 277.18, 329.63, 440.0 };
    for (int n = 0; n < 4; ++n)
    {
        // Notes start 0.4 s apart. The last one starts at sample 57600 and its 0.35 s (16800
        // samples) ends at 74400, inside the buffer; the loop bound still guards the end.
        const int start = static_cast<int> (n * 0.4 * rate);
        // Notes alternate their loud side: notes 0 and 2 are loud on the left, notes 1 and 3 on
        // the right.
        const int channel = n % 2;
        for (int i = 0; i < static_cast<int> (0.35 * rate) && start + i < audio.getNumSamples(); ++i)
        {
            const double t = i / rate;
            // Exponential decay: by the note's end at 0.35 s the envelope is about exp(-2.8), near
            // 0.06.
            const float envelope = static_cast<float> (std::exp (-t * 8.0));
            const float tone = static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * notes[n] * t));
            // Noise only in the first 480 samples (10 ms at 48 kHz), fading linearly from full to
            // zero.
            const float burst = i < 480 ? (random.nextFloat() * 2.0f - 1.0f) * (1.0f - i / 480.0f) : 0.0f;
            // The loud side peaks at 0.4 + 0.5 = 0.9, and the other side gets a quieter copy of
            // the tone without the noise.
            audio.addSample (channel, start + i, 0.4f * envelope * tone + 0.5f * burst);
            audio.addSample (1 - channel, start + i, 0.15f * envelope * tone);
        }
    }
    return writeWav (file, audio, rate) ? 0 : fail ("cannot write " + file.getFullPathName());
}

int render (int argc, char* argv[])
{
    if (argc < 4)
        return usage();
    const auto inputFile = argumentFile (argv[2]);
    const auto outputFile = argumentFile (argv[3]);
    // The built bundle is the default; --plugin replaces it.
    auto bundle = vantrel::host::builtPluginBundle();
    int block = 512;
    juce::StringPairArray settings;
    // Options come in name-value pairs. A name without a value, an unknown name, --set without '='
    // or a --block that is not a positive integer all end in the usage text.
    for (int i = 4; i < argc; ++i)
    {
        const juce::String option (argv[i]);
        if (i + 1 >= argc)
            return usage();
        const juce::String value (argv[++i]);
        if (option == "--set" && value.contains ("="))
            settings.set (value.upToFirstOccurrenceOf ("=", false, false).trim(), value.fromFirstOccurrenceOf ("=", false, false).trim());
        else if (option == "--block" && value.getIntValue() > 0)
            block = value.getIntValue();
        else if (option == "--plugin")
            bundle = argumentFile (value.toRawUTF8());
        else
            return usage();
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The format is chosen among the basic formats JUCE registers; an unreadable or unknown file
    // gives null.
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (inputFile));
    if (reader == nullptr)
        return fail ("cannot read " + inputFile.getFullPathName());
    const int channels = static_cast<int> (reader->numChannels);
    if (channels < 1 || channels > 2)
        return fail ("only mono and stereo files are supported");
    // The length is capped at half the int range so that length plus the tail added below still
    // fits in an int.
    const auto length = static_cast<int> (juce::jmin<juce::int64> (reader->lengthInSamples, std::numeric_limits<int>::max() / 2));

    juce::String error;
    // The plug-in runs at the file's own sample rate and the chosen block size.
    auto plugin = vantrel::host::loadPlugin (bundle, reader->sampleRate, block, error);
    if (plugin == nullptr)
        return fail (error);
    const auto layoutSet = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    // The main input matches the file's channel count and a second input bus is disabled; the
    // single output bus matches the input.
    layout.inputBuses = { layoutSet, juce::AudioChannelSet::disabled() };
    layout.outputBuses = { layoutSet };
    if (! plugin->setBusesLayout (layout))
        return fail ("the plug-in refuses a " + layoutSet.getDescription() + " layout");

    // Parameters are set after the layout is agreed and before prepareToPlay, so the first
    // processed block already uses them.
    for (const auto& id : settings.getAllKeys())
    {
        auto* parameter = vantrel::host::findParameter (*plugin, id);
        if (parameter == nullptr)
            return fail ("no parameter \"" + id + "\"");
        if (! vantrel::host::setParameterFromText (*parameter, settings[id]))
            return fail ("\"" + settings[id] + "\" is not a value of " + id);
    }
    plugin->prepareToPlay (reader->sampleRate, block);

    juce::AudioBuffer<float> input (channels, length);
    reader->read (&input, 0, length, 0, true, true);
    // The tail is the plug-in's reported tail plus half a second, capped at 60 s. For example, a 2
    // s tail at 48 kHz appends 2.5 * 48000 = 120000 silent samples.
    const int tail = static_cast<int> (juce::jmin (60.0, plugin->getTailLengthSeconds() + 0.5) * reader->sampleRate);
    // Input followed by silence; it is processed in place, block by block, and becomes the output.
    juce::AudioBuffer<float> audio (channels, length + tail);
    audio.clear();
    for (int c = 0; c < channels; ++c)
        audio.copyFrom (c, 0, input, c, 0, length);

    // processBlock uses one buffer for input and output, so it must be as wide as the wider side.
    const int bufferChannels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    juce::AudioBuffer<float> scratch (bufferChannels, block);
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += block)
    {
        // The last block is shorter: 100000 samples in blocks of 512 give 195 full blocks (99840
        // samples), then one of 160.
        const int n = juce::jmin (block, audio.getNumSamples() - start);
        // Resized without reallocating, so blocks of different sizes reuse the same memory.
        scratch.setSize (bufferChannels, n, false, false, true);
        // Cleared each block so channels beyond the file's, and any output the plug-in left there,
        // start silent.
        scratch.clear();
        for (int c = 0; c < channels; ++c)
            scratch.copyFrom (c, 0, audio, c, start, n);
        plugin->processBlock (scratch, midi);
        for (int c = 0; c < channels; ++c)
            audio.copyFrom (c, start, scratch, c, 0, n);
    }
    // Called once after the last block, pairing with prepareToPlay above.
    plugin->releaseResources();

    if (! writeWav (outputFile, audio, reader->sampleRate))
        return fail ("cannot write " + outputFile.getFullPathName());
    std::cout << "rendered " << outputFile.getFullPathName() << " (" << audio.getNumSamples() / reader->sampleRate << " s)\n";
    return 0;
}
int showEditor (int argc, char* argv[])
{
    if (argc < 3)
        return usage();
    const auto imageFile = argumentFile (argv[2]);
    auto bundle = vantrel::host::builtPluginBundle();
    // A size of 0x0 means keep the editor's own size; a --size is applied only when both parts are
    // positive.
    juce::Point<int> size;
    for (int i = 3; i < argc; ++i)
    {
        const juce::String option (argv[i]);
        if (i + 1 >= argc)
            return usage();
        const juce::String value (argv[++i]);
        if (option == "--size" && value.containsChar ('x'))
            size = { value.upToFirstOccurrenceOf ("x", false, false).getIntValue(), value.fromFirstOccurrenceOf ("x", false, false).getIntValue() };
        else if (option == "--plugin")
            bundle = argumentFile (value.toRawUTF8());
        else
            return usage();
    }

    juce::String error;
    // No audio file sets the rate here, so the same 48 kHz and 512-sample block as info and params
    // are used.
    auto plugin = vantrel::host::loadPlugin (bundle, 48000.0, 512, error);
    if (plugin == nullptr)
        return fail (error);
    juce::Image image;
    {
        // The window and its editor live only in this block. They close before the image is
        // written, and on the early return too, while the captured image stays in `image`.
        vantrel::host::EditorWindow window (*plugin);
        if (! window.isOpen())
            return fail ("the plug-in has no editor");
        if (size.x > 0 && size.y > 0)
            window.resize (size.x, size.y);
        image = window.capture();
        // Reported after any resize, so it shows the size the plug-in accepted, which can differ
        // from --size.
        std::cout << "editor: " << window.getBounds().getWidth() << "x" << window.getBounds().getHeight() << "\n";
    }
    // An invalid image means nothing could be read from the screen.
    if (! image.isValid())
        return fail ("cannot read the window back (is there a display?)");
    // Deleted first because FileOutputStream writes after existing contents rather than replacing
    // them.
    imageFile.deleteFile();
    juce::FileOutputStream stream (imageFile);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        return fail ("cannot write " + imageFile.getFullPathName());
    std::cout << "wrote " << imageFile.getFullPathName() << "\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // Starts JUCE's message and GUI support for the whole run; the editor window needs it, and
    // plug-ins are loaded with it in place for every command.
    juce::ScopedJuceInitialiser_GUI juce;
    if (argc < 2)
        return usage();

    const juce::String command (argv[1]);
    if (command == "testsignal")
        return argc == 3 ? writeTestSignal (argumentFile (argv[2])) : usage();
    if (command == "render")
        return render (argc, argv);
    if (command == "editor")
        return showEditor (argc, argv);
    if (command != "info" && command != "params")
        return usage();

    // info and params take an optional bundle path and fall back to the built one.
    const auto bundle = argc > 2 ? argumentFile (argv[2]) : vantrel::host::builtPluginBundle();
    juce::String error;
    auto plugin = vantrel::host::loadPlugin (bundle, 48000.0, 512, error);
    if (plugin == nullptr)
        return fail (error);
    if (command == "info")
        printInfo (*plugin);
    else
        printParameters (*plugin);
    return 0;
}
