/*
 * On Linux and BSD this talks to the X server over a display connection of its own. It reads back
 * window pixels, fakes pointer, wheel and key input, maps and unmaps windows, and lists this
 * process's visible top-level windows. The XTest and Composite libraries are opened at run time
 * with dlopen, so if either is missing, or there is no display, the functions return false, null
 * or empty instead of failing to link. Input functions first move the pointer, which raises the
 * target window. They then press and release buttons or keys, each step followed by XSync so the
 * server has the events before the caller pumps its message loop. On other platforms every
 * function is an empty stub.
 */
#include "WindowSystem.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <X11/Xatom.h>
 #include <X11/keysym.h>
 #include <X11/Xutil.h>
 #include <dlfcn.h>
 #include <unistd.h>
#endif

namespace vantrel::host
{

#if JUCE_LINUX || JUCE_BSD

namespace
{
// A display connection of our own (JUCE's is private to it, and the plug-in has a third). It
// stays open: the server keeps a window's off-screen contents only while the client that asked
// for them is connected.
Display* display()
{
    // Opened once, on first use; it is null when no X display is reachable, and every public entry
    // point checks for that.
    static Display* const connection = XOpenDisplay (nullptr);
    return connection;
}

Window asWindow (void* nativeWindow)
{
    // An X window is an integer id; the native handle is a pointer-sized value carrying that id,
    // and this turns it back.
    return static_cast<Window> (reinterpret_cast<juce::pointer_sized_uint> (nativeWindow));
}

// The Composite extension keeps each redirected window's contents, children included, in storage
// of its own, so windows of other test processes on the same screen cannot cover it.
struct Composite
{
    using RedirectFn = void (*) (Display*, Window, int);
    // Automatic redirection: the server keeps showing the window on screen while also keeping its
    // contents in off-screen storage.
    static constexpr int redirectAutomatic = 0;

    // The library is never closed, so the function pointers stay valid for the life of the
    // process. Each pointer is null when the library or symbol is missing.
    void* library = dlopen ("libXcomposite.so.1", RTLD_NOW | RTLD_LOCAL);
    RedirectFn redirect = library != nullptr ? reinterpret_cast<RedirectFn> (dlsym (library, "XCompositeRedirectWindow")) : nullptr;
    RedirectFn redirectChildren = library != nullptr ? reinterpret_cast<RedirectFn> (dlsym (library, "XCompositeRedirectSubwindows")) : nullptr;
};

Composite& composite()
{
    // A function-local static, so the library is opened on first use only.
    static Composite instance;
    return instance;
}

// Counts a colour mask's zero bits below its lowest set bit. For example, mask 0xff00 gives 8, and
// a zero mask gives 0.
int lowestBit (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The XTest extension fakes real device input; it is loaded where it is, like JUCE loads X11.
struct XTest
{
    using MotionFn = int (*) (Display*, int, int, int, unsigned long);
    using ButtonFn = int (*) (Display*, unsigned int, int, unsigned long);

    void* library = dlopen ("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    MotionFn motion = library != nullptr ? reinterpret_cast<MotionFn> (dlsym (library, "XTestFakeMotionEvent")) : nullptr;
    ButtonFn button = library != nullptr ? reinterpret_cast<ButtonFn> (dlsym (library, "XTestFakeButtonEvent")) : nullptr;
    ButtonFn key = library != nullptr ? reinterpret_cast<ButtonFn> (dlsym (library, "XTestFakeKeyEvent")) : nullptr;

    // All three entry points must be present; pointer moves, button presses and key presses each
    // rely on one of them.
    bool usable() const { return motion != nullptr && button != nullptr && key != nullptr; }

    // Runs when statics are destroyed at process exit.
    ~XTest()
    {
        if (library != nullptr)
            dlclose (library);
    }
};
// Returning 0 drops the error. Xlib's default handler would end the process, for example on a
// BadWindow from a pop-up that closes between listing windows and reading their attributes.
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

XTest& xtest()
{
    static XTest instance;
    return instance;
}

// Moves the pointer to a point of the window, raised above the others.
bool movePointerTo (Window window, juce::Point<int> position)
{
    auto* d = display();
    if (d == nullptr || ! xtest().usable())
        return false;
    // Raising puts this window on top at the target point, so the faked events reach it rather
    // than a window covering it.
    XRaiseWindow (d, window);
    int x = 0, y = 0;
    Window child {};
    // XTest moves the pointer in screen (root) coordinates, so the window-relative point is
    // translated first.
    XTranslateCoordinates (d, window, DefaultRootWindow (d), position.x, position.y, &x, &y, &child);
    xtest().motion (d, DefaultScreen (d), x, y, 0);
    // Flushes and waits until the server has handled the motion, so the button events that follow
    // land at the new position.
    XSync (d, False);
    return true;
}

void fakeKey (KeySym symbol, bool down)
{
    auto* d = display();
    // A keysym with no key on the current keyboard map gives code 0; nothing is pressed then, but
    // the sync still runs.
    if (const auto code = XKeysymToKeycode (d, symbol); code != 0)
        xtest().key (d, code, down ? True : False, 0);
    XSync (d, False);
}

// Holds the modifier keys for the life of the object.
class HeldModifiers
{
public:
    // Modifiers go down when the object is made and come up when it leaves scope, so they stay
    // held over the clicks or keys sent in between.
    explicit HeldModifiers (Modifiers m) : held (m) { hold (true); }
    ~HeldModifiers() { hold (false); }

private:
    // Control, Alt and Shift are pressed and released in that same order; each is skipped when not
    // asked for.
    void hold (bool down) const
    {
        if (held.ctrl)
            fakeKey (XK_Control_L, down);
        if (held.alt)
            fakeKey (XK_Alt_L, down);
        if (held.shift)
            fakeKey (XK_Shift_L, down);
    }

    Modifiers held;
};

void fakeButton (unsigned int button, bool down)
{
    // No display or XTest check here: callers reach this only after movePointerTo or their own
    // usable() check has passed.
    xtest().button (display(), button, down ? True : False, 0);
    XSync (display(), False);
}

long processIdOf (Window window)
{
    auto* d = display();
    // With only_if_exists set, the atom is None when no client has ever defined _NET_WM_PID, and
    // no window can then be matched to a process.
    const auto pidAtom = XInternAtom (d, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type {};
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // One 32-bit CARDINAL is read; Xlib hands format-32 data back as an array of long, hence the
    // unsigned long read. Windows without the property give -1.
    if (XGetWindowProperty (d, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success
        && data != nullptr && count == 1 && format == 32)
        pid = static_cast<long> (*reinterpret_cast<unsigned long*> (data));
    if (data != nullptr)
        XFree (data);
    return pid;
}
} // namespace

void tolerateWindowSystemErrors()
{
    // Installs ignoreError for every display connection in the process, including JUCE's and the
    // plug-in's.
    XSetErrorHandler (ignoreError);
}

void keepNativeWindowContents (void* nativeWindow)
{
    if (display() != nullptr && nativeWindow != nullptr && composite().redirect != nullptr)
    {
        composite().redirect (display(), asWindow (nativeWindow), Composite::redirectAutomatic);
        // Syncing makes sure the redirect is in effect before anything is drawn or grabbed.
        XSync (display(), False);
    }
}

void keepAllWindowContents()
{
    if (display() != nullptr && composite().redirectChildren != nullptr)
    {
        // Redirects every child of the root window, so pop-up windows the plug-in opens as
        // top-level windows keep their contents too.
        composite().redirectChildren (display(), DefaultRootWindow (display()), Composite::redirectAutomatic);
        XSync (display(), False);
    }
}

juce::Image grabNativeWindow (void* nativeWindow, juce::Rectangle<int> wanted)
{
    if (display() == nullptr || nativeWindow == nullptr)
        return {};
    const auto window = asWindow (nativeWindow);
    // Sends any drawing requests still waiting so the read-back shows them.
    XSync (display(), False);

    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display(), window, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
        return {};
    auto area = juce::Rectangle<int> (attributes.width, attributes.height);
    // `wanted` is in window coordinates and an empty one means the whole window. For example, a
    // 400x300 window with wanted (350, 250, 100, 100) reads only the 50x50 area at (350, 250).
    if (! wanted.isEmpty())
        area = area.getIntersection (wanted);
    if (area.isEmpty())
        return {};

    // A redirected window reads back from its own storage, the plug-in's window inside it included.
    XImage* pixels = XGetImage (display(), window, area.getX(), area.getY(), static_cast<unsigned> (area.getWidth()),
                                static_cast<unsigned> (area.getHeight()), AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};

    // RGB without alpha; the pixels are converted one at a time through XGetPixel, so any visual's
    // layout is handled through its masks.
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    {
        const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
        const int rs = lowestBit (pixels->red_mask), gs = lowestBit (pixels->green_mask), bs = lowestBit (pixels->blue_mask);
        const auto channel = [] (unsigned long pixel, unsigned long mask, int shift)
        {
            const auto range = mask >> shift;
            // Scales a masked field to 0..255. For example, a 5-bit red in mask 0xf800 has shift
            // 11 and range 31, so a field of 31 gives 255 and a field of 16 gives 16*255/31 = 131.
            return static_cast<juce::uint8> (range == 0 ? 0 : ((pixel & mask) >> shift) * 255u / range);
        };
        for (int row = 0; row < area.getHeight(); ++row)
            for (int column = 0; column < area.getWidth(); ++column)
            {
                const auto pixel = XGetPixel (pixels, column, row);
                out.setPixelColour (column, row, juce::Colour (channel (pixel, pixels->red_mask, rs),
                                                               channel (pixel, pixels->green_mask, gs),
                                                               channel (pixel, pixels->blue_mask, bs)));
            }
    }
    XDestroyImage (pixels);
    return image;
}

bool pointNativeWindow (void* nativeWindow, juce::Point<int> position, LeftButton button)
{
    if (nativeWindow == nullptr || ! movePointerTo (asWindow (nativeWindow), position))
        return false;
    // `keep` only moves the pointer, which with the button still down makes a drag step; press and
    // release act on button 1.
    if (button != LeftButton::keep)
        fakeButton (1, button == LeftButton::press);
    return true;
}

bool clickNativeWindowWith (void* nativeWindow, juce::Point<int> position, int button, Modifiers modifiers)
{
    // Only buttons 1 to 3 are accepted; the wheel's buttons go through turnWheelOverNativeWindow.
    if (nativeWindow == nullptr || button < 1 || button > 3 || ! movePointerTo (asWindow (nativeWindow), position))
        return false;
    const HeldModifiers held (modifiers);
    fakeButton (static_cast<unsigned int> (button), true);
    fakeButton (static_cast<unsigned int> (button), false);
    return true;
}

bool turnWheelOverNativeWindow (void* nativeWindow, juce::Point<int> position, int notches, Modifiers modifiers)
{
    if (nativeWindow == nullptr || ! movePointerTo (asWindow (nativeWindow), position))
        return false;
    const HeldModifiers held (modifiers);
    // X reports each wheel notch as a click of button 4 (up) or 5 (down).
    const auto button = notches > 0 ? 4u : 5u;
    // Zero notches sends no button events, so the call only moves the pointer and still returns
    // true.
    for (int i = 0; i < std::abs (notches); ++i)
    {
        fakeButton (button, true);
        fakeButton (button, false);
    }
    return true;
}

bool typeKey (const juce::String& keyName, Modifiers modifiers)
{
    if (display() == nullptr || ! xtest().usable())
        return false;
    // The key is named as an X keysym name, such as "Escape", "Left" or "f". A name that is
    // unknown or has no key on this keyboard gives false before any modifier is pressed.
    const auto symbol = XStringToKeysym (keyName.toRawUTF8());
    if (symbol == NoSymbol || XKeysymToKeycode (display(), symbol) == 0)
        return false;
    const HeldModifiers held (modifiers);
    fakeKey (symbol, true);
    fakeKey (symbol, false);
    return true;
}

bool clickScreen (juce::Point<int> position)
{
    auto* d = display();
    if (d == nullptr || ! xtest().usable())
        return false;
    // The point is already in screen coordinates and no window is raised, so whichever window is
    // topmost there gets the click.
    xtest().motion (d, DefaultScreen (d), position.x, position.y, 0);
    XSync (d, False);
    fakeButton (1, true);
    fakeButton (1, false);
    return true;
}

bool setNativeWindowMapped (void* nativeWindow, bool mapped)
{
    if (display() == nullptr || nativeWindow == nullptr)
        return false;
    if (mapped)
        XMapWindow (display(), asWindow (nativeWindow));
    else
        XUnmapWindow (display(), asWindow (nativeWindow));
    XSync (display(), False);
    return true;
}

bool isNativeWindowMapped (void* nativeWindow)
{
    XWindowAttributes attributes {};
    // IsViewable needs the window and all its ancestors mapped, so a window inside an unmapped
    // parent counts as not mapped.
    return display() != nullptr && nativeWindow != nullptr
        && XGetWindowAttributes (display(), asWindow (nativeWindow), &attributes) != 0
        && attributes.map_state == IsViewable;
}

std::vector<ScreenWindow> otherWindowsOfThisProcess (void* except)
{
    std::vector<ScreenWindow> found;
    auto* d = display();
    if (d == nullptr)
        return found;
    // Syncing first lets windows created just before this call show up in the tree.
    XSync (d, False);
    Window root {}, parent {};
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return found;
    // Only viewable windows whose _NET_WM_PID equals this process's id are kept; windows that do
    // not set the property are skipped.
    const long self = static_cast<long> (getpid());
    // The server lists the root's children from the bottom of the stack to the top.
    for (unsigned int i = 0; i < count; ++i)
    {
        const auto window = children[i];
        XWindowAttributes attributes {};
        if (except != nullptr && window == asWindow (except))
            continue;
        if (XGetWindowAttributes (d, window, &attributes) == 0 || attributes.map_state != IsViewable
            || processIdOf (window) != self)
            continue;
        int x = 0, y = 0;
        Window child {};
        // Gives the window's origin in root coordinates, the screen position reported in
        // ScreenWindow.
        XTranslateCoordinates (d, window, root, 0, 0, &x, &y, &child);
        // Packs the window id back into a pointer-sized handle, the reverse of asWindow.
        found.push_back ({ reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (window)),
                           { x, y, attributes.width, attributes.height } });
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

bool clickNativeWindow (void* nativeWindow, juce::Point<int> position)
{
    // A press then a release at the same point; if the press step fails, no release is sent and
    // the result is false.
    return pointNativeWindow (nativeWindow, position, LeftButton::press)
        && pointNativeWindow (nativeWindow, position, LeftButton::release);
}

#else

// Without X11 there is no window system to drive: actions report false and read-backs give an
// empty image or list.
void tolerateWindowSystemErrors() {}
void keepNativeWindowContents (void*) {}
juce::Image grabNativeWindow (void*, juce::Rectangle<int>) { return {}; }
bool clickNativeWindow (void*, juce::Point<int>) { return false; }
bool pointNativeWindow (void*, juce::Point<int>, LeftButton) { return false; }
bool clickNativeWindowWith (void*, juce::Point<int>, int, Modifiers) { return false; }
bool turnWheelOverNativeWindow (void*, juce::Point<int>, int, Modifiers) { return false; }
bool typeKey (const juce::String&, Modifiers) { return false; }
bool clickScreen (juce::Point<int>) { return false; }
bool setNativeWindowMapped (void*, bool) { return false; }
bool isNativeWindowMapped (void*) { return false; }
void keepAllWindowContents() {}
std::vector<ScreenWindow> otherWindowsOfThisProcess (void*) { return {}; }

#endif

} // namespace vantrel::host
