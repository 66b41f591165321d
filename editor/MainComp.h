#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Audition.h"
#include "BankActions.h"
#include "BankComp.h"
#include "EditorPanel.h"
#include "KeyBrd.h"
#include "MidiMonitorWindow.h"
#include "MIDI_Setup.h"
#include "MidiSetupPresenter.h"
#include "TransferCont.h"
#include "WriteSnd.h"
#include "device/DeviceEvent.h"
#include "device/InstrumentFinder.h"
#include "dialogs/AboutPanel.h"
#include "dialogs/DiffView.h"
#include "dialogs/ProgBar.h"
#include "library/FileMan.h"
#include "model/DSI_Program.h"

class TonvexAudioProcessor;
class MidiCntrState;
class Lib_Manager_Win;

//==============================================================================
/**
    The editor's hub. It owns the panels and dialogs, lays them out, turns the
    top bar's buttons into actions and pop-up menus, and turns the device
    controller's events into display updates.

    It drains the controller's editor events on the message thread, a few
    dozen times a second, and hands each to one dispatcher (handleDeviceEvent),
    which only calls component methods with plain arguments.

    Every pop-up menu has a build function (what the menu offers), a show
    function (the asynchronous pop-up) and a handle function (what a chosen item
    does, 0 = dismissed): the pop-up's callback calls the handle function, and
    so can a test.
*/
class MainComp : public juce::Component,
                 private juce::Timer
{
public:
    static constexpr int defaultWidth = 1200, defaultHeight = 730;
    static constexpr int keyboardHeight = 172;
    static constexpr int minimumStripHeight = 200;

    /** Status texts of the connection to the instrument. */
    static constexpr const char* onlineText = "DSI:  PROPHET 12 MDL ON-LINE";
    static constexpr const char* offlineText = "OFF-LINE";

    /** Targets of the category menu. */
    enum CategoryTarget { bankGridCategory = 86, currentProgramCategory = 87, bankSlotCategory = 88,
                          writeDisplayCategory = 89, writeGridCategory = 90 };

    /** The remembered geometry: read from the layout file at start, written back at the end. */
    struct Geometry
    {
        juce::Rectangle<int> displayArea, mainBounds, panelBounds, keyboardBounds;
        juce::Rectangle<int> storedPanelBounds, storedKeyboardBounds;
        float keyboardScale = 1.0f, storedKeyboardScale = 1.0f;
        float zoom = 1.0f, storedZoom = 1.0f;
    };

    /** Called after the grip changed the component's size, so that the window can follow. */
    std::function<void()> onSizeRequest;

    /** Reads the layout, builds the panels, sizes itself, shows the current program and probes the instrument. */
    explicit MainComp (TonvexAudioProcessor&);
    ~MainComp() override;

    //==============================================================================
    /** Places the panels for the current size and overlays. */
    void layoutChildren();

    /** Opens or closes the about panel. */
    void showAbout (bool shouldShow);

    /** Opens the MIDI page filled from the controller (and probes the instrument), or closes it
        (and writes the port file). */
    void showMidiSetup (bool shouldShow);

    /** The MIDI page's input choice (0 = "NONE"): opens it, shows the outcome, probes and saves. */
    void chooseInputPort (int position);
    /** The MIDI page's output choice (0 = "NONE"): opens it, shows the outcome, probes and saves. */
    void chooseOutputPort (int position);
    /** The MIDI page's clock switch: stored, probed and saved. */
    void setClockOption (bool on);
    /** The MIDI page's "Total Recall" switch: stored and saved. */
    void setTotalRecallOption (bool on);
    /** The MIDI page's latency panel: the controller takes the delay table. */
    void setDelays (int delayMode, const juce::Array<int>& delays);
    /** The MIDI page's "OK": probes, saves the settings and closes the page. */
    void closeMidiSetupWithOk();
    /** "Find instrument": looks for the instrument on every port and connects to the first pair that answers. */
    void findInstrument();
    /** Shows the outcome of a search and connects to the first pair found. */
    void instrumentSearchFinished (const std::vector<InstrumentFinder::Match>& matches);
    /** Shows the controller's ports and their state on the MIDI page, when it is open. */
    void refreshMidiSetup();
    /** Shows the lamps, the status and the globals on the MIDI page, if it is up. */
    void refreshMidiSetupStatus();

    /** Opens the MIDI monitor: a window of its own in the standalone program, a panel over
        the editor (closing the MIDI page) inside a host. */
    void showMidiMonitor();
    /** Opens the monitor in a window of its own or as a panel over the editor. */
    void openMidiMonitor (bool ownWindow);
    /** Closes the monitor, wherever it is. */
    void closeMidiMonitor();
    /** The monitor while it is open, else nullptr. */
    MidiMonitorPanel* getMidiMonitor() const noexcept;
    /** True while the monitor has a window of its own. */
    bool isMidiMonitorInWindow() const noexcept { return monitorWindow != nullptr; }

    /** Starts a bank transfer with a progress box over the editor: receptions (0, 777, 778)
        and transmissions (100, 887, 888). */
    void startTransfer (int operation, int bank);

    /** Ends a transfer: closes the progress box. */
    void endTransfer();

    /** Shows the bank view in place of the parameter pages, or the pages again. */
    void showBankView (bool shouldShow);
    /** True while the bank view is shown. */
    bool isBankViewShown() const noexcept { return bankViewShown; }

    /** Opens the write dialog on the current location, or closes it. */
    void showWriteDialog (bool shouldShow);
    /** The write dialog's "WRITE": stores and sends the program, checks it when asked, closes. */
    void writeFromDialog();

    /** The action of a function button of the top bar. */
    void runFunctionButton (int id);

    /** One event of the device controller. */
    void handleDeviceEvent (const DeviceEvent& event);

    /** The grip: mode 320 starts a drag, 322 ends it, other modes ask for a strip height. */
    void setZoomHeight (int mode, int height);

    /** Shows the current program again everywhere (the refresh event). */
    void refreshAll();

    /** Creates the library window on first use, shows it and brings it to the front. */
    void openLibraryWindow();

    /** The library window once it was opened, else nullptr. */
    Lib_Manager_Win* getLibraryWindow() const noexcept { return libraryWindow.get(); }

    /** The file dialogs of this editor (and of its library window). */
    FileMan& getFileMan() noexcept { return fileMan; }

    /** Copies the current program to the clipboard. */
    void copyCurrentProgram();

    /** Writes the current program back and posts a refresh, so that every display shows it again. */
    void refreshCurrentProgram();

    /** Shows how two programs differ over the editor (replacing a list already shown). */
    void showDifferences (const ProgramRecord& left, const ProgramRecord& right,
                          const juce::String& leftTitle, const juce::String& rightTitle);
    /** Closes the difference list. */
    void closeDifferences();
    /** The difference list while it is shown, else nullptr. */
    DiffView* getDiffView() const noexcept { return diffView.get(); }
    /** How the edited program differs from the one stored in its slot. */
    void showDifferencesToStored();
    /** How the program stored in another slot (0..791) differs from the current slot's. */
    void showDifferencesToSlot (int slot);
    /** How the first program of a file the person chooses differs from the current slot's. */
    void showDifferencesToFile();

    //==============================================================================
    /** EDIT: copy, paste, the difference lists and the pages of the voice parameters. */
    juce::PopupMenu buildEditMenu() const;
    /** Pops the EDIT menu up below its button. */
    void showEditMenu();
    /** Carries out an EDIT item. */
    void handleEditMenu (int result);

    /** FILE: load a program, save the current one, about. */
    juce::PopupMenu buildFileMenu() const;
    /** Pops the FILE menu up below its button. */
    void showFileMenu();
    /** Carries out a FILE item. */
    void handleFileMenu (int result);

    /** SEND: the current program or the preset bank's current entry. */
    juce::PopupMenu buildSendMenu() const;
    /** Pops the SEND menu up below its button. */
    void showSendMenu();
    /** Carries out a SEND item. */
    void handleSendMenu (int result);

    /** The sixteen MIDI channels, the current one ticked. */
    juce::PopupMenu buildChannelMenu() const;
    /** Pops the channel menu up at the channel label. */
    void showChannelMenu();
    /** Sets the channel of everything sent (1..16). */
    void handleChannelMenu (int result);

    /** The user banks, then the programs of the current bank. */
    juce::PopupMenu buildProgramMenu() const;
    /** Pops the program menu up at the mouse. */
    void showProgramMenu();
    /** Chooses a bank or a program and selects it on the instrument. */
    void handleProgramMenu (int result);

    /** Pops the category menu up for a target (86..90), with the slot it concerns. */
    void showCategoryMenu (int target, int bank = 0, int slot = 0);
    /** Gives the chosen category to the target. */
    void handleCategoryMenu (int target, int bank, int slot, int result);

    //==============================================================================
    /** The panel with the top bar and the strip. */
    EditorPanel& getEditorPanel() noexcept { return *editorPanel; }
    /** The geometry as it will be written to the layout file. */
    const Geometry& getGeometry() const noexcept { return geometry; }
    /** The connection status shown on the keyboard panel. */
    const juce::String& getStatusText() const noexcept { return statusText; }
    /** The MIDI page while it is open, else nullptr. */
    MIDI_Setup* getMidiSetup() const noexcept { return midiPage != nullptr ? midiPage->getPage() : nullptr; }
    /** True while the about panel is up. */
    bool isAboutShown() const noexcept { return aboutShown; }
    /** The about panel while it is up, else nullptr. */
    AboutPanel* getAboutPanel() const noexcept { return aboutPanel.get(); }
    /** The progress box while a transfer runs, else nullptr. */
    ProgBar* getProgressBar() const noexcept { return transfers.getProgressBar(); }
    /** True while a bank transfer runs. */
    bool isTransferInProgress() const noexcept { return transfers.isInProgress(); }
    /** The bank transfers. */
    TransferCont& getTransfers() noexcept { return transfers; }
    /** The bank view. */
    BankComp& getBankComp() noexcept { return *bankComp; }
    /** What the bank view does. */
    BankActions& getBankActions() noexcept { return *bankActions; }
    /** The auditions of the bank view. */
    Audition& getAudition() noexcept { return audition; }
    /** The write dialog while it is open, else nullptr. */
    WriteSnd* getWriteDialog() const noexcept { return writeDialog.get(); }
    /** True once a program was copied. */
    bool isClipboardFilled() const noexcept { return clipboardFilled; }
    /** Where the keyboard panel is. */
    juce::Rectangle<int> getKeyboardArea() const noexcept { return keyboard->getBounds(); }
    /** The keyboard panel. */
    KeyBrd& getKeyboard() noexcept { return *keyboard; }

    /** Makes every editor measure against this display area (an empty one restores the real displays). */
    static void setDisplayAreaForTesting (juce::Rectangle<int> area);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    /** Ctrl+Z undoes, Ctrl+Shift+Z redoes (Cmd on macOS). */
    bool keyPressed (const juce::KeyPress&) override;

private:
    //==============================================================================
    void timerCallback() override;
    void readLayout();
    void writeLayout() const;
    void storeDisplayArea();
    void sizeForDisplay();
    void applyStoredZoom();
    void placeKeyboard (int y);
    void snapKeyboard();
    void connectControls();
    void displayZoneClicked (int zone);
    void showStatus (const juce::String& text);
    void selectPage (int key);
    void connectBankView();
    void closeOverlaysForPage();
    void selectCurrentSlot();
    void loadProgram (const ProgramRecord& record);
    juce::String currentProgramName() const;
    juce::String slotTitle (int slot, const juce::String& what) const;

    //==============================================================================
    TonvexAudioProcessor& processor;
    MidiCntrState& controller;
    Geometry geometry;
    FileMan fileMan;

    std::unique_ptr<EditorPanel> editorPanel;
    std::unique_ptr<Lib_Manager_Win> libraryWindow;
    std::unique_ptr<AboutPanel> aboutPanel;
    std::unique_ptr<MidiSetupPresenter> midiPage;
    std::unique_ptr<DSI_Program> clipboard;
    std::unique_ptr<KeyBrd> keyboard;
    std::unique_ptr<MidiMonitorPanel> monitorPanel;
    std::unique_ptr<MidiMonitorWindow> monitorWindow;
    std::unique_ptr<DiffView> diffView;
    std::unique_ptr<BankComp> bankComp;
    std::unique_ptr<WriteSnd> writeDialog;
    Audition audition;
    TransferCont transfers;
    std::unique_ptr<BankActions> bankActions;

    bool writeDialogShown = false, aboutShown = false;
    bool clipboardFilled = false;
    bool bankViewShown = false;
    int panelHeightBeforeBanks = 0;

    juce::String statusText { offlineText };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
