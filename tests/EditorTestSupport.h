#pragma once

// Helpers for the editor tests: synthesised mouse events, pumping the message
// loop until something happened, and screenshots saved into the build folder.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <optional>

namespace EditorTest
{
    //==============================================================================
    /** A mouse event at (x, y) of the component, pressed at down (the same point when not given). */
    inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> at, std::optional<juce::Point<int>> down = {},
                                     bool rightButton = false)
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto mods = juce::ModifierKeys (rightButton ? juce::ModifierKeys::rightButtonModifier
                                                          : juce::ModifierKeys::leftButtonModifier);
        const auto downAt = down.value_or (at).toFloat();

        return juce::MouseEvent (source, at.toFloat(), mods, juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                                 &c, &c, juce::Time::getCurrentTime(), downAt, juce::Time::getCurrentTime(), 1,
                                 down.has_value() && *down != at);
    }

    inline void press (juce::Component& c, int x, int y, bool rightButton = false)
    {
        c.mouseDown (mouseAt (c, { x, y }, juce::Point<int> (x, y), rightButton));
    }

    inline void release (juce::Component& c, int x, int y, juce::Point<int> down)
    {
        c.mouseUp (mouseAt (c, { x, y }, down));
    }

    inline void drag (juce::Component& c, int x, int y, juce::Point<int> down)
    {
        c.mouseDrag (mouseAt (c, { x, y }, down));
    }

    /** A press and release at the same point. */
    inline void click (juce::Component& c, int x, int y)
    {
        press (c, x, y);
        release (c, x, y, { x, y });
    }

    inline void wheel (juce::Component& c, float deltaY)
    {
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        c.mouseWheelMove (mouseAt (c, { 1, 1 }), details);
    }

    //==============================================================================
    /** Runs the message loop until the condition holds; false when it never did. */
    inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        return true;
    }

    /** Runs the message loop for a moment, so that pending change messages arrive. */
    inline void pump (int ms = 30)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    //==============================================================================
    /** The folder the screenshots go to, inside the build folder. */
    inline juce::File screenshotFolder()
    {
        const auto folder = juce::File (TONVEX_BINARY_DIR).getChildFile ("screenshots");
        folder.createDirectory();
        return folder;
    }

    /** Saves an image as a PNG in the screenshot folder; true when written. */
    inline bool saveScreenshot (const juce::Image& image, const juce::String& name)
    {
        const auto file = screenshotFolder().getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** Paints the component (and its children) into an image of its size. */
    inline juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    /** The colour of a pixel of a component's painting. */
    inline juce::Colour pixelAt (juce::Component& c, int x, int y)
    {
        return snapshot (c).getPixelAt (x, y);
    }
}
