#include "WindowSystem.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
 #include <dlfcn.h>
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
    static Display* const connection = XOpenDisplay (nullptr);
    return connection;
}

Window asWindow (void* nativeWindow)
{
    return static_cast<Window> (reinterpret_cast<juce::pointer_sized_uint> (nativeWindow));
}

// The Composite extension keeps each redirected window's contents, children included, in storage
// of its own, so windows of other test processes on the same screen cannot cover it.
struct Composite
{
    using RedirectFn = void (*) (Display*, Window, int);
    static constexpr int redirectAutomatic = 0;

    void* library = dlopen ("libXcomposite.so.1", RTLD_NOW | RTLD_LOCAL);
    RedirectFn redirect = library != nullptr ? reinterpret_cast<RedirectFn> (dlsym (library, "XCompositeRedirectWindow")) : nullptr;
};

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

    ~XTest()
    {
        if (library != nullptr)
            dlclose (library);
    }
};
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void tolerateWindowSystemErrors()
{
    XSetErrorHandler (ignoreError);
}

void keepNativeWindowContents (void* nativeWindow)
{
    static Composite composite;
    if (display() != nullptr && nativeWindow != nullptr && composite.redirect != nullptr)
    {
        composite.redirect (display(), asWindow (nativeWindow), Composite::redirectAutomatic);
        XSync (display(), False);
    }
}

juce::Image grabNativeWindow (void* nativeWindow, juce::Rectangle<int> wanted)
{
    if (display() == nullptr || nativeWindow == nullptr)
        return {};
    const auto window = asWindow (nativeWindow);
    XSync (display(), False);

    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display(), window, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
        return {};
    auto area = juce::Rectangle<int> (attributes.width, attributes.height);
    if (! wanted.isEmpty())
        area = area.getIntersection (wanted);
    if (area.isEmpty())
        return {};

    // A redirected window reads back from its own storage, the plug-in's window inside it included.
    XImage* pixels = XGetImage (display(), window, area.getX(), area.getY(), static_cast<unsigned> (area.getWidth()),
                                static_cast<unsigned> (area.getHeight()), AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    {
        const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
        const int rs = lowestBit (pixels->red_mask), gs = lowestBit (pixels->green_mask), bs = lowestBit (pixels->blue_mask);
        const auto channel = [] (unsigned long pixel, unsigned long mask, int shift)
        {
            const auto range = mask >> shift;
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
    static XTest xtest;
    auto* d = display();
    if (d == nullptr || nativeWindow == nullptr || xtest.motion == nullptr || xtest.button == nullptr)
        return false;
    const auto window = asWindow (nativeWindow);
    XRaiseWindow (d, window);
    int x = 0, y = 0;
    Window child {};
    XTranslateCoordinates (d, window, DefaultRootWindow (d), position.x, position.y, &x, &y, &child);
    xtest.motion (d, DefaultScreen (d), x, y, 0);
    XSync (d, False);
    if (button != LeftButton::keep)
    {
        xtest.button (d, 1, button == LeftButton::press ? True : False, 0);
        XSync (d, False);
    }
    return true;
}

bool clickNativeWindow (void* nativeWindow, juce::Point<int> position)
{
    return pointNativeWindow (nativeWindow, position, LeftButton::press)
        && pointNativeWindow (nativeWindow, position, LeftButton::release);
}

#else

void tolerateWindowSystemErrors() {}
void keepNativeWindowContents (void*) {}
juce::Image grabNativeWindow (void*, juce::Rectangle<int>) { return {}; }
bool clickNativeWindow (void*, juce::Point<int>) { return false; }
bool pointNativeWindow (void*, juce::Point<int>, LeftButton) { return false; }

#endif

} // namespace vantrel::host
