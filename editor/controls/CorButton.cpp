/*
 * Shows the zoom percentage over a grip image and turns drags that start on its right part into
 * requested owner sizes, reported through onDragStart, onDragMove and onDragEnd.
 */
#include "CorButton.h"
#include "editor/EditorArt.h"
#include "editor/EditorFonts.h"

CorButton::CorButton() : image (EditorArt::get (EditorArt::zoomGrip))
{
    setSize (52, 14);
}

void CorButton::setPercent (int p)
{
    percent = p;
    repaint();
}

void CorButton::paint (juce::Graphics& g)
{
    g.drawImage (image, 0, 0, 50, 14, 0, 0, 50, 14);
    g.setColour (juce::Colours::black);
    g.setFont (EditorFonts::arial (12.0f));
    g.drawText (juce::String (percent) + "%", 0, 0, 38, 14, juce::Justification::centred, false);
}

juce::MouseCursor CorButton::getMouseCursor()
{
    return overHandle ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor;
}

void CorButton::mouseMove (const juce::MouseEvent& e)
{
    const bool over = e.x >= handleX;

    // The cursor is only updated when the pointer crosses handleX.
    if (over != overHandle)
    {
        overHandle = over;
        updateMouseCursor();
    }
}

void CorButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.x < handleX)
        return;

    dragging = true;
    mode = dragStarted;
    pressPosition = e.getPosition();
    lastDy = 0;

    if (onDragStart != nullptr)
        onDragStart();
}

void CorButton::request (const juce::MouseEvent& e)
{
    const auto d = e.getPosition() - pressPosition;
    // Height grows with the drag's vertical offset and width shrinks with its horizontal one: with
    // an owner of 400 x 300, a drag 10 px right and 20 px down asks for 320 high and 390 wide.
    requestedHeight = ownerHeight + d.y;
    requestedWidth = ownerWidth - d.x;
}

void CorButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    mode = dragMoved;
    const int dy = e.getPosition().y - pressPosition.y;

    // Purely horizontal moves report nothing, though mode still becomes dragMoved.
    if (dy == lastDy)
        return;

    lastDy = dy;
    request (e);

    if (onDragMove != nullptr)
        onDragMove (requestedHeight, requestedWidth);
}

void CorButton::mouseUp (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    dragging = false;
    // The end always reports, recomputed from the release point.
    request (e);
    mode = dragEnded;

    if (onDragEnd != nullptr)
        onDragEnd (requestedHeight, requestedWidth);
}
