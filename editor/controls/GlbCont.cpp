/*
 * Draws and edits one global value held by MidiCntrState. Every paint reads the value back from
 * the model, and every edit goes through set, which stores it in the model and repaints. The
 * constructor picks knob, switch or menu behaviour from the global's kind and loads only that
 * kind's images. Paint and the mouse handlers then branch on that kind.
 */
#include "GlbCont.h"
#include "device/MidiCntrState.h"
#include "editor/EditorArt.h"
#include "editor/EditorFonts.h"
#include "editor/Menus.h"
#include "model/GlobalSettings.h"

using namespace GlobalSettings;

GlbCont::GlbCont (MidiCntrState& m, int number) : model (m), k (number)
{
    // maximum sets the knob's frame mapping, the drag speed and the last menu entry.
    maximum = globalMax (k);

    switch (globalKind (k))
    {
        case GlobalKind::knob:
            kind = knobKind;
            knobStrip = EditorArt::get (EditorArt::globalKnobStrip);
            setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
            break;

        case GlobalKind::switchLamp:
            kind = switchKind;
            lamp = EditorArt::get (EditorArt::lampStrip);
            setMouseCursor (juce::MouseCursor::PointingHandCursor);
            break;

        case GlobalKind::menu:
            kind = menuKind;
            menuBar = EditorArt::get (EditorArt::menuBar);
            menuArrow = EditorArt::get (EditorArt::menuArrow);
            menuFrame = EditorArt::get (EditorArt::globalMenuFrame);
            setMouseCursor (juce::MouseCursor::PointingHandCursor);
            break;
    }
}

int GlbCont::getValue() const noexcept
{
    return model.getGlobal (k);
}

int GlbCont::knobFrameFor (int value, int max) noexcept
{
    // A range of zero or less has no frame mapping and shows frame 0.
    if (max <= 0)
        return 0;

    // This equals 290 v / max / 5.35: with max 127, value 127 gives 54.2, frame 54, and value 64
    // gives 27.3, frame 27; the result is then limited to the strip's frames.
    const double frame = (290.0 - (double) (max - value) * 290.0 / (double) max) / 5.35;
    return juce::jlimit (0, EditorArt::numGlobalKnobFrames - 1, juce::roundToInt (frame));
}

void GlbCont::set (int value)
{
    // The value goes to the model as given; nothing here limits it, and the repaint then shows
    // what the model holds.
    model.setGlobal (k, value);
    repaint();
}

//==============================================================================
void GlbCont::paint (juce::Graphics& g)
{
    switch (kind)
    {
        case knobKind:   paintKnob (g); break;
        case switchKind: paintSwitch (g); break;
        default:         paintMenu (g); break;
    }
}

void GlbCont::paintKnob (juce::Graphics& g)
{
    const int v = getValue(), w = getWidth();
    // Stored so getKnobFrame reports what was drawn.
    knobFrame = knobFrameFor (v, maximum);

    // The knob sits centred above its value and name.
    g.drawImage (knobStrip, (w - 40) / 2, 0, 40, 40,
                 EditorArt::globalKnobFrameStep * knobFrame, 0, EditorArt::knobFrameSize, EditorArt::knobFrameSize);

    g.setColour (juce::Colour (0xffb6fffd));
    g.setFont (EditorFonts::arial (11.0f));
    g.drawText (globalValueText (k, v), 0, 39, w, 13, juce::Justification::centred, false);
    g.setColour (juce::Colours::white);
    g.setFont (EditorFonts::arial (12.0f));
    g.drawText (globalName (k), 0, 51, w, 14, juce::Justification::centred, false);
}

void GlbCont::paintSwitch (juce::Graphics& g)
{
    // Any nonzero value counts as on.
    const bool on = getValue() != 0;

    if (on)
    {
        g.setColour (juce::Colour (0x33814141));
        g.fillEllipse (0.0f, 0.0f, 28.0f, 20.0f);
    }

    g.setOpacity (1.0f);
    // The lamp strip holds the off lamp at x 0 and the on lamp at x 20.
    g.drawImage (lamp, 4, 4, 20, 12, on ? 20 : 0, 0, 20, 12);
}

void GlbCont::paintMenu (juce::Graphics& g)
{
    const int w = getWidth();
    g.drawImage (menuBar, 0, 0, w, 18, 0, 0, 200, 18);
    g.drawImage (menuFrame, 0, 0, w, 18, 0, 0, menuFrame.getWidth(), menuFrame.getHeight());
    g.drawImage (menuArrow, w - 14, 0, 14, 18, 0, 0, 14, 18);

    g.setColour (juce::Colour (0xffb6fffd));
    g.setFont (EditorFonts::arial (12.0f));
    g.drawText (globalValueText (k, getValue()), 2, 0, w - 16, 18, juce::Justification::centred, true);
}

//==============================================================================
void GlbCont::mouseDown (const juce::MouseEvent& e)
{
    pressPoint = e.getPosition();

    // Switches act on the press, knobs start a drag, and menus wait for the release.
    switch (kind)
    {
        case knobKind:
            knobPressed = true;
            dragStartValue = getValue();
            break;

        case switchKind:
            set (getValue() == 0 ? 1 : 0);
            break;

        default:
            menuPressed = true;
            break;
    }
}

void GlbCont::mouseDrag (const juce::MouseEvent& e)
{
    if (! knobPressed)
        return;

    // Right and up raise the value; a small range needs a longer way per step.
    const int step = maximum < 30 ? 15 : 2;
    // Integer division drops moves shorter than a step; e.g. with a maximum of 127, 10 px right
    // and 6 px up gives 5 + 3 = +8 from the value at the press.
    const auto d = e.getPosition() - pressPoint;
    set (dragStartValue + d.x / step - d.y / step);
}

void GlbCont::mouseUp (const juce::MouseEvent&)
{
    const bool openMenu = menuPressed;
    // Both flags clear on every release, so the next drag needs a new press.
    knobPressed = menuPressed = false;

    if (! openMenu)
        return;

    // The menu answers later, so the SafePointer keeps the result from reaching a deleted control.
    juce::Component::SafePointer<GlbCont> safe (this);
    Menus::show (buildValueMenu(), this, [safe] (int result)
    {
        if (safe != nullptr)
            safe->handleValueMenu (result);
    });
}

void GlbCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One step per wheel event, whatever the size of the delta.
    if (wheel.deltaY > 0.0f)
        set (getValue() + 1);
    else if (wheel.deltaY < 0.0f)
        set (getValue() - 1);
}

//==============================================================================
juce::PopupMenu GlbCont::buildValueMenu() const
{
    juce::PopupMenu menu;
    const int current = getValue();

    // Item ids are value + 1 because 0 stands for a dismissed menu; the current value is ticked.
    for (int v = 0; v <= maximum; ++v)
        if (const auto text = globalValueText (k, v); text.isNotEmpty())
            menu.addItem (v + 1, text, true, v == current);

    return menu;
}

void GlbCont::handleValueMenu (int result)
{
    // A dismissed menu changes nothing.
    if (result > 0)
        set (result - 1);
}
