#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class PianoKey;

//==============================================================================
/**
    The transparent layer over the piano that takes all mouse input for the keys.

    A press plays the key under the mouse; gliding with the button held releases
    the key left behind and plays the next one a drag event later; leaving the
    piano releases the key; letting go releases every key still down.
*/
class KeyOverlay : public juce::Component
{
public:
    /** The keys (in index order) it plays; they must outlive the overlay. */
    explicit KeyOverlay (juce::Array<PianoKey*> keys);

    /** The number of keys in use (65 after the first layout). */
    void setNumKeys (int n) noexcept { numKeys = juce::jlimit (0, keys.size(), n); }

    /** The key under (x, y): in the black-key band the last key whose boundary lies at or
        left of x, below it the white key under x; -1 for none. */
    int keyAt (int x, int y) const;

    /** Releases every key that is down. */
    void releaseAll();

    /** The key the mouse is on while dragging, -1 for none. */
    int getCurrentKey() const noexcept { return currentKey; }

    /** A press on the piano (the owner gives the keyboard focus to its note bar). */
    std::function<void()> onPressed;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::Array<PianoKey*> keys;
    int numKeys = 0, currentKey = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyOverlay)
};
