#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "StsGrid.h"
#include "controls/LCD_Comp.h"
#include "controls/StsBut.h"
#include "controls/SwitchLED.h"
#include "dialogs/RenameCnt.h"

class MidiCntrState;

//==============================================================================
/**
    The write dialog: picks a user-bank slot, a name and a category for the
    current program. The display shows the target; a click on its name opens
    the rename box, a click on its category the category menu. Return writes
    (or, in the rename box, takes the name) and Escape cancels (or closes the
    rename box), as in every dialog of the editor.

    It only chooses; its owner writes (onWrite) or closes it (onCancel).
*/
class WriteSnd : public juce::Component
{
public:
    static constexpr int writeId = 999, cancelId = 999;

    /** "WRITE" (or Return): the target, name and category are chosen. */
    std::function<void()> onWrite;
    /** "CANCEL" (or Escape). */
    std::function<void()> onCancel;

    /** Opens on a slot (a factory slot opens on the same program of the first user bank),
        with the program's name and category. */
    WriteSnd (MidiCntrState& model, int bank, int program, const juce::String& name, int category);
    ~WriteSnd() override;

    /** Places the dialog at y with the given size. */
    void layoutAt (int y, int width, int height);

    /** The name cut to its first 16 characters and filled with blanks to 16. */
    static juce::String fixedName (const juce::String& text);

    /** Takes a new name (fixed to 16 characters) and shows it. */
    void setName (const juce::String& text);
    /** Takes a category and shows it. */
    void setCategory (int category);

    /** Opens the rename box over the dialog with the name. */
    void openRename();
    /** Takes the rename box's text as the name (accept) or not, and closes the box. */
    void closeRename (bool accept);

    int getTargetBank() const noexcept { return targetBank; }
    int getTargetProgram() const noexcept { return targetProgram; }
    const juce::String& getName() const noexcept { return name; }
    int getCategory() const noexcept { return category; }
    bool isCheckOn() const noexcept { return checkSwitch.getState(); }

    StsGrid& getGrid() noexcept { return grid; }
    LCD_Comp& getDisplay() noexcept { return display; }
    StsBut& getWriteButton() noexcept { return writeButton; }
    StsBut& getCancelButton() noexcept { return cancelButton; }
    StsBut& getBankButton (int b) noexcept { return *bankButtons[b]; }
    SwitchLED& getCheckSwitch() noexcept { return checkSwitch; }
    /** The rename box while it is open, else nullptr. */
    RenameCnt* getRename() const noexcept { return rename.get(); }

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void showTarget();
    void showBank (int bank);

    MidiCntrState& model;
    juce::OwnedArray<StsBut> bankButtons;
    StsBut writeButton { "WRITE", writeId, StsBut::dialogKind };
    StsBut cancelButton { "CANCEL", cancelId, StsBut::dialogKind };
    SwitchLED checkSwitch { "Check After Writing", 12.0f };
    StsGrid grid;
    LCD_Comp display;
    std::unique_ptr<RenameCnt> rename;

    int targetBank = 0, targetProgram = 0;
    juce::String name;
    int category = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteSnd)
};
