#pragma once

#include "editor/dialogs/TextInputCont.h"
#include "library/LibraryPrompt.h"

//==============================================================================
/**
    The questions of a library window page: it dims the page, refuses clicks
    outside the question box and shows a TextInputCont in its middle, filled
    from a LibraryPrompt (a name and category to edit for the name questions,
    none for the others) or with a plain message and "OK".

    The answer (YES or OK, NO, CANCEL) reaches the callback once, with the text
    and category of the box; the box closes before the callback runs, so the
    callback may open the next question.
*/
class LibraryDialog : public juce::Component
{
public:
    using Answer = LibraryPrompt::Answer;
    using Done = std::function<void (Answer answer, const juce::String& text, int category)>;

    static constexpr int boxWidth = 600, boxHeight = 200;

    /** Hidden until asked. */
    LibraryDialog();

    /** Asks the prompt's question. */
    void ask (const LibraryPrompt& prompt, Done done);

    /** Shows a message with "OK". */
    void tell (const juce::String& message, std::function<void()> done = {});

    /** True while a question is up. */
    bool isOpen() const noexcept                    { return isVisible(); }

    /** The box (for tests and its texts). */
    TextInputCont& getBox() noexcept                { return box; }

    /** Closes without an answer. */
    void close();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void finish (Answer answer);

    TextInputCont box;
    Done pending;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryDialog)
};
