#pragma once

// A test display (Xvfb) has no window manager, so the atoms a window manager
// would have made do not exist yet, and JUCE, which only looks them up, then
// gives a new window a property named by atom 0 (an X error that ends the
// program). Making them before JUCE opens its connection lets windows open
// under Xvfb as on a desktop. The connection stays open, so that the server
// keeps the atoms.

#include <dlfcn.h>
#include <cstdlib>

namespace EditorTest
{
    inline void makeWindowManagerAtoms()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;

        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);

        if (x11 == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        void* display = openDisplay != nullptr ? openDisplay (nullptr) : nullptr;

        if (display == nullptr || internAtom == nullptr)
            return;

        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                  "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO" })
            internAtom (display, name, 0);

        using Sync = int (*) (void*, int);
        if (auto sync = reinterpret_cast<Sync> (dlsym (x11, "XSync")))
            sync (display, 0);
    }
}
