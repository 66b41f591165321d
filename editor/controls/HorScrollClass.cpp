/*
 * Draws the page scroller from slices of one picture and turns clicks and drags into a position
 * from 0 to 11. Every change goes through setPosition, which clamps the value, ignores a repeat of
 * the current position, repaints and then reports. moveBy, the click zones and the drag all feed
 * it.
 */
#include "HorScrollClass.h"
#include "editor/EditorArt.h"

namespace
{
    // Where the parts lie in the scroller picture.
    constexpr int backgroundX = 5, leftArrowX = 13, rightArrowX = 27, thumbSourceX = 41;
}

HorScrollClass::HorScrollClass() : image (EditorArt::get (EditorArt::pageScroller))
{
    setSize (200, 14);
}

void HorScrollClass::setPosition (int p)
{
    p = juce::jlimit (0, maximumPosition, p);

    if (p == position)
        return;

    position = p;
    repaint();

    if (onPositionChange != nullptr)
        onPositionChange (position);
}

void HorScrollClass::moveBy (int delta)
{
    setPosition (position + delta);
}

int HorScrollClass::thumbX() const noexcept
{
    // The track left after both arrows and the thumb is split into 11 whole-pixel steps. At width
    // 200 a step is (200-60-28)/11 = 10, so position 5 puts the thumb's left edge at 64.
    return ((getWidth() - thumbLength - 2 * arrowWidth) / maximumPosition) * position + arrowWidth;
}

void HorScrollClass::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colours::black);
    g.drawImage (image, 0, 0, w, 14, backgroundX, 0, 2, 14);

    g.setColour (juce::Colour (0xff616161));
    g.fillRect (arrowWidth + 2, 6, w - 2 * arrowWidth - 4, 3);
    g.setColour (juce::Colour (0xff808080));
    g.drawHorizontalLine (9, (float) arrowWidth + 2.0f, (float) (w - arrowWidth - 2));

    g.drawImage (image, 0, 0, arrowWidth, 14, leftArrowX, 0, arrowWidth, 14);
    g.drawImage (image, w - arrowWidth, 0, arrowWidth, 14, rightArrowX, 0, arrowWidth, 14);
    g.drawImage (image, thumbX(), 0, thumbLength, 14, thumbSourceX, 0, thumbLength, 14);
}

void HorScrollClass::mouseDown (const juce::MouseEvent& e)
{
    const int x = e.x, thumb = thumbX();

    // A click on an arrow that wobbles a pixel must not turn into a drag to the arrow's end.
    dragFromTrack = x >= arrowWidth && x < getWidth() - arrowWidth;

    // Arrows step by one and clicks on the track either side of the thumb step by pageStep. A
    // click on the thumb itself moves nothing.
    if (x < arrowWidth)
        moveBy (-1);
    else if (x >= getWidth() - arrowWidth)
        moveBy (1);
    else if (x < thumb)
        moveBy (-pageStep);
    else if (x >= thumb + thumbLength)
        moveBy (pageStep);
}

void HorScrollClass::mouseDrag (const juce::MouseEvent& e)
{
    // 88 is the thumb plus both arrows, and 30 is half the thumb, so the thumb centres on the
    // pointer. At width 200, x = 100 gives (100-44)/10.18, which is position 5.
    const float perPosition = (float) (getWidth() - 88) / (float) maximumPosition;

    if (! dragFromTrack || perPosition <= 0.0f)
        return;

    setPosition ((int) ((float) (e.x - 30 - arrowWidth) / perPosition));
}
