// The built .vst3's editor hidden by its host without being closed, as several DAWs keep a closed
// plug-in window: with audio playing, a hidden editor costs the host's message thread about what
// no editor costs, and its curve editor draws again as soon as the window shows.
#include "support/HostedEditorFixture.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace
{
// Feeds the plug-in a tone over noise in real time from its own thread, as a host's audio callback.
class AudioPlayer
{
public:
    explicit AudioPlayer (juce::AudioPluginInstance& pluginIn) : plugin (pluginIn), thread ([this] { run(); }) {}

    ~AudioPlayer()
    {
        running = false;
        thread.join();
    }

private:
    static constexpr int blockSize = 512;
    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::thread thread;

    void run()
    {
        using Clock = std::chrono::steady_clock;
        const int channels = std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (7);
        double phase = 0.0;
        auto next = Clock::now();
        while (running)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float s = 0.3f * static_cast<float> (std::sin (phase)) + 0.05f * (random.nextFloat() * 2.0f - 1.0f);
                phase += 2.0 * juce::MathConstants<double>::pi * 440.0 / 48000.0;
                for (int c = 0; c < channels; ++c)
                    buffer.setSample (c, i, c < 2 ? s : 0.0f);
            }
            plugin.processBlock (buffer, midi);
            next += std::chrono::microseconds (blockSize * 1000000 / 48000);
            std::this_thread::sleep_until (next);
        }
    }
};

class EditorHiddenTest : public HostedEditorTest
{
protected:
    // CPU time the message thread spends running the message loop (and with it the plug-in's
    // timers and paints) for a while, in seconds.
    static double messageThreadCpu (int milliseconds)
    {
        const auto cpu = []
        {
            timespec t {};
            clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
            return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
        };
        const double before = cpu();
        pump (milliseconds);
        return cpu() - before;
    }

    // A column of the curve editor's plot through the spectrum, as the window shows it now.
    static std::vector<juce::uint32> plotColumn (vantrel::host::EditorWindow& window)
    {
        std::vector<juce::uint32> pixels;
        for (int y = 90; y < 250; y += 4)
            pixels.push_back (window.pixelAt ({ 420, y }).getARGB());
        return pixels;
    }

    // Whether the spectrum moves on screen within two seconds: two looks a few frames apart differ
    // (a slow build under a sanitizer on a busy machine may take a while for its first frames).
    static bool framesArrive (vantrel::host::EditorWindow& window)
    {
        auto before = plotColumn (window);
        for (int look = 0; look < 20; ++look)
        {
            pump (100);
            auto now = plotColumn (window);
            if (now != before)
                return true;
            before = std::move (now);
        }
        return false;
    }
};

TEST_F (EditorHiddenTest, aHiddenEditorCostsAboutWhatNoneCostsAndDrawsAgainOnceShown)
{
    AudioPlayer player (*plugin);
    pump (200);
    const double closed = messageThreadCpu (1500);

    auto window = openEditor (*plugin);
    ASSERT_NE (window, nullptr);
    pump (300);
    EXPECT_TRUE (framesArrive (*window)) << "the spectrum moves while the window shows";
    const double shown = messageThreadCpu (1500);

    ASSERT_TRUE (window->setMapped (false));
    ASSERT_FALSE (window->isMapped());
    pump (200);
    const double hidden = messageThreadCpu (1500);

    // Nothing drawn while hidden leaves the cost of the editor's idle timers, a small part of
    // what drawing frames costs.
    EXPECT_LT (hidden - closed, 0.25 * (shown - closed))
        << "closed " << closed << " s, shown " << shown << " s, hidden " << hidden << " s of CPU in 1.5 s";

    ASSERT_TRUE (window->setMapped (true));
    EXPECT_TRUE (framesArrive (*window)) << "frames resume once the window shows again";
}
} // namespace
