#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/EditorLook.h"
#include "editor/controls/LibBut.h"

//==============================================================================
/**
    The question box of the library and the preset bank: a title, a text to
    edit, an optional category to pick, and up to three answers ("OK", "NO",
    "Cancel"). The answer goes to the owner's callback with the two context
    numbers the box was opened with; the owner reads the text and category and
    closes it (it may delete the box from the callback). Return answers "OK"
    and Escape "Cancel" (or "OK" when that is the only answer).
*/
class TextInputCont : public juce::Component
{
public:
    static constexpr int noId = 1200, okId = 1201, cancelId = 1202;
    static constexpr int categoryBoxWidth = 280, categoryBoxHeight = 30, categoryBoxY = 94;

    /** "OK" was pressed, with the context numbers. */
    std::function<void (int contextA, int contextB)> onOk;
    /** "NO" was pressed, with the context numbers. */
    std::function<void (int contextA, int contextB)> onNo;
    /** "Cancel" was pressed, with the context numbers. */
    std::function<void (int contextA, int contextB)> onCancel;

    /** A hidden 600x400 box. */
    TextInputCont();
    ~TextInputCont() override;

    /** Fills and shows the box; a button with an empty text is hidden, a category below 0 hides the category. */
    void open (const juce::String& title, const juce::String& text, const juce::String& cancelText,
               const juce::String& okText, const juce::String& noText, int category, int contextA, int contextB);

    /** The text in the editor. */
    juce::String getText() const { return editor.getText(); }
    /** The title shown. */
    juce::String getTitle() const { return title.getText(); }
    /** The category shown, -1 for none. */
    int getCategory() const noexcept { return category; }
    /** The name of the category shown. */
    const juce::String& getCategoryName() const noexcept { return categoryName; }

    /** Shows or hides the text editor (a plain question has nothing to type). */
    void setEditorVisible (bool shouldShow);

    /** Shows another category (a choice from the category menu). */
    void setCategory (int category);

    /** The category box, empty while no category is shown. */
    juce::Rectangle<int> getCategoryBox() const noexcept;

    /** The "OK" button. */
    LibBut& getOkButton() noexcept { return ok; }
    /** The "NO" button. */
    LibBut& getNoButton() noexcept { return no; }
    /** The "Cancel" button. */
    LibBut& getCancelButton() noexcept { return cancel; }
    /** The text editor. */
    juce::TextEditor& getEditor() noexcept { return editor; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void answer (int id);

    juce::SharedResourcePointer<EditorLook> look;

    juce::Label title;
    juce::TextEditor editor;
    LibBut ok { "OK", okId }, cancel { "Cancel", cancelId }, no { "NO", noId };
    int contextA = 0, contextB = 0;
    int category = -1;
    juce::String categoryName;
    float titleFontHeight = 16.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputCont)
};
