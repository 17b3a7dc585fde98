#include "OnScreen.h"

#if JUCE_LINUX && __has_include(<xcb/xcb.h>) && __has_include(<xcb/xcbext.h>)
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <vector>
#define VANTREL_ASK_X_SERVER 1
#endif

namespace vantrel
{
namespace
{
// A later sibling of the component or of one of its parents that is visible, opaque and holds
// the component's whole area hides it; so does lying wholly outside a parent.
bool isHiddenInsideWindow (const juce::Component& component)
{
    if (! component.isVisible())
        return true;
    auto area = component.getLocalBounds();
    const juce::Component* child = &component;
    for (auto* parent = component.getParentComponent(); parent != nullptr; child = parent, parent = parent->getParentComponent())
    {
        if (! parent->isVisible())
            return true;
        area = parent->getLocalArea (child, area).getIntersection (parent->getLocalBounds());
        if (area.isEmpty())
            return true;
        for (int i = parent->getIndexOfChildComponent (child) + 1; i < parent->getNumChildComponents(); ++i)
        {
            const auto* sibling = parent->getChildComponent (i);
            if (sibling->isVisible() && sibling->isOpaque() && ! sibling->isTransformed()
                && sibling->getBoundsInParent().contains (area))
                return true;
        }
    }
    return false;
}

#if VANTREL_ASK_X_SERVER
// A connection of its own to the X server, so that an error reply (a window gone meanwhile) comes
// back as a value instead of reaching the host's error handler. libxcb is opened at run time, as
// the framework opens libX11, so the plug-in needs nothing more installed than the framework does.
class MapStateQueries
{
public:
    MapStateQueries()
    {
        if (! library.open ("libxcb.so.1"))
            return;
        connect = reinterpret_cast<decltype (connect)> (library.getFunction ("xcb_connect"));
        hasError = reinterpret_cast<decltype (hasError)> (library.getFunction ("xcb_connection_has_error"));
        disconnect = reinterpret_cast<decltype (disconnect)> (library.getFunction ("xcb_disconnect"));
        getAttributes = reinterpret_cast<decltype (getAttributes)> (library.getFunction ("xcb_get_window_attributes"));
        flush = reinterpret_cast<decltype (flush)> (library.getFunction ("xcb_flush"));
        pollForReply = reinterpret_cast<decltype (pollForReply)> (library.getFunction ("xcb_poll_for_reply"));
        discardReply = reinterpret_cast<decltype (discardReply)> (library.getFunction ("xcb_discard_reply"));
        if (discardReply == nullptr || connect == nullptr || hasError == nullptr || disconnect == nullptr || getAttributes == nullptr || flush == nullptr
            || pollForReply == nullptr)
            return;
        connection = connect (nullptr, nullptr);
        if (connection != nullptr && hasError (connection) != 0)
        {
            disconnect (connection);
            connection = nullptr;
        }
    }

    ~MapStateQueries()
    {
        if (connection != nullptr)
            disconnect (connection);
    }

    // The answer to the question asked on the last call for this peer (true until one came), and
    // a new question sent for the next call.
    bool isViewable (juce::ComponentPeer& peer)
    {
        if (connection == nullptr || hasError (connection) != 0)
            return true;

        forgetClosedWindows();
        auto* window = findOrAdd (peer);
        if (window->pending)
        {
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (pollForReply (connection, window->sequence, &reply, &error) == 0)
                return window->viewable;  // the server has not answered yet: ask nothing more
            window->pending = false;
            if (reply != nullptr)
                window->viewable = static_cast<xcb_get_window_attributes_reply_t*> (reply)->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free (reply);
            std::free (error);  // a window gone meanwhile: its peer goes too
        }

        const auto id = static_cast<xcb_window_t> (reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle()));
        window->sequence = getAttributes (connection, id).sequence;
        window->pending = true;
        flush (connection);
        return window->viewable;
    }

private:
    struct Window
    {
        const juce::ComponentPeer* peer = nullptr;
        unsigned int sequence = 0;
        bool pending = false;
        bool viewable = true;
    };

    juce::DynamicLibrary library;
    xcb_connection_t* (*connect) (const char*, int*) = nullptr;
    int (*hasError) (xcb_connection_t*) = nullptr;
    void (*disconnect) (xcb_connection_t*) = nullptr;
    xcb_get_window_attributes_cookie_t (*getAttributes) (xcb_connection_t*, xcb_window_t) = nullptr;
    int (*flush) (xcb_connection_t*) = nullptr;
    int (*pollForReply) (xcb_connection_t*, unsigned int, void**, xcb_generic_error_t**) = nullptr;
    void (*discardReply) (xcb_connection_t*, unsigned int) = nullptr;
    xcb_connection_t* connection = nullptr;
    std::vector<Window> windows;

    // A peer's address may be reused by a new window: its entry goes with the old one.
    void forgetClosedWindows()
    {
        for (auto it = windows.begin(); it != windows.end();)
        {
            if (juce::ComponentPeer::isValidPeer (it->peer))
                ++it;
            else
            {
                if (it->pending)
                    discardReply (connection, it->sequence);  // else the library keeps it for good
                it = windows.erase (it);
            }
        }
    }


    Window* findOrAdd (const juce::ComponentPeer& peer)
    {
        for (auto& window : windows)
            if (window.peer == &peer)
                return &window;
        windows.push_back ({ &peer });
        return &windows.back();
    }

    JUCE_DECLARE_NON_COPYABLE (MapStateQueries)
};
#endif
} // namespace

bool isOnScreen (const juce::Component& component)
{
#if VANTREL_ASK_X_SERVER
    // The framework's own showing test asks the server about a window-manager flag on every call,
    // and that flag is never set on an embedded window; the map state covers minimising too.
    if (isHiddenInsideWindow (component))
        return false;
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;
    static MapStateQueries queries;
    return queries.isViewable (*peer);
#else
    return component.isShowing() && ! isHiddenInsideWindow (component);
#endif
}

} // namespace vantrel
