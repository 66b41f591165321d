#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/EditorLook.h"
#include "editor/controls/StsBut.h"

//==============================================================================
/**
    The progress box of a bank transfer, laid over the whole editor: a bar that
    grows with the program number, the location being transferred, and a
    "CANCEL" button whose onClick the owner sets (id 999).

    Above the bar a title says what runs; below it the box can show a message
    with up to two choices (a program that did not arrive, the outcome of a
    check), reported through onChoice.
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

    /** Called with 1 or 2 when the first or second choice of a message is clicked. */
    std::function<void (int choice)> onChoice;

    /** Covers an owner of a new size, the box in its middle again. */
    void setOwnerSize (int ownerWidth, int ownerHeight);

    /** Shows a value (limited to 0..127) as a bar 3 pixels per step, and the text. */
    void setProgress (int value, const juce::String& text);

    /** Says what runs, above the bar. */
    void setTitle (const juce::String& text);
    /** The title. */
    juce::String getTitle() const { return title.getText(); }

    /** Shows a message with its choices (an empty text leaves a choice out). */
    void showMessage (const juce::String& text, const juce::String& firstChoice, const juce::String& secondChoice = {});
    /** Takes the message and its choices away. */
    void clearMessage();
    /** The message shown, empty for none. */
    juce::String getMessage() const { return message.getText(); }
    /** A choice button (1 or 2). */
    StsBut& getChoiceButton (int choice) noexcept { return choice == 1 ? firstChoice : secondChoice; }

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
    juce::Rectangle<int> messageArea() const;

    juce::SharedResourcePointer<EditorLook> look;
    int value = 0, boxX, boxY;
    juce::TextButton track, bar;
    juce::Label label, title, message;
    StsBut cancel { "CANCEL", cancelId, StsBut::dialogKind };
    StsBut firstChoice { "", 1, StsBut::dialogKind }, secondChoice { "", 2, StsBut::dialogKind };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgBar)
};
