#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The zoom grip at the bottom right of the parameter strip. It shows the zoom
    in percent; dragging its handle (x >= 39) asks the owner for a new height.

    Each step of a drag is reported on its own: its start (mode 320), every
    vertical move with the requested height and width (321), and its end with
    the final request (322).
*/
class CorButton : public juce::Component
{
public:
    enum Mode { dragStarted = 320, dragMoved = 321, dragEnded = 322 };
    static constexpr int handleX = 39;

    /** A drag of the handle started. */
    std::function<void()> onDragStart;
    /** The drag moved vertically: the height and width it asks for. */
    std::function<void (int requestedHeight, int requestedWidth)> onDragMove;
    /** The drag ended: the height and width it asks for last. */
    std::function<void (int requestedHeight, int requestedWidth)> onDragEnd;

    /** A 52x14 grip showing 100%. */
    CorButton();

    /** The owner's size, written at every layout: the requested size is relative to it. */
    void setOwnerSize (int width, int height) noexcept { ownerWidth = width; ownerHeight = height; }

    /** The zoom shown, in percent. */
    void setPercent (int percent);
    /** The zoom shown, in percent. */
    int getPercent() const noexcept { return percent; }

    /** The mode of the last report (320, 321 or 322). */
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
