#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "Audition.h"
#include "StsGrid.h"
#include "controls/StsBut.h"
#include "controls/SwitchLED.h"

class MidiCntrState;

//==============================================================================
/**
    The bank view, shown in place of the parameter pages: the eight bank
    buttons, the program grid, the category buttons that turn the grid into a
    list of one category over the user banks, the buttons of the bank file,
    transfer and utility menus, and the audition controls.

    It shows and reports; its owner acts. The grid reports its own commands.
*/
class BankComp : public juce::Component
{
public:
    static constexpr int numCategoryButtons = 28, numShownCategories = 26;
    static constexpr int fileId = 6, okId = 0;

    /** A bank button: the grid already shows that bank. */
    std::function<void (int bank)> onBankChosen;
    /** "FILE", "MIDI" and "PRESETS": their buttons, for the menus to open at. */
    std::function<void (juce::Component& button)> onFileButton, onMidiButton, onPresetsButton;
    /** The "Use Loaded Data" switch, with its new state. */
    std::function<void (bool on)> onUseLoadedData;
    /** "OK": close the view. */
    std::function<void()> onClose;
    /** The audition settings changed. */
    std::function<void (const Audition::Settings&)> onAuditionSettings;
    /** "BACK TO EDIT": restore the program from before the auditions. */
    std::function<void()> onBackToEdited;

    explicit BankComp (MidiCntrState& model);

    /** Places everything for a view at y of the given size. */
    void layoutAt (int y, int width, int height);

    /** The grid. */
    StsGrid& getGrid() noexcept { return grid; }

    /** Lights the button of the bank the grid shows (none in category mode). */
    void showBankButtons();
    /** Shows the "Use Loaded Data" lamp. */
    void setUseLoadedData (bool on) { useLoadedData.setState (on); }
    /** Shows the audition settings and whether there is an edited program to go back to. */
    void showAudition (const Audition::Settings& settings, bool canGoBack);
    /** The option "Check After Sending" for transmissions. */
    bool isCheckAfterSendingOn() const noexcept { return checkAfterSending.getState(); }

    /** Bank button b (0..7). */
    StsBut& getBankButton (int b) noexcept { return *bankButtons[b]; }
    /** Category button k (0..27). */
    StsBut& getCategoryButton (int k) noexcept { return *categoryButtons[k]; }
    StsBut& getFileButton() noexcept { return fileButton; }
    StsBut& getMidiButton() noexcept { return midiButton; }
    StsBut& getPresetsButton() noexcept { return presetsButton; }
    StsBut& getOkButton() noexcept { return okButton; }
    StsBut& getBackButton() noexcept { return backButton; }
    SwitchLED& getUseLoadedDataSwitch() noexcept { return useLoadedData; }
    SwitchLED& getTestNoteSwitch() noexcept { return testNote; }
    SwitchLED& getCheckAfterSendingSwitch() noexcept { return checkAfterSending; }

    /** The note and length choices of the test note (for the menus and tests). */
    void chooseTestNote (int note);
    void chooseTestLength (int ms);

    void paint (juce::Graphics&) override;

private:
    void addButton (StsBut& button, int w = 70);
    void reportAudition();

    StsGrid grid;
    juce::OwnedArray<StsBut> bankButtons, categoryButtons;
    StsBut fileButton { "FILE", fileId, StsBut::functionKind };
    StsBut midiButton { "MIDI", fileId, StsBut::functionKind };
    StsBut presetsButton { "PRESETS", fileId, StsBut::functionKind };
    StsBut okButton { "OK", okId, StsBut::dialogKind };
    SwitchLED useLoadedData { "Use Loaded Data", 12.0f };
    SwitchLED checkAfterSending { "Check After Sending", 12.0f };

    SwitchLED testNote { "Test Note", 12.0f };
    StsBut noteButton { "C4", 0, StsBut::functionKind };
    StsBut lengthButton { "500 ms", 0, StsBut::functionKind };
    StsBut backButton { "BACK TO EDIT", 0, StsBut::dialogKind };
    Audition::Settings audition;

    juce::Image wordmark, mark;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankComp)
};
