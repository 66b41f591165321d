#pragma once

#if defined (__linux__)
 #include <X11/Xlib.h>
#endif

namespace DesktopAtoms
{
    /** A test desktop (Xvfb) has no window manager, so the atoms a window manager makes
        do not exist, and JUCE's X11 windows write some of them without checking
        (WM_PROTOCOLS when a window goes on the desktop): X then ends the program with
        BadAtom. Interning them before JUCE reads them gives the test desktop what a
        window manager would have made. The connection stays open until the program ends:
        an X server that loses its last client resets and forgets its atoms. Does nothing
        without a display. */
    inline void internWindowManagerAtoms()
    {
       #if defined (__linux__)
        struct Connection
        {
            Display* display = XOpenDisplay (nullptr);
            ~Connection() { if (display != nullptr) XCloseDisplay (display); }
        };

        static const Connection connection;

        if (auto* display = connection.display)
        {
            for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS" })
                XInternAtom (display, name, False);

            XSync (display, False);
        }
       #endif
    }
}
