#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The zoom grip at the bottom right of the parameter strip. It shows the zoom
    in percent; dragging its handle (x >= 39) asks the owner for a new height.

    Modes it broadcasts: 320 a drag started, 321 the drag moved (with a
    requested height and width), 322 the drag ended.
*/
class CorButton : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    enum Mode { dragStarted = 320, dragMoved = 321, dragEnded = 322 };
    static constexpr int handleX = 39;

    /** A 52x14 grip showing 100%. */
    CorButton();

    /** The owner's size, written at every layout: the requested size is relative to it. */
    void setOwnerSize (int width, int height) noexcept { ownerWidth = width; ownerHeight = height; }

    /** The zoom shown, in percent. */
    void setPercent (int percent);
    /** The zoom shown, in percent. */
    int getPercent() const noexcept { return percent; }

    /** The mode of the last broadcast (320, 321 or 322). */
    int getMode() const noexcept { return mode; }
    /** The height the drag asks for. */
    int getRequestedHeight() const noexcept { return requestedHeight; }
    /** The width the drag asks for. */
    int getRequestedWidth() const noexcept { return requestedWidth; }
    /** True while the handle is dragged. */
    bool isDragging() const noexcept { return dragging; }

    void paint (juce::Graphics&) override;
    juce::MouseCursor getMouseCursor() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void request (const juce::MouseEvent&);

    juce::Image image;
    int percent = 100, mode = 0, requestedHeight = 0, requestedWidth = 0;
    int ownerWidth = 0, ownerHeight = 0;
    bool dragging = false, overHandle = false;
    juce::Point<int> pressPosition;
    int lastDy = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorButton)
};
