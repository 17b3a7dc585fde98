// What a host does for the plug-in's windows on an X display, done for the test process:
// - a bare virtual display has no window manager, so the atoms one would create (WM_PROTOCOLS
//   and friends) do not exist and the framework's first window fails on them;
// - a plug-in leaves X error handling to its host, and Xlib's default handler exits the process;
//   tests running in parallel share the display, so a window of another test that vanishes
//   between two requests (the focus check asks about the focused window) must not end this one.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <dlfcn.h>

namespace
{
int ignoreXError (void*, void*)
{
    return 0;
}

class VirtualDisplay : public testing::Environment
{
public:
    void SetUp() override
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return;
        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
        auto* open = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto* intern = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        auto* setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler"));
        if (setErrorHandler != nullptr)
            setErrorHandler (ignoreXError);
        if (open == nullptr || intern == nullptr || (display = open (nullptr)) == nullptr)
            return;
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                  "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            intern (display, name, 0);
        // The connection stays open: the server forgets its atoms when its last client leaves.
    }

private:
    void* display = nullptr;
};

// Registered before main registers the framework's environment, so it is set up first.
[[maybe_unused]] testing::Environment* const virtualDisplay = testing::AddGlobalTestEnvironment (new VirtualDisplay);
} // namespace
#endif
