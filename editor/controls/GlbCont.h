#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

//==============================================================================
/**
    One global setting of the instrument in the global settings panel: a knob,
    a switch lamp or a drop-down menu, by the global's kind.

    It shows the controller's stored value whenever it paints and changes the
    value only through the controller's setGlobal (which clamps, stores and
    sends NRPN 1024 + k), so that what it shows is what the instrument was sent.
*/
class GlbCont : public juce::Component
{
public:
    /** The control of global k (0..25), drawn by the global's kind. */
    GlbCont (MidiCntrState& model, int k);

    /** The global number. */
    int getGlobalNumber() const noexcept { return k; }
    /** The value shown: the controller's stored value. */
    int getValue() const noexcept;
    /** The knob frame the last paint drew (knobs only). */
    int getKnobFrame() const noexcept { return knobFrame; }

    /** The knob frame of a value: 290 v / max / 5.35 rounded, limited to 0..56. */
    static int knobFrameFor (int value, int maximum) noexcept;

    /** The menu of the global's values (item id = value + 1), values without text left out. */
    juce::PopupMenu buildValueMenu() const;
    /** Carries out a menu choice (0 = dismissed). */
    void handleValueMenu (int result);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    enum Kind { menuKind = 0, switchKind = 1, knobKind = 3 };

    void set (int value);
    void paintKnob (juce::Graphics&);
    void paintSwitch (juce::Graphics&);
    void paintMenu (juce::Graphics&);

    MidiCntrState& model;
    const int k;
    int kind = knobKind, maximum = 0;
    juce::Image knobStrip, lamp, menuBar, menuArrow, menuFrame;
    int dragStartValue = 0, knobFrame = 0;
    bool knobPressed = false, menuPressed = false;
    juce::Point<int> pressPoint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbCont)
};
