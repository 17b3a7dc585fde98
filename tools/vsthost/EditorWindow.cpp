/*
 * Shows a plug-in's editor in a desktop window of the test host and drives it from outside. It
 * grabs the window's pixels, sends clicks, drags, wheel turns and keys through the native window
 * system, and maps or unmaps the window. Each input or grab works on the native handle of the
 * HostWindow's peer, and most then run the JUCE message loop for a while so the editor can react
 * before the caller looks again. When the plug-in has no editor, window stays null, and the
 * methods that check it return an empty result or false. The destructor drains queued messages
 * before it deletes the window and then the editor.
 */
#include "EditorWindow.h"

#include "WindowSystem.h"

#if JUCE_LINUX || JUCE_BSD
namespace juce::detail
{
// JUCE's own step of its message loop (juce_events): one pending event or message, or false.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail
#endif

namespace vantrel::host
{

namespace
{

// The desktop window around the editor; it follows the editor's size.
class HostWindow final : public juce::Component, private juce::ComponentListener
{
public:
    // Puts the editor at the origin and takes on its size. The listener added here keeps the
    // window's size in step with later editor resizes.
    explicit HostWindow (juce::Component& contentIn) : content (contentIn)
    {
        setOpaque (true);
        addAndMakeVisible (content);
        content.setTopLeftPosition (0, 0);
        setSize (content.getWidth(), content.getHeight());
        content.addComponentListener (this);
    }

    // The editor is held by reference, not owned here. So the listener and the child link are
    // undone before this component goes, while the editor still exists.
    ~HostWindow() override
    {
        content.removeComponentListener (this);
        removeChildComponent (&content);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    juce::Component& content;

    // Moves are ignored; only a change of size is copied to the window.
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized)
            setSize (content.getWidth(), content.getHeight());
    }
};
} // namespace

EditorWindow::EditorWindow (juce::AudioPluginInstance& plugin, int settleMs)
{
    tolerateWindowSystemErrors();
    // createEditorIfNeeded can return null. In that case window stays null, and every later call
    // that checks it returns early.
    editor.reset (plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return;

    window = std::make_unique<HostWindow> (*editor);
    window->setTopLeftPosition (0, 0);
    keepAllWindowContents();
    window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    if (auto* peer = window->getPeer())
        keepNativeWindowContents (peer->getNativeHandle());
    // Showing the window attaches the plug-in's view to it.
    window->setVisible (true);
    // With settleMs at zero or below, the window is shown but no messages have run yet when the
    // constructor returns.
    if (settleMs > 0)
        pump (settleMs);
}

EditorWindow::~EditorWindow()
{
    // JUCE's window embedding answers a plug-in window's move with an asynchronous call that holds
    // a raw pointer to itself, so nothing may still be queued when the editor goes.
    pump (20);
    // After the pump, every message still on the system queue is handled. The window is then
    // destroyed before the editor, because HostWindow still refers to the editor while it unhooks
    // itself.
    dispatchPending();
    window.reset();
    editor.reset();
    pump (20);
}

juce::Rectangle<int> EditorWindow::getBounds() const
{
    // Without an editor the bounds are empty.
    return editor != nullptr ? editor->getLocalBounds() : juce::Rectangle<int>();
}

juce::Rectangle<int> EditorWindow::resize (int width, int height)
{
    if (editor != nullptr)
        editor->setSize (width, height);
    // The pump gives the editor time to take the new size, and the result is read back from the
    // editor afterwards, not from the request.
    pump (100);
    return getBounds();
}

juce::Image EditorWindow::capture (int settleMs)
{
    if (window == nullptr || window->getPeer() == nullptr)
        return {};
    auto* native = window->getPeer()->getNativeHandle();

    pump (settleMs);
    // Grabs again until two grabs in a row match in size and in every pixel, so an editor still
    // repainting is not caught halfway. There are at most 51 grabs, each after a pump: with
    // settleMs 50 that is about 2.55 s before the last grab is returned as it stands.
    auto previous = grabNativeWindow (native);
    for (int attempt = 0; attempt < 50 && previous.isValid(); ++attempt)
    {
        pump (settleMs);
        auto next = grabNativeWindow (native);
        // A failed grab after a good one returns an empty image, not the older grab.
        if (! next.isValid())
            return {};
        bool same = next.getBounds() == previous.getBounds();
        for (int y = 0; same && y < next.getHeight(); ++y)
            for (int x = 0; same && x < next.getWidth(); ++x)
                same = next.getPixelAt (x, y) == previous.getPixelAt (x, y);
        if (same)
            return next;
        previous = next;
    }
    // Reached when the first grab failed, giving an invalid image, or when fifty retries never
    // produced two matching grabs.
    return previous;
}

juce::Colour EditorWindow::pixelAt (juce::Point<int> position)
{
    if (window == nullptr || window->getPeer() == nullptr)
        return {};
    // Grabs only a one-by-one region at the point and runs no pump first, so it reads whatever is
    // on screen right now.
    const auto pixel = grabNativeWindow (window->getPeer()->getNativeHandle(), { position.x, position.y, 1, 1 });
    return pixel.isValid() ? pixel.getPixelAt (0, 0) : juce::Colour();
}

bool EditorWindow::click (juce::Point<int> position)
{
    if (window == nullptr || window->getPeer() == nullptr)
        return false;
    const bool sent = clickNativeWindow (window->getPeer()->getNativeHandle(), position);
    pump (100);
    return sent;
}

bool EditorWindow::press (juce::Point<int> position)
{
    // press, dragTo and release all go through point. It sends a pointer event at the position
    // with the left button pressed, held or released, then pumps for 50 ms.
    return point (position, LeftButton::press);
}

bool EditorWindow::dragTo (juce::Point<int> position)
{
    return point (position, LeftButton::keep);
}

bool EditorWindow::release (juce::Point<int> position)
{
    return point (position, LeftButton::release);
}

bool EditorWindow::point (juce::Point<int> position, LeftButton button)
{
    if (window == nullptr || window->getPeer() == nullptr)
        return false;
    const bool sent = pointNativeWindow (window->getPeer()->getNativeHandle(), position, button);
    pump (50);
    return sent;
}

bool EditorWindow::click (juce::Point<int> position, int button, Modifiers modifiers)
{
    if (window == nullptr || window->getPeer() == nullptr)
        return false;
    const bool sent = clickNativeWindowWith (window->getPeer()->getNativeHandle(), position, button, modifiers);
    pump (100);
    return sent;
}

bool EditorWindow::wheel (juce::Point<int> position, int notches, Modifiers modifiers)
{
    if (window == nullptr || window->getPeer() == nullptr)
        return false;
    const bool sent = turnWheelOverNativeWindow (window->getPeer()->getNativeHandle(), position, notches, modifiers);
    pump (100);
    return sent;
}

bool EditorWindow::key (const juce::String& keyName, Modifiers modifiers)
{
    // Only the window is checked, because typeKey takes no native handle.
    if (window == nullptr)
        return false;
    const bool sent = typeKey (keyName, modifiers);
    pump (100);
    return sent;
}

bool EditorWindow::setMapped (bool mapped)
{
    if (window == nullptr || window->getPeer() == nullptr)
        return false;
    const bool sent = setNativeWindowMapped (window->getPeer()->getNativeHandle(), mapped);
    pump (50);
    return sent;
}

bool EditorWindow::isMapped() const
{
    return window != nullptr && window->getPeer() != nullptr && isNativeWindowMapped (window->getPeer()->getNativeHandle());
}

std::vector<EditorWindow::Popup> EditorWindow::popups (int settleMs)
{
    std::vector<Popup> found;
    if (window == nullptr || window->getPeer() == nullptr)
        return found;
    pump (settleMs);
    // Each other window of this process is grabbed together with its bounds on the screen.
    for (const auto& other : otherWindowsOfThisProcess (window->getPeer()->getNativeHandle()))
        found.push_back ({ other.screenBounds, grabNativeWindow (other.nativeWindow) });
    return found;
}

bool EditorWindow::clickOnScreen (juce::Point<int> position)
{
    // Works in screen coordinates and needs no window, unlike click.
    const bool sent = clickScreen (position);
    pump (100);
    return sent;
}

juce::Point<int> EditorWindow::toScreen (juce::Point<int> position) const
{
    // Without a window the point is returned unchanged.
    return window != nullptr ? window->localPointToGlobal (position) : position;
}

void EditorWindow::pump (int milliseconds)
{
    // Runs JUCE's message loop for the given number of milliseconds, blocking the calling thread
    // until then.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void EditorWindow::dispatchPending()
{
   #if JUCE_LINUX || JUCE_BSD
    // Handles one pending message at a time until none are left, up to 10000 of them, so the loop
    // ends even if messages keep arriving. On other platforms the method does nothing.
    for (int i = 0; i < 10000 && juce::detail::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
   #endif
}

} // namespace vantrel::host
