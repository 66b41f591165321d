#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/EditorLook.h"
#include "editor/controls/LibBut.h"

//==============================================================================
/**
    The store box of the preset bank: "Preset name:" with the name to give the
    current program, "Replace:" with the entry it goes into, "OK" and "CANCEL".
    "OK" (or Return) reports the entry and the name; both answers close the box,
    which then moves off-screen (to -100, -100, 50 x 50) and hides.
*/
class TextSetCurCont : public juce::Component
{
public:
    static constexpr int okId = 1201, cancelId = 1202;

    /** "OK": the chosen entry (0..98) and the name typed. */
    std::function<void (int entry, const juce::String& name)> onStore;
    /** "CANCEL". */
    std::function<void()> onCancel;

    TextSetCurCont();
    ~TextSetCurCont() override;

    /** Opens over the given area: the entries' names to choose from, the entry chosen at
        first and the name proposed. */
    void open (juce::Rectangle<int> area, const juce::StringArray& entryNames, int entry, const juce::String& name);

    /** The entry chosen (0..98). */
    int getEntry() const                                { return targets.getSelectedItemIndex(); }
    /** Chooses an entry. */
    void setEntry (int entry)                           { targets.setSelectedItemIndex (entry, juce::dontSendNotification); }
    /** The name typed. */
    juce::String getName() const                        { return editor.getText(); }
    juce::TextEditor& getEditor() noexcept              { return editor; }
    LibBut& getOkButton() noexcept                      { return ok; }
    LibBut& getCancelButton() noexcept                  { return cancel; }

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void answer (int id);
    void closeBox();

    juce::SharedResourcePointer<EditorLook> look;
    juce::Label namePrompt, targetPrompt;
    juce::TextEditor editor;
    juce::ComboBox targets;
    LibBut ok { "OK", okId }, cancel { "CANCEL", cancelId };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSetCurCont)
};
