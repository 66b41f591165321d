#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include "../TestWatchdog.h"
#include "../TemporaryHome.h"
#include <X11/Xlib.h>

namespace
{
    // Under Xvfb no window manager has made the window manager's atoms. JUCE 7.0.5 then
    // reads and writes window properties of atom 0 when a window goes on the desktop, which
    // Xlib treats as fatal once a second JUCE (the bundle's) has taken over the error
    // handler. Made here as a desktop's window manager makes them.
    void makeWindowManagerAtoms()
    {
        if (auto* display = XOpenDisplay (nullptr))
        {
            for (auto* name : { "WM_STATE", "WM_CHANGE_STATE", "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW",
                                "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_FRAME_EXTENTS",
                                "_NET_WORKAREA", "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS", "_WIN_HINTS",
                                "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE" })
                XInternAtom (display, name, False);

            // Left open: an X server with no client left resets and forgets its atoms.
        }
    }
}

// The bundle under test and every program the host tests start keep their
// files in a temporary home folder, so that host tests never touch the user's
// ports, banks or settings.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append (new TestWatchdog (300));

    const TemporaryHome home;
    makeWindowManagerAtoms();
    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    return result;
}
