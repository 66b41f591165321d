#pragma once

// Drives a component on the desktop (under Xvfb) the way a person does: mouse
// and keys go in through the window's peer, which finds the component under
// the pointer and the one with the keyboard focus by itself.

#include <juce_gui_basics/juce_gui_basics.h>

namespace EditorTest
{
    struct WindowDriver
    {
        explicit WindowDriver (juce::Component& w) : window (w)
        {
            window.addToDesktop (0);
            window.setVisible (true);
        }

        ~WindowDriver()
        {
            if (window.isOnDesktop())
                window.removeFromDesktop();
        }

        /** Moves the pointer to a point of a component inside the window, with the button up or down. */
        void mouse (juce::Component& c, juce::Point<int> at, bool buttonDown)
        {
            auto* peer = window.getPeer();
            jassert (peer != nullptr);
            const auto position = window.getLocalPoint (&c, at).toFloat();
            const auto mods = buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis() + (eventTime += 50));
        }

        void press (juce::Component& c, juce::Point<int> at)   { mouse (c, at, false); mouse (c, at, true); }
        void drag (juce::Component& c, juce::Point<int> at)    { mouse (c, at, true); }
        void release (juce::Component& c, juce::Point<int> at) { mouse (c, at, false); }

        /** A key press as the window receives it; false when nothing in the window used it. */
        bool key (const juce::KeyPress& k)
        {
            return window.getPeer()->handleKeyPress (k);
        }

        /** A key went up (which one is for the component to ask). */
        bool keyUp()
        {
            return window.getPeer()->handleKeyUpOrDown (false);
        }

        juce::Component& window;
        juce::int64 eventTime = 0;
    };
}
