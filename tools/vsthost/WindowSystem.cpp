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
// A display connection of our own: JUCE's is private to it, and the plug-in has a third.
struct DisplayConnection
{
    Display* display = XOpenDisplay (nullptr);
    ~DisplayConnection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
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

juce::Image grabNativeWindow (void* nativeWindow)
{
    DisplayConnection connection;
    if (connection.display == nullptr || nativeWindow == nullptr)
        return {};
    const auto window = static_cast<Window> (reinterpret_cast<juce::pointer_sized_uint> (nativeWindow));
    XSync (connection.display, False);

    XWindowAttributes attributes {};
    if (XGetWindowAttributes (connection.display, window, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
        return {};

    // Read the screen where the window is, so the plug-in's own window inside it is included.
    const auto root = DefaultRootWindow (connection.display);
    int x = 0, y = 0;
    Window child {};
    XTranslateCoordinates (connection.display, window, root, 0, 0, &x, &y, &child);
    const int screenWidth = DisplayWidth (connection.display, DefaultScreen (connection.display));
    const int screenHeight = DisplayHeight (connection.display, DefaultScreen (connection.display));
    const auto area = juce::Rectangle<int> (x, y, attributes.width, attributes.height)
                          .getIntersection ({ 0, 0, screenWidth, screenHeight });
    if (area.isEmpty())
        return {};

    XImage* pixels = XGetImage (connection.display, root, area.getX(), area.getY(),
                                static_cast<unsigned> (area.getWidth()), static_cast<unsigned> (area.getHeight()),
                                AllPlanes, ZPixmap);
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

bool clickNativeWindow (void* nativeWindow, juce::Point<int> position)
{
    DisplayConnection connection;
    XTest xtest;
    if (connection.display == nullptr || nativeWindow == nullptr || xtest.motion == nullptr || xtest.button == nullptr)
        return false;
    const auto window = static_cast<Window> (reinterpret_cast<juce::pointer_sized_uint> (nativeWindow));
    int x = 0, y = 0;
    Window child {};
    XTranslateCoordinates (connection.display, window, DefaultRootWindow (connection.display),
                           position.x, position.y, &x, &y, &child);
    xtest.motion (connection.display, DefaultScreen (connection.display), x, y, 0);
    XSync (connection.display, False);
    xtest.button (connection.display, 1, True, 0);
    XSync (connection.display, False);
    xtest.button (connection.display, 1, False, 0);
    XSync (connection.display, False);
    return true;
}

#else

void tolerateWindowSystemErrors() {}
juce::Image grabNativeWindow (void*) { return {}; }
bool clickNativeWindow (void*, juce::Point<int>) { return false; }

#endif

} // namespace vantrel::host
