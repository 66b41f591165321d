#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/GlbCont.h"

class MidiCntrState;

//==============================================================================
/**
    The global settings panel: one GlbCont per global the instrument shows,
    with the names of menus and switches drawn beside them, and a close mark
    in the top-right corner.
*/
class Global_Container : public juce::Component
{
public:
    /** Called when the close mark is pressed. */
    std::function<void()> onClose;

    /** Builds the controls of globals 0..25 (11, 21 and 24 placed out of sight); 600x400. */
    explicit Global_Container (MidiCntrState& model);

    /** The control of global k, nullptr outside 0..25. */
    GlbCont* getControl (int k) const noexcept { return controls[k]; }

    /** Where the close mark reacts. */
    juce::Rectangle<int> getCloseArea() const noexcept { return { getWidth() - 26, 9, 16, 16 }; }

    /** Repaints every control (the instrument's globals arrived). */
    void refresh();

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::OwnedArray<GlbCont> controls;
    juce::Image closeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Global_Container)
};
