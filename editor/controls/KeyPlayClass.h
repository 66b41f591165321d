#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>

class MidiCntrState;

//==============================================================================
/**
    The note bar: plays the instrument from the computer keyboard while it has
    the keyboard focus, and shows for a moment what it did.

    Z S X D C V G B H N J M play an octave from the base note, O and P move
    the octave, U and I the velocity, Space sends a note-off for every note.
    In mode 100 the digits ask the editor for a page. Keys it does not use are
    left to whoever comes next (the host, inside a plug-in window).

    A note goes off when its key comes up, whatever octave the bar has moved
    to meanwhile, and every note still held goes off when the bar loses the
    focus or goes away.
*/
class KeyPlayClass : public juce::Component,
                     private juce::Timer
{
public:
    static constexpr int pageSelectMode = 100;

    /** A bar for the controller; mode says what digit keys do (100 page select, 101 and
        102 nothing, others leave them to the host). */
    KeyPlayClass (MidiCntrState& controller, int mode);
    ~KeyPlayClass() override;

    /** Shows a text for 750 ms. */
    void showMessage (const juce::String& text);

    /** Sends a note-off for every note the bar holds. */
    void releaseAll();

    /** Colours and the font height of the message. */
    void setLook (juce::Colour background, juce::Colour text, float fontHeight);

    const juce::String& getMessage() const noexcept { return message; }
    int getBaseNote() const noexcept { return baseNote; }
    int getVelocity() const noexcept { return velocity; }
    /** True while the bar has switched the note on. */
    bool isNoteOn (int note) const noexcept { return juce::isPositiveAndBelow (note, 128) && noteTable[(size_t) note] != 0; }

    /** Whether a key is held now; tests replace the keyboard's own answer. */
    std::function<bool (int keyCode)> isKeyDown = [] (int keyCode) { return juce::KeyPress::isKeyCurrentlyDown (keyCode); };

    /** A note the bar plays started (true) or stopped. */
    std::function<void (int note, bool playing)> onNote;

    /** The bar lends its mouse input to its owner (positions in the owner's coordinates). */
    std::function<void (juce::Point<int>)> onMousePressed, onMouseDragged, onMouseReleased;

    //==============================================================================
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void timerCallback() override;
    void playKey (int offset);
    void noteOff (int note);
    juce::Point<int> inParent (const juce::MouseEvent&) const;

    MidiCntrState& controller;
    const int mode;
    int velocity = 100, baseNote = 36;
    float fontHeight = 12.0f;
    juce::Colour background { 0xff0a0a0a }, textColour { 0xffffffff };
    juce::String message;
    std::array<juce::uint8, 128> noteTable {};
    std::array<int, 12> keyNotes;   // the note each note key started, -1 while up

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyPlayClass)
};
