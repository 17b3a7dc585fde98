// What one open editor's curve editor costs per 60 Hz frame: draining both analyzer FIFOs and
// analysing, building the display paths, painting the whole graph (grid cached), at 912 x 209
// and at twice that scale; and the share of one core those frames take; and what asking whether
// the graph is on screen costs a tick. Reports figures only.
#include "theme/Theme.h"
#include "editor/OnScreen.h"
#include "editor/eqgraph/EQGraphComponent.h"
#include "editor/eqgraph/ResponseCurves.h"
#include "plugin/VantrelReverbProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <numeric>
#include <vector>

#if JUCE_LINUX
#include <dlfcn.h>
#endif

// Counts every allocation in the process, so a step that allocates per frame shows up.
namespace
{
std::atomic<long> allocations { 0 };
}

void* operator new (std::size_t size)
{
    allocations.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
// Time this thread spent on the CPU: on a machine shared with builds, wall time would count
// the waits for a core as well.
double threadCpuMicros()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) * 1.0e6 + static_cast<double> (t.tv_nsec) * 1.0e-3;
}
using namespace vantrel;

constexpr int width = 912;
constexpr int height = 209;
constexpr int framesPerSecond = 60;
constexpr int samplesPerFrame = 48000 / framesPerSecond;
// Fewer under an instruction counter (callgrind), which runs about fifty times slower.
const int measuredFrames = [] {
    const char* frames = std::getenv ("VANTREL_BENCHMARK_FRAMES");
    return frames != nullptr && std::atoi (frames) > 0 ? std::atoi (frames) : 600;
}();

struct Figures
{
    double medianMicros = 0.0;
    double meanMicros = 0.0;
    double allocationsPerFrame = 0.0;
};

template <typename Step>
Figures measure (Step&& step)
{
    for (int i = 0; i < 60; ++i)  // warm up: caches, paths and the grid image reach their size
        step();

    std::vector<double> micros;
    micros.reserve (measuredFrames);
    const long before = allocations.load();
    for (int i = 0; i < measuredFrames; ++i)
    {
        const double start = threadCpuMicros();
        step();
        micros.push_back (threadCpuMicros() - start);
    }
    const long allocated = allocations.load() - before;

    Figures f;
    f.meanMicros = std::accumulate (micros.begin(), micros.end(), 0.0) / static_cast<double> (micros.size());
    std::nth_element (micros.begin(), micros.begin() + static_cast<long> (micros.size() / 2), micros.end());
    f.medianMicros = micros[micros.size() / 2];
    f.allocationsPerFrame = static_cast<double> (allocated) / measuredFrames;
    return f;
}

void report (const char* what, const Figures& f)
{
    std::printf ("  %-52s %9.1f us median %9.1f us mean (CPU time) %7.2f allocations/frame\n", what, f.medianMicros, f.meanMicros,
                 f.allocationsPerFrame);
}

void setParameter (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value)
{
    auto* p = apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// Six EQ bands, two decay bands, both cuts moved: every curve family has something to draw.
void switchBandsOn (juce::AudioProcessorValueTreeState& apvts)
{
    const struct { float hz, gain, q; int type; } eq[] = {
        { 40.0f, 0.0f, 0.707f, 3 }, { 120.0f, 3.0f, 0.8f, 1 }, { 400.0f, -4.0f, 1.5f, 0 },
        { 1500.0f, 2.5f, 2.0f, 0 }, { 5000.0f, -3.0f, 3.0f, 0 }, { 9000.0f, 4.0f, 0.707f, 2 },
    };
    for (int i = 0; i < 6; ++i)
    {
        setParameter (apvts, eqBandParameterId (i, "Freq"), eq[i].hz);
        setParameter (apvts, eqBandParameterId (i, "Gain"), eq[i].gain);
        setParameter (apvts, eqBandParameterId (i, "Q"), eq[i].q);
        setParameter (apvts, eqBandParameterId (i, "Type"), static_cast<float> (eq[i].type));
        setParameter (apvts, eqBandParameterId (i, "On"), 1.0f);
    }
    setParameter (apvts, decayBandParameterId (0, "Mult"), 120.0f);
    setParameter (apvts, decayBandParameterId (0, "Active"), 1.0f);
    setParameter (apvts, decayBandParameterId (1, "Mult"), 70.0f);
    setParameter (apvts, decayBandParameterId (1, "Active"), 1.0f);
    setParameter (apvts, "lowCut", 60.0f);
}

// A new 60th of a second of noise in both FIFOs, as the audio thread would push it.
struct NoiseFeed
{
    juce::Random random { 3 };
    std::vector<float> block = std::vector<float> (samplesPerFrame);

    void push (SpectrumFifo& input, SpectrumFifo& output)
    {
        for (auto& s : block)
            s = random.nextFloat() * 0.5f - 0.25f;
        input.push (block.data(), block.data(), samplesPerFrame);
        output.push (block.data(), block.data(), samplesPerFrame);
    }
};

void runAtScale (float scale)
{
    VantrelReverbProcessor processor;
    auto& apvts = processor.apvts;
    apvts.state.setProperty ("uiAnalyzerPreOverlay", true, nullptr);  // both spectra
    switchBandsOn (apvts);
    EQGraphComponent graph (apvts, processor.getInputSpectrum(), processor.getOutputSpectrum(), [] { return 120.0; });
    graph.setBounds (0, 0, width, height);

    juce::Image image (juce::Image::ARGB, juce::roundToInt (width * scale), juce::roundToInt (height * scale), true);
    NoiseFeed feed;
    // The graph painted as a window would after a repaint of the given area.
    const auto paintArea = [&] (juce::Rectangle<int> area) {
        if (area.isEmpty())
            return;
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.reduceClipRegion (area);
        graph.paintEntireComponent (g, false);
    };
    const auto paint = [&] { paintArea (graph.getLocalBounds()); };

    std::printf ("%d x %d at scale %.0f, pre and post spectra, trail, peak hold, 6 EQ bands, 2 decay bands:\n", width, height,
                 static_cast<double> (scale));

    const auto drain = measure ([&] {
        feed.push (processor.getInputSpectrum(), processor.getOutputSpectrum());
        graph.timerCallback();
    });
    report ("drain both FIFOs and analyse (timer tick)", drain);

    // The four spectrum paths of a frame, on analyzers holding the same kind of levels.
    SpectrumAnalyzer analyzer;
    SpectrumFifo fifo;
    juce::Path trail, line, peak, input;
    const auto plot = graph.getPlotArea();
    const std::function<float (float)> xToFreq = [&graph] (float x) { return graph.xToFreq (x); };
    // The axis is sampled once per plot size, as the graph does.
    analyzer.setDisplayArea (plot, xToFreq);
    const auto spectrumPaths = measure ([&] {
        feed.push (fifo, fifo);
        analyzer.buildPath (analyzer.getTrailDb(), trail, true);
        analyzer.buildPath (analyzer.getSmoothedDb(), line, false);
        analyzer.buildPath (analyzer.getPeakDb(), peak, false);
        analyzer.buildPath (analyzer.getSmoothedDb(), input, false);
    });
    report ("build the four spectrum paths", spectrumPaths);

    // Only when a band parameter changes, never per frame.
    const auto curves = measure ([&] {
        graph.buildEqBandCurves (plot);
        graph.buildDecayCurves (plot);
        juce::Path sum;
        std::array<EQBandSettings, ReverbParameters::numEQBands> bands;
        for (int i = 0; i < ReverbParameters::numEQBands; ++i)
            bands[static_cast<size_t> (i)] = graph.readEqBand (i);
        buildEqSumCurve (sum, plot, bands, 60.0f, 12000.0f, curveSampleRate, xToFreq, [&graph] (float db) { return graph.gainToY (db); });
    });
    report ("rebuild every curve (on a parameter change only)", curves);

    paint();
    const auto drawOnly = measure (paint);
    report ("paint the whole graph, paths current, grid cached", drawOnly);

    const auto plotOnly = measure ([&] { paintArea (graph.getPlotArea().expanded (2.0f).getSmallestIntegerContainer()); });
    report ("paint the plot only, paths current", plotOnly);

    // What a window does at 60 Hz: the tick, then a paint of the areas the tick asked to repaint.
    int wholeRepaints = 0;
    double repaintedShare = 0.0;
    const auto plotArea = static_cast<double> (graph.getPlotArea().getWidth() * graph.getPlotArea().getHeight());
    const auto frame = measure ([&] {
        feed.push (processor.getInputSpectrum(), processor.getOutputSpectrum());
        graph.timerCallback();
        const auto& region = graph.getLastTickRepaintRegion();
        wholeRepaints += graph.getLastTickRepaintArea() == graph.getLocalBounds() ? 1 : 0;
        if (region.isEmpty())
            return;
        for (const auto& r : region)
            repaintedShare += r.getWidth() * r.getHeight() / plotArea / measuredFrames;
        // As a window's repaint gives it: the areas in physical pixels, then the scale.
        juce::RectangleList<int> physical;
        for (const auto& r : region)
            physical.add ((r.toFloat() * scale).getSmallestIntegerContainer());
        juce::Graphics g (image);
        g.getInternalContext().clipToRectangleList (physical);
        g.addTransform (juce::AffineTransform::scale (scale));
        graph.paintEntireComponent (g, false);
    });
    report ("one whole frame: tick, spectrum paths, paint", frame);
    std::printf ("  frames that repainted the whole graph: %d; repainted per frame: %.0f %% of the plot's area\n", wholeRepaints,
                 repaintedShare * 100.0);
    std::printf ("  grid renders during the run: %d, curve renders: %d\n", graph.getGridCache().getRenderCount(),
                 graph.getCurveRenderCount());
    std::printf ("  share of one core at %d frames per second: %.2f %%\n\n", framesPerSecond,
                 frame.meanMicros * framesPerSecond / 1.0e6 * 100.0);
}
// The question every tick asks before drawing: is the graph on screen? On X11 it sends a query
// and reads the answer to the previous one. Needs a display (xvfb-run -a).
void measureOnScreenCheck()
{
#if JUCE_LINUX
    // A bare virtual display has no window manager to define the atoms the framework's first
    // window needs.
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL))
    {
        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto* open = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto* intern = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        if (void* display = open != nullptr && intern != nullptr ? open (nullptr) : nullptr)
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                      "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                intern (display, name, 0);
    }
#endif
    VantrelReverbProcessor processor;
    EQGraphComponent graph (processor.apvts, processor.getInputSpectrum(), processor.getOutputSpectrum(), [] { return 120.0; });
    juce::Component window;
    window.setBounds (0, 0, width, height);
    window.addAndMakeVisible (graph);
    graph.setBounds (window.getLocalBounds());
    window.addToDesktop (0);
    window.setVisible (true);
    if (window.getPeer() == nullptr)
    {
        std::printf ("on-screen check: no display\n");
        return;
    }
    bool onScreen = true;
    const auto check = measure ([&] {
        onScreen = isOnScreen (graph) && onScreen;
        juce::Thread::sleep (1);  // the server's answer arrives between ticks, as it would
    });
    std::printf ("the on-screen check of one tick: %.1f us median, %.1f us mean (CPU time), %.2f allocations; on screen: %s\n",
                 check.medianMicros, check.meanMicros, check.allocationsPerFrame, onScreen ? "yes" : "no");
    window.removeFromDesktop();
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    selectTheme (0);
    runAtScale (1.0f);
    runAtScale (2.0f);
    measureOnScreenCheck();
    return 0;
}
