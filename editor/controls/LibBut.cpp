#include "LibBut.h"
#include "editor/EditorFonts.h"

LibBut::LibBut (const juce::String& t, int i, float height)
    : text (t), id (i), fontHeight (height)
{
}

void LibBut::addListener (LibButListener* l)    { listeners.addIfNotAlreadyThere (l); }
void LibBut::removeListener (LibButListener* l) { listeners.removeFirstMatchingValue (l); }

void LibBut::setText (const juce::String& t)
{
    text = t;
    repaint();
}

void LibBut::tell (Call call)
{
    const auto toCall = listeners;
    juce::Component::SafePointer<LibBut> alive (this);

    for (int i = toCall.size(); --i >= 0 && alive != nullptr;)
    {
        auto* l = toCall.getUnchecked (i);

        switch (call)
        {
            case Call::clicked: l->libButClicked (this, id); break;
            case Call::entered: l->libButEntered (this, id); break;
            case Call::left:    l->libButLeft (this, id); break;
        }
    }
}

void LibBut::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void LibBut::mouseUp (const juce::MouseEvent& e)
{
    const bool wasPressed = pressed;
    pressed = false;
    repaint();

    if (wasPressed && getLocalBounds().contains (e.getPosition()))
        tell (Call::clicked);
}

void LibBut::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
    tell (Call::entered);
}

void LibBut::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
    tell (Call::left);
}

void LibBut::paint (juce::Graphics& g)
{
    auto r = getLocalBounds().toFloat().reduced (0.5f);
    const juce::Colour face (pressed ? 0xff16181b : (hover ? 0xff3a3e45 : 0xff2a2d32));

    g.setGradientFill (juce::ColourGradient (face.brighter (0.12f), 0.0f, r.getY(), face.darker (0.2f), 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (hover ? juce::Colour (0xff8a9099) : juce::Colour (0xff50555c));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (EditorFonts::arial (fontHeight));
    g.drawText (text, getLocalBounds().translated (0, pressed ? 1 : 0), juce::Justification::centred, true);
}
