// The editor of the built .vst3 in our own host, as a DAW opens it (run under a display, e.g.
// xvfb-run -a): how long opening takes, and how much of a core the host's message thread spends
// with the editor open while audio plays, and with its window hidden as a host hides it, against
// the same run with the editor closed. VANTREL_VST3 names another bundle to measure.
//   editor_benchmark [seconds per run, default 5]
#include "EditorWindow.h"
#include "PluginHost.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <iostream>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

double milliseconds (Clock::duration d)
{
    return std::chrono::duration<double, std::milli> (d).count();
}

// Feeds the plug-in in real time from its own thread, as a host's audio callback does.
class AudioPlayer
{
public:
    AudioPlayer (juce::AudioPluginInstance& pluginIn, double rate, int block)
        : plugin (pluginIn), sampleRate (rate), blockSize (block), thread ([this] { run(); })
    {
    }

    ~AudioPlayer()
    {
        running = false;
        thread.join();
    }

private:
    juce::AudioPluginInstance& plugin;
    double sampleRate;
    int blockSize;
    std::atomic<bool> running { true };
    std::thread thread;

    void run()
    {
        const int channels = std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (7);
        double phase = 0.0;
        const auto period = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / sampleRate));
        auto next = Clock::now();
        while (running)
        {
            // A tone over soft noise, so both spectra have something to draw.
            for (int i = 0; i < blockSize; ++i)
            {
                const float s = 0.3f * static_cast<float> (std::sin (phase)) + 0.05f * (random.nextFloat() * 2.0f - 1.0f);
                phase += 2.0 * juce::MathConstants<double>::pi * 440.0 / sampleRate;
                for (int c = 0; c < channels; ++c)
                    buffer.setSample (c, i, c < 2 ? s : 0.0f);
            }
            plugin.processBlock (buffer, midi);
            next += period;
            std::this_thread::sleep_until (next);
        }
    }
};

// The message thread's share of one core over `seconds` of running the message loop.
double messageThreadShare (double seconds)
{
    const auto cpuBefore = threadCpuSeconds();
    const auto wallBefore = Clock::now();
    vantrel::host::EditorWindow::pump (static_cast<int> (seconds * 1000.0));
    const double wall = std::chrono::duration<double> (Clock::now() - wallBefore).count();
    return (threadCpuSeconds() - cpuBefore) / wall;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    const double seconds = argc > 1 ? std::max (1.0, juce::String (argv[1]).getDoubleValue()) : 5.0;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    juce::String error;
    auto plugin = vantrel::host::loadPlugin (vantrel::host::builtPluginBundle(), sampleRate, blockSize, error);
    if (plugin == nullptr)
    {
        std::cerr << "editor_benchmark: " << error << "\n";
        return 1;
    }
    plugin->prepareToPlay (sampleRate, blockSize);

    // Opening: from the host's request until the editor is built and attached to the window, and
    // until its first frame is on screen (a pixel of the section panel no longer black). The
    // first opening also loads fonts and builds caches.
    std::vector<double> built, shown;
    for (int i = 0; i < 11; ++i)
    {
        const auto start = Clock::now();
        {
            vantrel::host::EditorWindow window (*plugin, 0);
            if (! window.isOpen())
            {
                std::cerr << "editor_benchmark: the plug-in has no editor (is there a display?)\n";
                return 1;
            }
            vantrel::host::EditorWindow::dispatchPending();
            built.push_back (milliseconds (Clock::now() - start));
            while (window.pixelAt ({ 900, 280 }) == juce::Colours::black && Clock::now() - start < std::chrono::seconds (5))
                vantrel::host::EditorWindow::pump (1);
            shown.push_back (milliseconds (Clock::now() - start));
        }
        vantrel::host::EditorWindow::pump (50);
    }
    const auto report = [] (const char* what, std::vector<double> times)
    {
        const double first = times.front();
        times.erase (times.begin());
        std::sort (times.begin(), times.end());
        std::cout << what << ": first " << first << " ms, then median " << times[times.size() / 2] << " ms, slowest "
                  << times.back() << " ms (" << times.size() << " openings)\n";
    };
    report ("editor built and attached ", built);
    report ("editor's first frame shown", shown);

    // Idle cost while audio plays: the same run with the editor closed is the baseline.
    AudioPlayer player (*plugin, sampleRate, blockSize);
    const double closed = messageThreadShare (seconds);
    double open = 0.0, hidden = 0.0;
    bool unmapped = false;
    {
        vantrel::host::EditorWindow window (*plugin);
        open = messageThreadShare (seconds);
        // Hidden as a host hides a plug-in window without closing it: the editor is not told.
        unmapped = window.setMapped (false) && ! window.isMapped();
        hidden = messageThreadShare (seconds);
        window.setMapped (true);
    }
    std::cout << "message thread, editor closed: " << 100.0 * closed << " % of a core\n"
              << "message thread, editor open:   " << 100.0 * open << " % of a core (" << seconds << " s of audio playing)\n"
              << "the open editor's share:       " << 100.0 * (open - closed) << " % of a core\n";
    if (unmapped)
        std::cout << "message thread, editor hidden: " << 100.0 * hidden << " % of a core\n"
                  << "the hidden editor's share:     " << 100.0 * (hidden - closed) << " % of a core\n";
    else
        std::cout << "the window could not be hidden (no display?)\n";
    return 0;
}
