// The graph in a window embedded in a host's window, as a plug-in's editor sits in a DAW, with
// audio flowing: while nobody can see it (the host's window unmapped as a window manager hides or
// minimises it, or an opaque panel over it) it asks for no repaint and paints nothing, and when it
// shows again it draws at once, from the audio that arrived since.
#include "GraphFixture.h"
#include "editor/OnScreen.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace vantrel;
using test::GraphFixture;
using test::pumpMessages;

namespace
{
// Maps and unmaps a window on a connection of its own, as a window manager or a host does.
class WindowManager
{
public:
    WindowManager()
    {
        library = dlopen ("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        connect = reinterpret_cast<decltype (connect)> (dlsym (library, "xcb_connect"));
        disconnect = reinterpret_cast<decltype (disconnect)> (dlsym (library, "xcb_disconnect"));
        hasError = reinterpret_cast<decltype (hasError)> (dlsym (library, "xcb_connection_has_error"));
        map = reinterpret_cast<decltype (map)> (dlsym (library, "xcb_map_window"));
        unmap = reinterpret_cast<decltype (unmap)> (dlsym (library, "xcb_unmap_window"));
        flush = reinterpret_cast<decltype (flush)> (dlsym (library, "xcb_flush"));
        if (connect != nullptr && disconnect != nullptr && hasError != nullptr && map != nullptr && unmap != nullptr && flush != nullptr)
            connection = connect (nullptr, nullptr);
    }

    ~WindowManager()
    {
        if (connection != nullptr)
            disconnect (connection);
        if (library != nullptr)
            dlclose (library);
    }

    bool works() const { return connection != nullptr && hasError (connection) == 0; }

    void setMapped (juce::Component& topLevel, bool mapped)
    {
        const auto window = static_cast<unsigned int> (reinterpret_cast<juce::pointer_sized_uint> (topLevel.getWindowHandle()));
        (mapped ? map : unmap) (connection, window);
        flush (connection);
    }

private:
    struct Cookie
    {
        unsigned int sequence;
    };
    void* library = nullptr;
    void* connection = nullptr;
    void* (*connect) (const char*, int*) = nullptr;
    void (*disconnect) (void*) = nullptr;
    int (*hasError) (void*) = nullptr;
    Cookie (*map) (void*, unsigned int) = nullptr;
    Cookie (*unmap) (void*, unsigned int) = nullptr;
    int (*flush) (void*) = nullptr;
};

// A host's top-level window with the editor's own window inside it, the graph in the editor.
struct EmbeddedGraph : GraphFixture
{
    juce::Component hostWindow, editor;
    juce::Random random { 5 };

    EmbeddedGraph()
    {
        hostWindow.setBounds (20, 20, test::graphWidth + 40, test::graphHeight + 40);
        hostWindow.addToDesktop (0);
        hostWindow.setVisible (true);
        editor.setBounds (0, 0, test::graphWidth + 40, test::graphHeight + 40);
        graph->setTopLeftPosition (20, 20);
        editor.addAndMakeVisible (*graph);
        editor.addToDesktop (0, hostWindow.getWindowHandle());
        editor.setVisible (true);
        play (300);
    }

    ~EmbeddedGraph()
    {
        editor.removeChildComponent (graph.get());
        editor.removeFromDesktop();
        hostWindow.removeFromDesktop();
    }

    // Runs the message loop while noise arrives in the output feed in real time, as from a host
    // playing audio.
    void play (int milliseconds)
    {
        std::vector<float> block (480);
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
        {
            for (auto& s : block)
                s = random.nextFloat() * 0.5f - 0.25f;
            processor.getOutputSpectrum().push (block.data(), block.data(), static_cast<int> (block.size()));
            pumpMessages (10);
        }
    }

    struct Counts
    {
        int repaints, paints;
    };
    Counts counts() const { return { graph->getTickRepaintCount(), graph->getSpectrumPaintCount() }; }
};

TEST (GraphOnScreen, drawsNothingWhileHiddenAndResumesAtOnceWhenShownAgain)
{
    EmbeddedGraph f;
    WindowManager manager;
    ASSERT_TRUE (manager.works()) << "no display";
    ASSERT_TRUE (f.graph->isShowing());

    // What each way of hiding does, and its undoing. The framework reports none of them to the graph.
    juce::Component cover;
    cover.setOpaque (true);
    struct Way
    {
        const char* name;
        std::function<void (bool)> hide;
    };
    const Way ways[] = {
        { "host window unmapped", [&] (bool hidden) { manager.setMapped (f.hostWindow, ! hidden); } },
        { "opaque panel over the graph",
          [&] (bool hidden) {
              if (hidden)
              {
                  cover.setBounds (f.graph->getBounds().expanded (4));
                  f.editor.addAndMakeVisible (cover);
              }
              else
              {
                  f.editor.removeChildComponent (&cover);
              }
          } },
    };

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        const auto shownBefore = f.counts();
        f.play (500);
        const auto shown = f.counts();
        ASSERT_GT (shown.paints - shownBefore.paints, 5) << "audio playing on screen draws frames";

        way.hide (true);
        f.play (300);  // the next ticks learn it
        EXPECT_FALSE (isOnScreen (*f.graph));
        const auto hiddenStart = f.counts();
        f.play (1000);
        const auto hiddenEnd = f.counts();
        EXPECT_EQ (hiddenEnd.repaints, hiddenStart.repaints);
        EXPECT_EQ (hiddenEnd.paints, hiddenStart.paints);
        EXPECT_TRUE (f.graph->isShowing()) << "the framework still thinks it shows";

        // The feed was emptied all along: nothing stale waits to be drawn as a burst.
        std::array<float, SpectrumFifo::capacity> scratch;
        EXPECT_LT (f.processor.getOutputSpectrum().pop (scratch.data(), SpectrumFifo::capacity), 2048);

        way.hide (false);
        f.play (300);
        EXPECT_TRUE (isOnScreen (*f.graph));
        const auto resumed = f.counts();
        EXPECT_GT (resumed.repaints, hiddenEnd.repaints);
        EXPECT_GT (resumed.paints, hiddenEnd.paints);
    }
}

TEST (GraphOnScreen, aGraphOutsideAnyWindowOrInsideAHiddenParentIsNotOnScreen)
{
    GraphFixture f;
    EXPECT_FALSE (isOnScreen (*f.graph)) << "no window";

    juce::Component window;
    window.setBounds (0, 0, test::graphWidth + 40, test::graphHeight + 40);
    window.addAndMakeVisible (*f.graph);
    window.addToDesktop (0);
    window.setVisible (true);
    pumpMessages (50);
    EXPECT_TRUE (isOnScreen (*f.graph));

    struct Case
    {
        const char* name;
        std::function<void()> apply, undo;
    };
    juce::Component transparent;  // drawn over the graph but see-through: the graph still shows
    juce::Component smallOpaque;  // opaque, but covering only part of the graph
    smallOpaque.setOpaque (true);
    const Case cases[] = {
        { "moved outside its window", [&] { f.graph->setTopLeftPosition (2000, 0); }, [&] { f.graph->setTopLeftPosition (0, 0); } },
        { "made invisible", [&] { f.graph->setVisible (false); }, [&] { f.graph->setVisible (true); } },
    };
    for (const auto& c : cases)
    {
        c.apply();
        EXPECT_FALSE (isOnScreen (*f.graph)) << c.name;
        c.undo();
        EXPECT_TRUE (isOnScreen (*f.graph)) << c.name;
    }

    transparent.setBounds (f.graph->getBounds());
    window.addAndMakeVisible (transparent);
    EXPECT_TRUE (isOnScreen (*f.graph)) << "a see-through component over it";
    smallOpaque.setBounds (f.graph->getBounds().reduced (10));
    window.addAndMakeVisible (smallOpaque);
    EXPECT_TRUE (isOnScreen (*f.graph)) << "an opaque component over a part of it";

    window.removeAllChildren();
    window.removeFromDesktop();
}
} // namespace
