// A bare virtual X display has no window manager, so the atoms a window manager would create
// (WM_PROTOCOLS and friends) do not exist, and the framework's first window fails on them. This
// creates them before the framework opens its own connection.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <dlfcn.h>

namespace
{
class WindowManagerAtoms : public testing::Environment
{
public:
    void SetUp() override
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return;
        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto* open = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto* intern = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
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
[[maybe_unused]] testing::Environment* const windowManagerAtoms = testing::AddGlobalTestEnvironment (new WindowManagerAtoms);
} // namespace
#endif
