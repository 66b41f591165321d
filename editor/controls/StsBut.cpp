/*
 * Implements a button whose drawing and input depend on its kind. Check and painted kinds draw
 * themselves and turn their own mouse presses into clicks. Kinds of 130 and up create a JUCE
 * TextButton child, which takes the mouse and reports through buttonClicked, while
 * paintOverChildren draws the label over it. Both paths end in report, which calls onClick with
 * the id. setButtonBounds has to be called after construction: it sets the kind's colours and font
 * and creates the child.
 */
#include "StsBut.h"
#include "editor/EditorArt.h"
#include "editor/EditorFonts.h"

StsBut::StsBut (const juce::String& t, int i, int k)
    : text (t), id (i), kind (k)
{
    // Only check items draw an LED, so only they load its two images.
    if (kind == checkKind)
    {
        ledOff = EditorArt::get (EditorArt::checkLedOff);
        ledOn = EditorArt::get (EditorArt::checkLedOn);
    }
}

StsBut::~StsBut()
{
    // The child was given the shared EditorLook, so it is detached from it here, before the
    // members are destroyed.
    if (child != nullptr)
        child->setLookAndFeel (nullptr);
}

//==============================================================================
void StsBut::setButtonBounds (int x, int y, int w, int h, bool apply)
{
    home = { x, y, w, h };

    // These defaults overwrite any colours set earlier, so setColours takes effect only when
    // called after this.
    switch (kind)
    {
        case functionKind:
        case tabKind:
            textOffColour = juce::Colour (0xff000000);
            textOnColour = juce::Colour (0xffffffff);
            fontHeight = 12.0f;
            break;

        case dialogKind:
            textOffColour = textOnColour = juce::Colour (0xffffffff);
            fontHeight = 13.0f;
            break;

        // Check items, painted keys and any kind not listed get the painted-key colours.
        default:
            fontHeight = 13.0f;
            fillOff = juce::Colour (0xff202d31);
            fillOn = juce::Colour (0xff040405);
            edge1 = edge2 = juce::Colour (0xff000000);
            textOffColour = juce::Colour (0xffffffff);
            textOnColour = kind == checkKind ? juce::Colour (0xfff0f0f0) : juce::Colour (0xffffffff);
            break;
    }

    // The child is made once, on the first call, and only for kinds of 130 and up.
    if (hasChild() && child == nullptr)
        createChild();

    // Without apply only the home bounds are stored, and resized still fits the child to the
    // current size.
    if (apply)
        setBounds (home);

    resized();
    repaint();
}

void StsBut::createChild()
{
    child = std::make_unique<juce::TextButton>();
    child->setLookAndFeel (&look.get());
    // Edges connected on both sides make the text button draw square corners.
    child->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);

    // A click on a button must not take the keyboard away from the note keys.
    child->setWantsKeyboardFocus (false);
    child->setMouseClickGrabsKeyboardFocus (false);

    if (kind == dialogKind)
    {
        child->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff5a6163));
        child->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff000000));
    }
    else
    {
        child->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffacaaae));
    }

    // The child starts in the button's current state; dontSendNotification keeps this from
    // counting as a click.
    child->setToggleState (state, juce::dontSendNotification);
    child->addListener (this);
    // The mouse listener passes the child's enter and exit events to this component, so the hover
    // value also follows the pointer over the child.
    child->addMouseListener (this, false);
    addAndMakeVisible (*child);
}

void StsBut::resized()
{
    if (child == nullptr)
        return;

    const int w = getWidth(), h = getHeight();

    // The child is taller than its parent and starts above it, and the parts outside are clipped.
    // With h = 20, a dialog button's child spans y -5 to 18 and the others span -3 to 23.
    if (kind == dialogKind)
        child->setBounds (0, -5, w, h + 3);
    else
        child->setBounds (0, -3, w, h + 6);
}

//==============================================================================
void StsBut::report()
{
    // The owner may delete the dialog that holds this button: a copy of the
    // callback runs, and nothing of the button is touched afterwards.
    if (auto callback = onClick)
        callback (id);
}

//==============================================================================
void StsBut::setText (const juce::String& t)
{
    text = t;
    repaint();
}

void StsBut::setState (bool s)
{
    state = s;

    // The child follows without notification, so setState never leads to onClick.
    if (child != nullptr)
        child->setToggleState (s, juce::dontSendNotification);

    repaint();
}

void StsBut::setFontHeight (float height)
{
    fontHeight = height;
    repaint();
}

void StsBut::setColours (juce::Colour e1, juce::Colour e2, juce::Colour off, juce::Colour on,
                         juce::Colour tOff, juce::Colour tOn)
{
    edge1 = e1; edge2 = e2; fillOff = off; fillOn = on; textOffColour = tOff; textOnColour = tOn;
    repaint();
}

//==============================================================================
void StsBut::paint (juce::Graphics& g)
{
    // Kinds of 130 and up paint nothing here, because their child draws the face.
    if (kind == checkKind)
        paintCheck (g);
    else if (isPainted())
        paintKey (g);
}

void StsBut::paintCheck (juce::Graphics& g)
{
    // The LED also lights while the button is held, before the owner has changed the state.
    const auto& led = (state || pressed) ? ledOn : ledOff;
    g.drawImage (led, 2, 5, 15, 11, 0, 0, 15, 11);

    g.setColour (textOffColour);
    g.setFont (EditorFonts::arial (fontHeight));
    // The label starts at x 25, to the right of the LED drawn at x 2.
    g.drawText (text, 25, 1, getWidth(), getHeight(), juce::Justification::left, true);
}

void StsBut::paintKey (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setFont (EditorFonts::arial (fontHeight));

    // On or held, the button gets a full rounded fill, edge2 along the top and left, and edge1
    // along the bottom and right. This is the reverse of the off look, and the text moves one
    // pixel down and right.
    if (pressed || state)
    {
        g.setColour (fillOn);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);
        g.setColour (edge2);
        g.drawHorizontalLine (0, 0.0f, (float) w);
        g.drawVerticalLine (0, 0.0f, (float) h);
        g.setColour (edge1);
        g.drawHorizontalLine (h - 1, 0.0f, (float) w);
        g.drawVerticalLine (w - 1, 0.0f, (float) h);
        g.setColour (textOnColour);
        g.drawText (text, 1, 1, w, h, juce::Justification::centred, true);
        return;
    }

    g.setColour (fillOff);
    g.fillRoundedRectangle (1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f, 1.0f);
    g.setColour (textOffColour);
    g.drawText (text, 0, 0, w, h, juce::Justification::centred, true);
    g.setColour (edge1);
    g.drawHorizontalLine (0, 0.0f, (float) w);
    g.drawVerticalLine (0, 0.0f, (float) h);
    g.setColour (edge2);
    g.drawHorizontalLine (h - 1, 0.0f, (float) w);
    g.drawVerticalLine (w - 1, 0.0f, (float) h);
}

void StsBut::paintOverChildren (juce::Graphics& g)
{
    if (! hasChild())
        return;

    // The label drops one pixel while the child is held.
    const bool down = child != nullptr && child->isDown();
    g.setColour (getTextColour (state));
    g.setFont (EditorFonts::arial (fontHeight));
    g.drawText (text, juce::Rectangle<int> (0, down ? 1 : 0, getWidth(), getHeight()), juce::Justification::centred, true);
}

//==============================================================================
void StsBut::mouseDown (const juce::MouseEvent& e)
{
    // For child kinds the TextButton handles the clicks, and events forwarded from the child are
    // ignored here.
    if (hasChild() || e.eventComponent != this)
        return;

    // A check item lights only for a press in its LED area.
    if (kind == checkKind && e.x > 25)
        return;

    pressed = true;
    repaint();
}

void StsBut::mouseUp (const juce::MouseEvent& e)
{
    if (hasChild() || e.eventComponent != this)
        return;

    pressed = false;
    repaint();
    // Each release from this component reports, whether or not mouseDown set pressed.
    report();
}

void StsBut::mouseEnter (const juce::MouseEvent&)
{
    // Only a button with id 777 records hover: 777 while inside and 778 after leaving. For any
    // other id the value stays 0.
    if (id == hoverId)
        hover = hoverInside;

    // Only child kinds repaint, because painted kinds draw no hover.
    if (hasChild())
        repaint();
}

void StsBut::mouseExit (const juce::MouseEvent&)
{
    if (id == hoverId)
        hover = hoverOutside;

    if (hasChild())
        repaint();
}

void StsBut::buttonClicked (juce::Button*)
{
    // A click on the child goes through the same report path as a painted click.
    report();
}
