/*
 * Builds the bank view together with its auditions, transfers and actions, adds the view hidden to
 * the owner, and routes every view and grid callback to the object that acts on it. Members are
 * constructed in declaration order, so actions comes last because it takes the view, transfers and
 * audition, and it is destroyed first.
 */
#include "BankViewPresenter.h"
#include "CurrentProgramActions.h"
#include "device/MidiCntrState.h"

BankViewPresenter::BankViewPresenter (MidiCntrState& c, juce::Component& owner, FileMan& files, CurrentProgramActions& cp)
    : controller (c), clipboard (cp), audition (c), transfers (c, owner), view (c),
      actions (c, view, transfers, audition, files)
{
    owner.addChildComponent (view);
    connectView();
}

BankViewPresenter::~BankViewPresenter() = default;

void BankViewPresenter::startTransfer (int operation, int bank)
{
    // Only the switch's state at this moment is passed, so the transfer gets a fixed true or
    // false.
    transfers.start (operation, bank, view.isCheckAfterSendingOn());
}

void BankViewPresenter::connectView()
{
    view.onBankChosen = [this] (int bank) { actions.bankChosen (bank); };
    view.onFileButton = [this] (juce::Component& at) { actions.showBankFileMenu (&at); };
    view.onMidiButton = [this] (juce::Component& at) { actions.showTransferMenu (&at); };
    view.onPresetsButton = [this] (juce::Component& at) { actions.showBankUtilityMenu (&at); };
    view.onUseLoadedData = [this] (bool on) { controller.useLoadedData = on; };
    // The presenter's own callbacks are checked at call time, so the owner may set them after
    // construction or leave them empty.
    view.onClose = [this] { if (onClose != nullptr) onClose(); };
    view.onAuditionSettings = [this] (const Audition::Settings& s) { audition.setSettings (s); };
    view.onBackToEdited = [this] { audition.goBack(); };
    view.getGrid().onGridCommand = [this] (StsGrid& grid) { actions.gridCommand (grid); };
    view.getGrid().onAudition = [this] (int bank, int slot) { actions.audition (bank, slot); };
    view.getGrid().onProgramDropped = [this] (int bank, int slot, const ProgramRecord& program)
    {
        controller.storeProgram (true, bank, slot, program);
    };
    // Every audition change redraws the audition controls, including whether BACK TO EDIT has a
    // program to restore.
    audition.onStateChange = [this] { view.showAudition (audition.getSettings(), audition.canGoBack()); };

    actions.copyToClipboard = [this] (const ProgramRecord& record) { clipboard.copy (record); };
    actions.clipboardProgram = [this] { return clipboard.clipboardProgram(); };
    actions.showCategoryMenu = [this] (int target, int bank, int slot)
    {
        // An empty callback makes the grid's category request do nothing.
        if (showCategoryMenu != nullptr)
            showCategoryMenu (target, bank, slot);
    };
}
