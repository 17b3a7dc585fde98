#pragma once

// A real processor with its parameter tree and analyzer feeds, and the curve editor bound to them
// at the size the editor window gives it.
#include "editor/EditorFixture.h"
#include "theme/Theme.h"
#include "editor/eqgraph/EQGraphComponent.h"
#include "plugin/VantrelReverbProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace test
{
// A band parameter's ID by the band's index from 0, as the graph counts bands.
inline juce::String eq (int index, const char* suffix) { return vantrel::eqBandParameterId (index, suffix); }
inline juce::String dq (int index, const char* suffix) { return vantrel::decayBandParameterId (index, suffix); }

// Runs the message loop for a while on the test's (message) thread: timers, async updates, paints.
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

inline constexpr int graphWidth = 912;
inline constexpr int graphHeight = 209;

// Sets a parameter in its own units, as a host's automation would.
inline void setParameter (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value)
{
    auto* parameter = apvts.getParameter (id);
    if (parameter == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float getParameter (juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    auto* parameter = apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

struct EqBand
{
    float hz, gainDb, q;
    int type, channel = 0;
    bool bypass = false;
};

struct DecayBand
{
    float hz, percent, q;
    int type;
    bool bypass = false;
};

// The processor, its recorder of host-visible gestures, and the graph on them; copies go to an
// in-memory clipboard.
struct GraphFixture : editortest::ProcessorFixture
{
    std::unique_ptr<vantrel::EQGraphComponent> graph;
    vantrel::MemoryBandClipboard clipboard;

    explicit GraphFixture (bool build = true)
    {
        vantrel::selectTheme (0);
        if (build)
            makeGraph();
    }

    void makeGraph (int width = graphWidth, int height = graphHeight)
    {
        graph.reset();
        graph = std::make_unique<vantrel::EQGraphComponent> (apvts, processor.getInputSpectrum(), processor.getOutputSpectrum(),
                                                             [this] { return processor.getHostTempoBpm(); });
        graph->setBounds (0, 0, width, height);
        graph->setClipboard (clipboard);
    }

    void set (const juce::String& id, float value) { setParameter (apvts, id, value); }
    float get (const juce::String& id) { return getParameter (apvts, id); }

    // Band index is 0-based, as in the graph's item ids.
    void setEqBand (int index, const EqBand& b)
    {
        const auto id = [index] (const char* suffix) { return vantrel::eqBandParameterId (index, suffix); };
        set (id ("Freq"), b.hz);
        set (id ("Gain"), b.gainDb);
        set (id ("Q"), b.q);
        set (id ("Type"), static_cast<float> (b.type));
        set (id ("Chan"), static_cast<float> (b.channel));
        set (id ("Bypass"), b.bypass ? 1.0f : 0.0f);
        set (id ("On"), 1.0f);
    }

    void setDecayBand (int index, const DecayBand& b)
    {
        const auto id = [index] (const char* suffix) { return vantrel::decayBandParameterId (index, suffix); };
        set (id ("Freq"), b.hz);
        set (id ("Mult"), b.percent);
        set (id ("Q"), b.q);
        set (id ("Type"), static_cast<float> (b.type));
        set (id ("Bypass"), b.bypass ? 1.0f : 0.0f);
        set (id ("Active"), 1.0f);
    }

    // The whole graph with its layers, painted at the given pixel scale.
    juce::Image paint (float scale = 1.0f)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (graph->getWidth()) * scale),
                           juce::roundToInt (static_cast<float> (graph->getHeight()) * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        graph->paintEntireComponent (g, false);
        return image;
    }
};

// Mouse input for the graph, event by event, with the modifiers each event carries.
class Pointer
{
public:
    explicit Pointer (juce::Component& targetComponent) : target (targetComponent) {}

    static juce::ModifierKeys left (int keys = 0) { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | keys); }
    static juce::ModifierKeys right() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }
    static constexpr int shift = juce::ModifierKeys::shiftModifier;
    static constexpr int ctrl = juce::ModifierKeys::commandModifier;
    static constexpr int alt = juce::ModifierKeys::altModifier;

    void move (juce::Point<float> p) { target.mouseMove (event (p, {}, 0, false)); }
    void exit (juce::Point<float> p) { target.mouseExit (event (p, {}, 0, false)); }
    void down (juce::Point<float> p, juce::ModifierKeys mods = left(), int clicks = 1)
    {
        downPos = p;
        time += juce::RelativeTime::milliseconds (40);
        downTime = time;
        target.mouseDown (event (p, mods, clicks, false));
    }
    void drag (juce::Point<float> p, juce::ModifierKeys mods = left()) { target.mouseDrag (event (p, mods, 1, true)); }
    void up (juce::Point<float> p, juce::ModifierKeys mods = left(), int clicks = 1)
    {
        target.mouseUp (event (p, mods, clicks, p != downPos));
    }
    void click (juce::Point<float> p, juce::ModifierKeys mods = left())
    {
        down (p, mods);
        up (p, mods);
    }
    // Two clicks as the framework reports them: the second press and release count two clicks,
    // and the double-click arrives after the second release.
    void doubleClick (juce::Point<float> p, juce::ModifierKeys mods = left())
    {
        click (p, mods);
        down (p, mods, 2);
        up (p, mods, 2);
        target.mouseDoubleClick (event (p, mods, 2, false));
    }
    void wheel (juce::Point<float> p, float deltaY, juce::ModifierKeys mods = {})
    {
        target.mouseWheelMove (event (p, mods, 0, false), juce::MouseWheelDetails { 0.0f, deltaY, false, false, false });
    }

private:
    juce::Component& target;
    juce::Point<float> downPos;
    juce::Time time = juce::Time::getCurrentTime(), downTime = time;

    juce::MouseEvent event (juce::Point<float> p, juce::ModifierKeys mods, int clicks, bool dragged)
    {
        time += juce::RelativeTime::milliseconds (10);
        return { juce::Desktop::getInstance().getMainMouseSource(), p, mods, juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &target, &target, time,
                 downPos, downTime, clicks, dragged };
    }
};

// The pop-up menus open on the screen, oldest first: a submenu comes after its parent.
inline std::vector<juce::Component*> openMenus()
{
    std::vector<juce::Component*> menus;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == "menu" && window->isVisible())
            menus.push_back (window);
    return menus;
}

// The texts of a menu's items as a screen reader reads them.
inline juce::StringArray menuTexts (juce::Component& menu)
{
    juce::StringArray texts;
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle().isNotEmpty())
            texts.add (handler->getTitle());
    return texts;
}

// Chooses an item of the newest open menu by its text, opening submenus on the way by theirs,
// as a keyboard or screen-reader user does; then lets the menu's answer arrive.
inline ::testing::AssertionResult chooseMenuItem (std::initializer_list<const char*> path)
{
    for (const char* text : path)
    {
        const auto menus = openMenus();
        if (menus.empty())
            return ::testing::AssertionFailure() << "no menu open to choose \"" << text << "\" from";
        juce::AccessibilityHandler* item = nullptr;
        for (auto* child : menus.back()->getChildren())
            if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                item = handler;
        if (item == nullptr)
            return ::testing::AssertionFailure() << "no \"" << text << "\" in " << menuTexts (*menus.back()).joinIntoString (", ");
        if (! item->getActions().invoke (juce::AccessibilityActionType::press))
            return ::testing::AssertionFailure() << "\"" << text << "\" cannot be chosen";
    }
    editortest::pumpMessages();
    return ::testing::AssertionSuccess();
}

// Closes every menu a test left open.
inline void closeMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    editortest::pumpMessages();
}

// Where a test may leave pictures: the build folder's shared one.
inline juce::File renderFolder()
{
    const juce::File folder (VANTREL_TEST_IMAGES);
    folder.createDirectory();
    return folder;
}

// The dB value a point of a gain curve stands for, from the graph's own axis.
inline float gainAt (const vantrel::EQGraphComponent& graph, float y)
{
    const auto plot = graph.getPlotArea();
    return (plot.getCentreY() - y) / (plot.getHeight() * 0.5f) * graph.rangeDb();
}

// The points of a path of straight lines, and how many sub-paths it closes.
inline std::vector<juce::Point<float>> pathPoints (const juce::Path& path, int* closes = nullptr)
{
    std::vector<juce::Point<float>> points;
    int closeCount = 0;
    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
        else if (it.elementType == juce::Path::Iterator::closePath)
            ++closeCount;
    }
    if (closes != nullptr)
        *closes = closeCount;
    return points;
}
} // namespace test
