/*
 * Turns a LibraryPrompt into a question in TextInputCont over a dimmed page and keeps one callback
 * in pending until a box button answers. finish reads the box's text and category, takes the
 * callback and closes before calling it, so each callback runs at most once and may ask the next
 * question. tell wraps a plain message as a prompt with a single "OK".
 */
#include "LibraryDialog.h"

namespace
{
    bool hasEditableName (LibraryPrompt::Kind kind)
    {
        // Only the two name prompts show an editable name and category.
        return kind == LibraryPrompt::programName || kind == LibraryPrompt::renameProgram;
    }
}

LibraryDialog::LibraryDialog()
{
    addAndMakeVisible (box);
    box.onOk = [this] (int, int) { finish (Answer::yes); };
    box.onNo = [this] (int, int) { finish (Answer::no); };
    box.onCancel = [this] (int, int) { finish (Answer::cancel); };
    setVisible (false);
}

void LibraryDialog::ask (const LibraryPrompt& prompt, Done done)
{
    // A prompt needing no answer shows nothing, and its callback is dropped without being called.
    if (! prompt.needsAnswer())
        return;

    pending = std::move (done);

    // Two answers are OK and CANCEL; three are YES, NO and CANCEL (the NO button in the middle).
    const auto& b = prompt.buttons;
    // For example, {"YES","NO","CANCEL"} gives YES, NO and CANCEL, while {"OK"} gives a single OK
    // with no NO or CANCEL.
    const bool threeAnswers = b.contains ("NO");
    const auto okText = threeAnswers ? juce::String ("YES") : b[0];
    const auto cancelText = b.contains ("CANCEL") ? juce::String ("CANCEL") : juce::String();
    const bool named = hasEditableName (prompt.kind);

    box.open (prompt.text, named ? prompt.proposedName : juce::String(), cancelText, okText,
              threeAnswers ? "NO" : "", named ? prompt.proposedCategory : -1, (int) prompt.kind, prompt.target);
    box.setEditorVisible (named);

    setVisible (true);
    toFront (true);

    if (named)
    {
        box.getEditor().grabKeyboardFocus();
        box.getEditor().selectAll();
    }
    else
    {
        box.grabKeyboardFocus();
    }
}

void LibraryDialog::tell (const juce::String& message, std::function<void()> done)
{
    LibraryPrompt prompt;
    // This is not a name kind, so the text editor stays hidden.
    prompt.kind = LibraryPrompt::programExists;
    prompt.text = message;
    prompt.buttons = { "OK" };
    ask (prompt, [done] (Answer, const juce::String&, int) { if (done != nullptr) done(); });
}

void LibraryDialog::close()
{
    pending = nullptr;
    setVisible (false);
}

void LibraryDialog::finish (Answer answer)
{
    const auto text = box.getText();
    const int category = box.getCategory();
    // The callback is moved out first, because close() clears pending.
    auto done = std::move (pending);
    close();

    if (done != nullptr)
        done (answer, text, category);
}

void LibraryDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));
    g.setColour (juce::Colour (0xff5a5a60));
    g.drawRect (box.getBounds().expanded (1), 1);
}

void LibraryDialog::resized()
{
    // The box is centred horizontally and its top sits a third of the way down the free space.
    box.setBounds ((getWidth() - boxWidth) / 2, (getHeight() - boxHeight) / 3, boxWidth, boxHeight);
}
