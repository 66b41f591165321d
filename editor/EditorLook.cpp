/*
 * Draws the editor's push buttons as keys and sets the text-editor colours. The constructor
 * registers the colours once; drawButtonBackground builds a rounded outline whose corners square
 * off where the button joins a neighbour, fills it with a vertical gradient, and adds a top
 * highlight and a dark edge.
 */
#include "EditorLook.h"

EditorLook::EditorLook()
{
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0b0c0e));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff4a4e55));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff8a9099));
    setColour (juce::TextEditor::textColourId, juce::Colours::white);
    setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
}

void EditorLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                       bool isMouseOverButton, bool isButtonDown)
{
    // Inset by half a pixel so the 1-pixel stroke drawn last lies fully inside the button.
    auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);
    const float corner = 3.0f;

    auto base = backgroundColour;
    // Pressing darkens the face and hovering brightens it; pressing wins when both are true.
    if (isButtonDown)
        base = base.darker (0.25f);
    else if (isMouseOverButton)
        base = base.brighter (0.12f);

    const bool flatLeft = button.isConnectedOnLeft(), flatRight = button.isConnectedOnRight();
    const bool flatTop = button.isConnectedOnTop(), flatBottom = button.isConnectedOnBottom();

    juce::Path shape;
    // A corner is rounded only when neither edge meeting it is connected: a button joined on its
    // left gets square top-left and bottom-left corners.
    shape.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), corner, corner,
                               ! (flatLeft || flatTop), ! (flatRight || flatTop),
                               ! (flatLeft || flatBottom), ! (flatRight || flatBottom));

    g.setGradientFill (juce::ColourGradient (base.brighter (isButtonDown ? 0.0f : 0.18f), 0.0f, bounds.getY(),
                                             base.darker (isButtonDown ? 0.05f : 0.22f), 0.0f, bounds.getBottom(), false));
    g.fillPath (shape);

    if (! isButtonDown)
    {
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.drawHorizontalLine ((int) bounds.getY() + 1, bounds.getX() + 1.5f, bounds.getRight() - 1.5f);
    }

    g.setColour (juce::Colour (0xff050506));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}
