#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    Every picture the editor draws: its file under editor/images/ (the name
    carries the pixel size), its size, and the decoded image.

    The pictures are embedded in the plug-in and decoded once through JUCE's
    image cache, so every control that draws the same picture shares one image.
    The artwork generator in tools/ draws exactly this list.
*/
namespace EditorArt
{
    enum Id
    {
        logoWordmark, logoMark,
        checkLedOff, checkLedOn,
        checkBoxOff, checkBoxOn, checkBoxPressed,
        switchLed, windowTools, lcdBackground, zoomGrip, pageScroller,
        wheelStrip, rateBar, rateArrows,
        aboutPanel, aboutBanner,
        gridRow, gridThumb,
        globalClose, globalKnobStrip,
        lampStrip, menuBar, menuArrow, menuFrame, globalMenuFrame,
        keyboardGrip, wheelFrame, whiteKeyUp, whiteKeyDown, blackKeyUp, blackKeyDown,
        velocityFrame, miniKeyboard, splitKeyboard,
        knobRingA, knobRingB, knobRingC, knobStrip,
        envelopeBack, envelopeOverlay, shapeFrame, touchSlider, touchPad,
        numImages
    };

    struct Entry
    {
        const char* name;
        int width, height;
    };

    /** The name (without size and extension) and the pixel size of a picture. */
    const Entry& entry (Id id);

    /** The picture's file name, e.g. "knob_strip_3655x55.png". */
    juce::String fileName (Id id);

    /** The decoded picture; an empty transparent image of its size when it is not embedded. */
    juce::Image get (Id id);

    /** The picture rescaled to a size, made once and shared through JUCE's image cache. */
    juce::Image getScaled (Id id, int width, int height, juce::Graphics::ResamplingQuality quality);

    /** Draws the picture stretched over an area: from a copy scaled once a process when the area
        lies on whole pixels of an unscaled context, else scaled as it is drawn. */
    void drawFitted (juce::Graphics&, Id id, juce::Rectangle<float> area);

    /** True when the picture is embedded in the plug-in. */
    bool isEmbedded (Id id);

    //==============================================================================
    /** Frames of the parameter knob strip: 61 frames of 56x56, each 60 apart except
        that five of the gaps are one pixel narrower. */
    constexpr int numKnobFrames = 61;
    constexpr int knobFrameSize = 56;

    /** The left edge of knob frame f (0..60) in the knob strip. */
    constexpr int knobFrameX (int f) noexcept
    {
        return 60 * f - (f > 6) - (f > 18) - (f > 30) - (f >= 43) - (f >= 55);
    }

    /** Frames of the global-settings knob strip: 57 frames of 56x56, 58 apart. */
    constexpr int numGlobalKnobFrames = 57;
    constexpr int globalKnobFrameStep = 58;

    /** Frames of the performance wheel strip: 35 frames, 54 apart. */
    constexpr int numWheelFrames = 35;
    constexpr int wheelFrameStep = 54;
}
