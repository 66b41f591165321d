#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

#include "controls/KeyPlayClass.h"
#include "controls/OctaveKeyClass.h"
#include "controls/PianoPad.h"
#include "controls/VelIndClass.h"
#include "controls/WheelCnt.h"
#include "device/DeviceEvent.h"

class TonvexAudioProcessor;
class MidiCntrState;

//==============================================================================
/**
    The keyboard panel at the bottom of the editor: the piano, the note bar for
    the computer keyboard, the octave strip, the velocity indicator, the pitch
    and modulation wheels and the status line. Its top 20 pixels are a grip
    that moves the panel up over the editor.

    It shows what the instrument plays (notes on the keys, the wheels), and
    lets go of every note it holds when the editor closes or the host's
    transport stops.
*/
class KeyBrd : public juce::Component
{
public:
    static constexpr int gripHeight = 20;
    static constexpr int topBarHeight = 54;

    explicit KeyBrd (TonvexAudioProcessor& processor);

    /** Hands the wheel's movements to the processor's edit entry. */
    static void connectWheel (WheelCnt&, TonvexAudioProcessor&);
    ~KeyBrd() override;

    /** Lays the panel out: scale s (at most 1), top y, width and height (times the scale). */
    void placeKeyboard (float s, int y, int width, int height);

    /** The connection status shown at the top left. */
    void setStatusText (const juce::String& text);
    const juce::String& getStatusText() const noexcept { return statusText; }

    /** Shows a note, the modulation wheel or pitch bend of the instrument; lets go of every
        note on a transport stop. Other events are ignored. */
    void showDeviceEvent (const DeviceEvent& event);

    /** Sends a note-off for every note the piano and the note bar hold. */
    void releaseAllNotes();

    /** A grip drag ended: the owner may snap the panel back. */
    std::function<void()> onGripReleased;

    PianoPad& getPiano() noexcept { return piano; }
    KeyPlayClass& getNoteBar() noexcept { return noteBar; }
    OctaveKeyClass& getOctaveStrip() noexcept { return octaveStrip; }
    VelIndClass& getVelocityIndicator() noexcept { return velocityIndicator; }
    WheelCnt& getPitchWheel() noexcept { return pitchWheel; }
    WheelCnt& getModWheel() noexcept { return modWheel; }
    float getScale() const noexcept { return scale; }
    bool isDragging() const noexcept { return dragging; }

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void startGripDrag (int y);
    void moveBy (int y);
    void endGripDrag();

    MidiCntrState& controller;
    float scale = 1.0f;
    juce::String statusText { "OFF-LINE" };
    int dragStart = 0;
    bool dragging = false;

    VelIndClass velocityIndicator;
    PianoPad piano;
    WheelCnt pitchWheel, modWheel;
    OctaveKeyClass octaveStrip;
    KeyPlayClass noteBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBrd)
};
