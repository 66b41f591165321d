/*
 * Turns computer-keyboard presses into MIDI notes sent through the controller, plus octave,
 * velocity, all-notes-off and page-select commands, each confirmed by a message that a timer
 * clears. noteTable marks which of the 128 notes the bar switched on, and keyNotes marks which
 * note each of the twelve note keys started. playKey fills both and keyStateChanged releases keys
 * that are no longer down. releaseAll clears them and is run on focus loss and on destruction.
 * Mouse events are only passed on to the owner, in parent coordinates.
 */
#include "KeyPlayClass.h"
#include "device/MidiCntrState.h"
#include "editor/EditorFonts.h"
#include "model/NoteNames.h"

namespace
{
    // The note keys, one octave up from the base note.
    constexpr char noteKeys[12] = { 'Z', 'S', 'X', 'D', 'C', 'V', 'G', 'B', 'H', 'N', 'J', 'M' };
    constexpr int messageMs = 750;
    constexpr int firstPageKey = 0x2D6;

    int upperCase (int code) noexcept
    {
        // Letters are compared in upper case, so 'z' and 'Z' play the same note.
        return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    }
}

KeyPlayClass::KeyPlayClass (MidiCntrState& c, int m) : controller (c), mode (m)
{
    keyNotes.fill (-1);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
}

KeyPlayClass::~KeyPlayClass()
{
    releaseAll();
}

void KeyPlayClass::setLook (juce::Colour back, juce::Colour text, float height)
{
    background = back;
    textColour = text;
    fontHeight = height;
    repaint();
}

//==============================================================================
bool KeyPlayClass::keyPressed (const juce::KeyPress& key)
{
    const int code = upperCase (key.getKeyCode());

    // Arrow keys and F7 to F9 are consumed without any effect, so they never reach the host.
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey
        || code == juce::KeyPress::downKey || code == juce::KeyPress::F7Key || code == juce::KeyPress::F8Key
        || code == juce::KeyPress::F9Key)
        return true;

    if (code > 255)
        return false;

    for (int offset = 0; offset < 12; ++offset)
        if (code == noteKeys[offset])
        {
            playKey (offset);
            return true;
        }

    switch (code)
    {
        case ' ':
            // Held keys are forgotten first, so their later key-up sends nothing a second time.
            // Then a note-off goes to all 128 notes, whether the bar switched them on or not.
            keyNotes.fill (-1);

            for (int note = 0; note < 128; ++note)
                noteOff (note);
            showMessage ("All Notes OFF");
            return true;

        case 'O':
            if (baseNote > 0)
                baseNote -= 12;
            // The octave shown is baseNote/12 - 2, so the starting 36 shows Octave 1. Steps keep
            // baseNote a multiple of 12 between 0 and 120.
            showMessage ("Octave " + juce::String (baseNote / 12 - 2));
            return true;

        case 'P':
            if (baseNote < 115)
                baseNote += 12;
            showMessage ("Octave " + juce::String (baseNote / 12 - 2));
            return true;

        case 'I':
            // Starting from 100 in steps of 5, the velocity stays between 0 and 125.
            if (velocity < 122)
                velocity += 5;
            showMessage ("Note Velocity: " + juce::String (velocity));
            return true;

        case 'U':
            if (velocity > 4)
                velocity -= 5;
            showMessage ("Note Velocity: " + juce::String (velocity));
            return true;

        default:
            break;
    }

    if (code >= '0' && code <= '9')
    {
        // Digit d asks for page firstPageKey + d. The key is consumed in modes 100 to 102 and
        // passed on in every other mode.
        if (mode == pageSelectMode)
            controller.postEvent (DeviceEvent::pageSelect (firstPageKey + code - '0'));

        return mode == pageSelectMode || mode == 101 || mode == 102;
    }

    return false;
}

void KeyPlayClass::playKey (int offset)
{
    // The offset is counted from the base note: with base 36, 'X' (offset 2) plays 38. A key
    // already holding a note is ignored, so key repeat neither re-triggers the note nor loses
    // track of it.
    const int note = baseNote + offset;

    // Above the last MIDI note the bar plays nothing.
    if (note > 127 || noteTable[(size_t) note] != 0 || keyNotes[(size_t) offset] >= 0)
        return;

    noteTable[(size_t) note] = 1;
    keyNotes[(size_t) offset] = note;
    const int channel = controller.getMidiChannel();
    controller.sendNoteOn (channel, note, velocity);

    if (onNote != nullptr)
        onNote (note, true);

    showMessage ("Play Chn: " + juce::String (channel) + " Key: " + NoteNames::name (note) + " Vel: " + juce::String (velocity));
}

bool KeyPlayClass::keyStateChanged (bool)
{
    bool released = false;

    for (int offset = 0; offset < 12; ++offset)
    {
        const int note = keyNotes[(size_t) offset];

        // Both letter cases are tested, and a key still down keeps its note sounding.
        if (note < 0 || isKeyDown (noteKeys[offset]) || isKeyDown (noteKeys[offset] - 'A' + 'a'))
            continue;

        keyNotes[(size_t) offset] = -1;
        noteOff (note);
        released = true;
    }

    // True reports that the key change was used.
    return released;
}

void KeyPlayClass::releaseAll()
{
    for (int note = 0; note < 128; ++note)
        if (noteTable[(size_t) note] != 0)
            noteOff (note);

    keyNotes.fill (-1);
}

void KeyPlayClass::noteOff (int note)
{
    // A note-off is sent even for notes that are not on, as Space needs. onNote only hears about
    // notes the bar itself started.
    const bool wasOn = noteTable[(size_t) note] != 0;
    noteTable[(size_t) note] = 0;
    controller.sendNoteOff (controller.getMidiChannel(), note);

    if (wasOn && onNote != nullptr)
        onNote (note, false);
}

void KeyPlayClass::focusLost (FocusChangeType)
{
    // Key-up events go to whoever has the focus now: nothing held here would ever end.
    releaseAll();
}

//==============================================================================
void KeyPlayClass::showMessage (const juce::String& text)
{
    message = text;
    repaint();
    // Restarting the timer gives each new message its full 750 ms.
    startTimer (messageMs);
}

void KeyPlayClass::timerCallback()
{
    // The timer is one-shot: it stops once it has cleared the message.
    stopTimer();
    message.clear();
    repaint();
}

void KeyPlayClass::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (textColour);
    g.setFont (EditorFonts::arial (fontHeight));
    g.drawText (message, 0, 0, 400, getHeight(), juce::Justification::centredLeft, true);
}

//==============================================================================
juce::Point<int> KeyPlayClass::inParent (const juce::MouseEvent& e) const
{
    // Adding the bar's own position turns a local point into its parent's coordinates.
    return e.getPosition() + getPosition();
}

void KeyPlayClass::mouseDown (const juce::MouseEvent& e)
{
    if (onMousePressed != nullptr)
        onMousePressed (inParent (e));
}

void KeyPlayClass::mouseDrag (const juce::MouseEvent& e)
{
    if (onMouseDragged != nullptr)
        onMouseDragged (inParent (e));
}

void KeyPlayClass::mouseUp (const juce::MouseEvent& e)
{
    if (onMouseReleased != nullptr)
        onMouseReleased (inParent (e));
}
