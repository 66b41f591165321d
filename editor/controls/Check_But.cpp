/*
 * Draws a switch from three images chosen by pressed and state, with an optional label to its
 * right. A press flips the state at once and reports it; the release only clears the pressed look.
 */
#include "Check_But.h"
#include "editor/EditorArt.h"
#include "editor/EditorFonts.h"

Check_But::Check_But()
    : offImage (EditorArt::get (EditorArt::checkBoxOff)),
      onImage (EditorArt::get (EditorArt::checkBoxOn)),
      pressedImage (EditorArt::get (EditorArt::checkBoxPressed))
{
}

void Check_But::setLabel (const juce::String& text, int y, int width, float height)
{
    label = text;
    fontHeight = height;
    setBounds (20, y, width, 15);
    repaint();
}

void Check_But::setDrawsOwnLabel (bool shouldDraw)
{
    drawsOwnLabel = shouldDraw;
    repaint();
}

void Check_But::setState (bool s)
{
    state = s;
    repaint();
}

void Check_But::drawLabelFor (juce::Graphics& g, int x, int y) const
{
    g.setColour (labelColour);
    g.setFont (EditorFonts::arial (fontHeight));
    g.drawText (label, x + 30, y, 300, 15, juce::Justification::centredLeft, true);
}

void Check_But::paint (juce::Graphics& g)
{
    if (drawsOwnLabel)
        drawLabelFor (g, 0, 0);

    // The pressed image wins over the on and off images for as long as the button is held.
    const auto& image = pressed ? pressedImage : (state ? onImage : offImage);
    g.drawImage (image, 2, 2, 20, 11, 0, 0, image.getWidth(), image.getHeight());
}

void Check_But::mouseDown (const juce::MouseEvent&)
{
    // The state flips on press, not on release, so the report comes before the mouse goes up.
    state = ! state;
    pressed = true;
    repaint();

    if (onStateChange != nullptr)
        onStateChange (state);
}

void Check_But::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    repaint();
}
