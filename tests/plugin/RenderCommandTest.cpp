// The host tool's render command, run as a user would run it, on files in a temporary folder.
#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
struct Result
{
    int exitCode;
    juce::String output;
};

// Runs the host tool with the given arguments and reads all of its output before waiting up to a
// minute for it to finish. If the process cannot start at all, the result is exit code -1 with a
// short message.
Result runHost (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    juce::StringArray command { VANTREL_HOST_TOOL };
    command.addArray (arguments);
    if (! process.start (command))
        return { -1, "could not start" };
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { static_cast<int> (process.getExitCode()), output };
}

std::unique_ptr<juce::AudioFormatReader> readWav (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // createReaderFor gives null for a file it cannot open or read, and the tests check for null
    // before using the reader.
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
}

class RenderCommand : public testing::Test
{
protected:
    // Used only for a unique path: SetUp creates a folder there, and TearDown deletes the folder
    // with everything in it.
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();
    juce::File dry = folder.getChildFile ("dry.wav");
    juce::File wet = folder.getChildFile ("wet.wav");

    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        // Every test starts from a dry.wav written by the tool's own testsignal command; if
        // writing it fails, the test stops with the tool's output.
        const auto made = runHost ({ "testsignal", dry.getFullPathName() });
        ASSERT_EQ (made.exitCode, 0) << made.output;
    }
    void TearDown() override { folder.deleteRecursively(); }
};
} // namespace

TEST_F (RenderCommand, writesTheInputWithItsReverbTail)
{
    const auto result = runHost ({ "render", dry.getFullPathName(), wet.getFullPathName(), "--set", "algorithm=Plate",
                                   "--set", "space=60", "--set", "wetLevel=50", "--block", "256" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    auto in = readWav (dry);
    auto out = readWav (wet);
    ASSERT_NE (in, nullptr);
    ASSERT_NE (out, nullptr);
    EXPECT_EQ (out->numChannels, in->numChannels);
    EXPECT_EQ (out->sampleRate, in->sampleRate);
    // At least the decay time of space 60 % (about 3.3 s) follows the input.
    const auto tail = out->lengthInSamples - in->lengthInSamples;
    // The tail is how much longer wet.wav is than dry.wav, and it must exceed 3 s at the input's
    // sample rate.
    EXPECT_GT (tail, static_cast<juce::int64> (3.0 * in->sampleRate));

    juce::AudioBuffer<float> audio (static_cast<int> (out->numChannels), static_cast<int> (out->lengthInSamples));
    out->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    const int end = static_cast<int> (in->lengthInSamples);
    // Half a second of channel 0, starting right where the input ends, must still carry sound.
    EXPECT_GT (audio.getRMSLevel (0, end, static_cast<int> (in->sampleRate / 2)), 1e-3f) << "the room rings on after the input";
    // No sample anywhere in the rendered file may reach a magnitude of 4.
    EXPECT_LT (audio.getMagnitude (0, audio.getNumSamples()), 4.0f);
}

TEST_F (RenderCommand, refusesWhatItCannotDoAndSaysSo)
{
    // The cases are a missing input file, an unknown parameter, an unknown choice, a block size of
    // 0 and a missing output path.
    const juce::StringArray cases[] = {
        { "render", folder.getChildFile ("missing.wav").getFullPathName(), wet.getFullPathName() },
        { "render", dry.getFullPathName(), wet.getFullPathName(), "--set", "noSuchParameter=1" },
        { "render", dry.getFullPathName(), wet.getFullPathName(), "--set", "algorithm=Cathedral" },
        { "render", dry.getFullPathName(), wet.getFullPathName(), "--block", "0" },
        { "render", dry.getFullPathName() },
    };
    for (const auto& arguments : cases)
    {
        const auto result = runHost (arguments);
        EXPECT_NE (result.exitCode, 0) << arguments.joinIntoString (" ");
        EXPECT_TRUE (result.output.isNotEmpty()) << arguments.joinIntoString (" ");
        // No case may leave a wet.wav behind, so a refused command must write nothing. This also
        // keeps a file written by one case from affecting the next.
        EXPECT_FALSE (wet.exists()) << arguments.joinIntoString (" ");
    }
}
