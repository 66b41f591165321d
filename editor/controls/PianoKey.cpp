/*
 * A single on-screen piano key that sends note on and off through the controller and draws itself
 * from up and down images. The overlay handles the mouse and calls pressKey and releaseKey. Each
 * call restarts a short timer, and timerCallback repaints only if the drawn state differs from
 * pressed, so a quick tap may cost no repaint. Instrument and note-bar marks repaint at once when
 * they change.
 */
#include "PianoKey.h"
#include "device/MidiCntrState.h"
#include "editor/EditorArt.h"

namespace
{
    constexpr int pressLookMs = 20, releaseLookMs = 30;
    const juce::Colour instrumentMark (0xff3fb6dc), playedTint (0x40ff9a3c);
}

PianoKey::PianoKey (MidiCntrState& c, int i, Kind k)
    : controller (c), index (i), kind (k),
      up (EditorArt::get (k == white ? EditorArt::whiteKeyUp : EditorArt::blackKeyUp)),
      down (EditorArt::get (k == white ? EditorArt::whiteKeyDown : EditorArt::blackKeyDown))
{
    setOpaque (true);
    // Clicks pass through to the overlay above the keys, which decides which key is hit.
    setInterceptsMouseClicks (false, false);
}

int PianoKey::currentNote() const noexcept
{
    // At octave 0, index 0 is note 0; at octave 4, index 5 is note 53.
    return index + 12 * controller.getKeyboard().octave.load();
}

int PianoKey::velocityAt (Kind kind, int y) noexcept
{
    // Unscaled pixels: the bottom of a key plays loudest.
    if (y > 152)
        return 0;

    // White keys count depth from 52 pixels down, so y 152 gives 127 and y 60 gives 10. Black keys
    // use y up to 100 directly, so y 50 gives 63, and give 127 below that.
    const int depth = kind == black ? (y <= 100 ? y : 127) : juce::jmax (0, y - 52);
    // A press near the top still plays, at the floor of 5.
    return juce::jlimit (5, 127, (int) (depth * 1.27));
}

void PianoKey::pressKey (int y)
{
    if (pressed)
        return;

    int v = controller.getKeyboard().velocity;

    // A keyboard velocity below 6 means the velocity comes from where the key is pressed;
    // otherwise that fixed value is used.
    if (v < 6)
    {
        v = velocityAt (kind, y);

        if (v == 0)
            return;
    }

    const int note = currentNote();

    // Keys whose note at the current octave lies above MIDI's 127 stay silent.
    if (note > 127)
        return;

    velocity = v;
    // Kept so releaseKey turns off this note rather than one at a later octave.
    sounding = note;
    controller.sendNoteOn (controller.getMidiChannel(), note, v);
    pressed = true;
    // The down look waits for the timer; pressed is already true when timerCallback compares.
    startTimer (pressLookMs);
}

void PianoKey::releaseKey()
{
    if (! pressed)
        return;

    // The note that sounds goes off, even when the octave changed meanwhile.
    velocity = 0;
    controller.sendNoteOff (controller.getMidiChannel(), sounding);
    sounding = -1;
    pressed = false;
    // Restarting replaces a pending press timer. A tap shorter than 20 ms ends with pressed and
    // drawnPressed both false, so no repaint.
    startTimer (releaseLookMs);
}

void PianoKey::setInstrumentNote (bool isSounding)
{
    if (instrumentNote != isSounding)
    {
        instrumentNote = isSounding;
        repaint();
    }
}

void PianoKey::setPlayedByNoteBar (bool played)
{
    if (playedByBar != played)
    {
        playedByBar = played;
        repaint();
    }
}

void PianoKey::place (float s, juce::Rectangle<int> bounds)
{
    scale = s;
    setBounds (bounds);
}

void PianoKey::timerCallback()
{
    // One shot: each press or release schedules at most one repaint.
    stopTimer();

    if (drawnPressed != pressed)
        repaint();
}

void PianoKey::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    const auto w = kind == white ? 25.0f : 16.0f, h = kind == white ? 152.0f : 100.0f;
    // Either the mouse or the note bar draws the key down. drawnPressed records only pressed,
    // which is the state the timer compares.
    const bool isDown = pressed || playedByBar;
    g.drawImage (isDown ? down : up, { 0.0f, 0.0f, w * scale, h * scale }, juce::RectanglePlacement::stretchToFit);
    drawnPressed = pressed;

    if (isDown)
    {
        // A warm glow on the keys this editor plays.
        g.setColour (playedTint);
        g.fillRect (getLocalBounds());
    }

    if (instrumentNote)
    {
        // A lit bar near the front edge: the note sounds on the instrument.
        const float inset = 3.0f * scale, barHeight = 6.0f * scale;
        g.setColour (instrumentMark);
        // The bar sits 18 unscaled pixels above the key's bottom, inset 3 on each side.
        g.fillRoundedRectangle ({ inset, (h - 18.0f) * scale, w * scale - 2.0f * inset, barHeight }, 2.0f * scale);
    }
}
