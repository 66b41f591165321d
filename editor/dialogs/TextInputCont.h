#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/EditorLook.h"
#include "editor/controls/LibBut.h"
#include "textmsgListener.h"

//==============================================================================
/**
    The question box of the library and the preset bank: a title, a text to
    edit, an optional category to pick, and up to three answers ("OK", "NO",
    "Cancel"). The answer goes to the listeners with the two context numbers
    the box was opened with; they read the text and category and close it.
*/
class TextInputCont : public juce::Component,
                      public LibButListener,
                      public juce::ChangeBroadcaster
{
public:
    static constexpr int noId = 1200, okId = 1201, cancelId = 1202;
    static constexpr int categoryBoxWidth = 280, categoryBoxHeight = 30, categoryBoxY = 94;

    TextInputCont();
    ~TextInputCont() override;

    /** Fills and shows the box; a button with an empty text is hidden, a category below 0 hides the category. */
    void open (const juce::String& title, const juce::String& text, const juce::String& cancelText,
               const juce::String& okText, const juce::String& noText, int category, int contextA, int contextB);

    void addListener (textmsgListener*);
    void removeListener (textmsgListener*);

    juce::String getText() const { return editor.getText(); }
    juce::String getTitle() const { return title.getText(); }
    int getCategory() const noexcept { return category; }
    const juce::String& getCategoryName() const noexcept { return categoryName; }

    /** Shows another category (a choice from the category menu). */
    void setCategory (int category);

    /** The category box, empty while no category is shown. */
    juce::Rectangle<int> getCategoryBox() const noexcept;

    LibBut& getOkButton() noexcept { return ok; }
    LibBut& getNoButton() noexcept { return no; }
    LibBut& getCancelButton() noexcept { return cancel; }
    juce::TextEditor& getEditor() noexcept { return editor; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    void libButClicked (LibBut*, int id) override;
    void libButEntered (LibBut*, int) override {}
    void libButLeft (LibBut*, int) override {}

private:
    juce::SharedResourcePointer<EditorLook> look;
    juce::CriticalSection listenerLock;
    juce::Array<textmsgListener*> listeners;

    juce::Label title;
    juce::TextEditor editor;
    LibBut ok { "OK", okId }, cancel { "Cancel", cancelId }, no { "NO", noId };
    int contextA = 0, contextB = 0;
    int category = -1;
    juce::String categoryName;
    float titleFontHeight = 16.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputCont)
};
