#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/EditorLook.h"
#include "editor/controls/StsBut.h"

//==============================================================================
/**
    The small rename box of the write dialog: a one-line name editor with
    "Cancel" (id 1113) and "OK" (id 1111). The owner sets both buttons' onClick
    and reads the name after "OK".
*/
class RenameCnt : public juce::Component
{
public:
    static constexpr int okId = 1111, cancelId = 1113;

    /** A 180x50 box at the position, holding the name. */
    RenameCnt (juce::Point<int> position, const juce::String& name);
    ~RenameCnt() override;

    /** The text in the editor. */
    juce::String getText() const { return editor.getText(); }
    /** The text editor. */
    juce::TextEditor& getEditor() noexcept { return editor; }
    /** The "OK" button. */
    StsBut& getOkButton() noexcept { return ok; }
    /** The "Cancel" button. */
    StsBut& getCancelButton() noexcept { return cancel; }

    void paint (juce::Graphics&) override;

private:
    juce::SharedResourcePointer<EditorLook> look;
    juce::TextEditor editor;
    StsBut ok { "OK", okId, StsBut::dialogKind }, cancel { "Cancel", cancelId, StsBut::dialogKind };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};
