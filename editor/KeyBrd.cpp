/*
 * Builds the editor's keyboard panel and lays its children out at one scale through placeKeyboard.
 * Wheel moves go to the processor as editor edits, and showDeviceEvent mirrors the instrument's
 * notes, pitch bend and mod wheel. A press in the top grip or on the note bar starts a vertical
 * drag of the whole panel, and the owner hears of the release asynchronously. Held notes are
 * released on a transport stop and when the panel is destroyed.
 */
#include "KeyBrd.h"
#include "EditorArt.h"
#include "EditorFonts.h"
#include "host/TonvexAudioProcessor.h"

namespace
{
    constexpr int pitchWheelX = 110, modWheelX = 170;
    constexpr int rightStop = 60;   // a grip drag into the right 60 pixels stops
}

void KeyBrd::connectWheel (WheelCnt& wheel, TonvexAudioProcessor& processor)
{
    // A wheel is held like a knob: the host's gesture ends a moment after its last move.
    wheel.onValueChange = [&processor] (int hostIndex, int hostValue)
    {
        auto edit = ProgramEdit::controllerValue (ProgramEdit::Origin::editor, hostIndex, hostValue);
        edit.gesture = ProgramEdit::Gesture::move;
        processor.applyEdit (edit);
    };
}

KeyBrd::KeyBrd (TonvexAudioProcessor& processor)
    : controller (processor.getController()),
      velocityIndicator (controller), piano (controller),
      pitchWheel (64, true), modWheel (0, false),
      octaveStrip (controller), noteBar (controller, KeyPlayClass::pageSelectMode)
{
    setOpaque (true);

    velocityIndicator.setVelocity (controller.getKeyboard().velocity);
    addAndMakeVisible (velocityIndicator);

    piano.layoutKeys (scale);
    piano.getOverlay().onPressed = [this] { noteBar.grabKeyboardFocus(); };
    addAndMakeVisible (piano);

    connectWheel (pitchWheel, processor);
    connectWheel (modWheel, processor);
    pitchWheel.placeWheel (pitchWheelX);
    modWheel.placeWheel (modWheelX);
    addAndMakeVisible (pitchWheel);
    addAndMakeVisible (modWheel);

    // The strip shows the octave the piano plays, which outlives the editor.
    octaveStrip.setStartNote (controller.getKeyboard().octave * 12);
    // A new start note only redraws the piano's marks; the note itself is not used here.
    octaveStrip.onStartNoteChosen = [this] (int) { piano.refreshMarks(); };
    addAndMakeVisible (octaveStrip);

    noteBar.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    noteBar.setLook (juce::Colour (0x000a0a0a), juce::Colours::white, 10.0f);
    noteBar.setBounds (400, 4, 200, 12);
    // The note bar doubles as a grip: pressing it raises the panel and starts the same drag as the
    // top strip.
    noteBar.onMousePressed = [this] (juce::Point<int> p) { toFront (false); startGripDrag (p.y); };
    noteBar.onMouseDragged = [this] (juce::Point<int> p) { if (dragging) moveBy (p.y); };
    noteBar.onMouseReleased = [this] (juce::Point<int>) { endGripDrag(); };
    noteBar.onNote = [this] (int note, bool playing) { piano.showNoteBarNote (note, playing); };
    addAndMakeVisible (noteBar);

    placeKeyboard (1.0f, 0, 1200, 172);
}

KeyBrd::~KeyBrd()
{
    // The editor closes: nothing it started keeps sounding.
    releaseAllNotes();
    noteBar.onNote = nullptr;
}

void KeyBrd::placeKeyboard (float s, int y, int width, int height)
{
    float d = scale;

    // Only scales up to 1 are taken: s = 0.5 gives scale 0.5 and a 600x86 panel, while s = 1.5
    // widens it to 1800 but keeps the previous scale for the height and for every child.
    if (s <= 1.0f)
        scale = d = s;

    setBounds (0, y, (int) ((float) width * s), (int) ((float) height * d));

    // The octave strip runs at 70 percent of the panel scale: at scale 0.5 it is 94x5 pixels at
    // (19, 12).
    const float e = 0.7f * scale;
    octaveStrip.setScale (e);
    octaveStrip.setBounds ((int) (55.0f * e), (int) (37.0f * e), (int) (269.0f * e), (int) (16.0f * e));

    pitchWheel.setScale (scale);
    modWheel.setScale (scale);
    piano.layoutKeys (scale);
    velocityIndicator.setScale (scale);
    repaint();
}

void KeyBrd::setStatusText (const juce::String& text)
{
    statusText = text;
    // Repaints only the status strip, 200x20 pixels from x 20 at scale 1.
    repaint ((int) (20.0f * scale), 0, (int) (200.0f * scale), (int) (20.0f * scale));
}

void KeyBrd::showDeviceEvent (const DeviceEvent& e)
{
    using Kind = DeviceEvent::Kind;

    // A note-on with velocity 0 is shown as a release; pitch bend is shifted from 14 to 7 bits, so
    // its centre 8192 shows as 64, the wheel's rest value; controller 1 drives the mod wheel.
    if (e.kind == Kind::noteOn || e.kind == Kind::noteOff)
        piano.showInstrumentNote (e.index, e.kind == Kind::noteOn && e.value > 0);
    else if (e.kind == Kind::pitchBend)
        pitchWheel.setWheel (e.value >> 7, false);
    else if (e.kind == Kind::controller && e.index == 1)
        modWheel.setWheel (e.value, false);
    else if (e.kind == Kind::transportStop)
        releaseAllNotes();
}

void KeyBrd::releaseAllNotes()
{
    piano.releaseAll();
    noteBar.releaseAll();
}

//==============================================================================
void KeyBrd::paint (juce::Graphics& g)
{
    const float s = scale;
    g.fillAll (juce::Colour (0xff111214));
    EditorArt::drawFitted (g, EditorArt::keyboardGrip, { 0.0f, 0.0f, (float) getWidth(), 20.0f * s });

    for (const int x : { 109, 169 })
        EditorArt::drawFitted (g, EditorArt::wheelFrame, { (float) x * s, 43.0f * s, 43.0f * s, 116.0f * s });

    g.setColour (juce::Colour (0xfff0e5e5));
    g.setFont (EditorFonts::arial (12.0f * s));
    g.drawText (statusText, juce::Rectangle<float> (20.0f * s, 0.0f, 200.0f * s, 20.0f * s), juce::Justification::centredLeft, true);
}

void KeyBrd::mouseMove (const juce::MouseEvent& e)
{
    // At scale 1 and width 1200, the resize cursor shows only for y below 20 and x below 1140.
    const bool inGrip = (float) e.y < (float) gripHeight * scale && e.x < getWidth() - rightStop;
    setMouseCursor (inGrip ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void KeyBrd::mouseDown (const juce::MouseEvent& e)
{
    toFront (false);
    noteBar.grabKeyboardFocus();
    dragging = false;

    if ((float) e.y < (float) gripHeight * scale)
        startGripDrag (e.y);
}

void KeyBrd::mouseDrag (const juce::MouseEvent& e)
{
    // Dragging into the right stop ends the drag; moving back does not resume it before a new
    // press.
    if (e.x > getWidth() - rightStop)
    {
        dragging = false;
        return;
    }

    if (dragging)
        moveBy (e.y);
}

void KeyBrd::mouseUp (const juce::MouseEvent&)
{
    endGripDrag();
}

void KeyBrd::startGripDrag (int y)
{
    dragStart = y;
    dragging = true;
}

void KeyBrd::moveBy (int y)
{
    // The panel never covers the editor's top bar.
    const int top = juce::jmax (topBarHeight, getY() + y - dragStart);
    // y is in panel coordinates, so the offset from the press point moves the top: top 300, press
    // at 10, mouse at 4 gives 294, and the clamp keeps it at 54 or lower on screen.
    setBounds (0, top, getWidth(), getHeight());
}

void KeyBrd::endGripDrag()
{
    // The owner runs after the mouse handler returns, so it may move or delete the panel; the
    // SafePointer skips the call if the panel is gone.
    if (dragging && onGripReleased != nullptr)
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<KeyBrd> (this)]
        {
            if (safe != nullptr && safe->onGripReleased != nullptr)
                safe->onGripReleased();
        });
}
