#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/EditorLook.h"
#include "editor/controls/StsBut.h"

//==============================================================================
/**
    The progress box of a bank transfer, laid over the whole editor: a bar that
    grows with the program number, the location being transferred, and a
    "CANCEL" button whose onClick the owner sets (id 999).
*/
class ProgBar : public juce::Component
{
public:
    static constexpr int minimum = 0, maximum = 127;
    static constexpr int boxWidth = 400, boxHeight = 40, trackWidth = 384, barHeight = 24;
    static constexpr int cancelId = 999;

    /** Covers an owner of the given size, with the box in its middle. */
    ProgBar (int ownerWidth, int ownerHeight);
    ~ProgBar() override;

    /** Shows a value (limited to 0..127) as a bar 3 pixels per step, and the text. */
    void setProgress (int value, const juce::String& text);

    /** The value. */
    int getValue() const noexcept { return value; }
    /** The location text shown. */
    juce::String getText() const { return label.getText(); }
    /** The width of the bar (3 pixels per step). */
    int getBarWidth() const noexcept { return bar.getWidth(); }
    /** The "CANCEL" button. */
    StsBut& getCancelButton() noexcept { return cancel; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::SharedResourcePointer<EditorLook> look;
    int value = 0, boxX, boxY;
    juce::TextButton track, bar;
    juce::Label label;
    StsBut cancel { "CANCEL", cancelId, StsBut::dialogKind };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgBar)
};
