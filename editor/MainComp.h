#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "BankViewPresenter.h"
#include "CurrentProgramActions.h"
#include "DifferenceLists.h"
#include "EditorMenus.h"
#include "EditorPanel.h"
#include "KeyBrd.h"
#include "MidiMonitorWindow.h"
#include "MIDI_Setup.h"
#include "MidiSetupPresenter.h"
#include "WriteSnd.h"
#include "device/DeviceEvent.h"
#include "device/InstrumentFinder.h"
#include "dialogs/AboutPanel.h"
#include "dialogs/ProgBar.h"
#include "library/FileMan.h"

class TonvexAudioProcessor;
class MidiCntrState;
class Lib_Manager_Win;

//==============================================================================
/**
    The editor's main component: it owns the panels and overlays, lays them
    out, and dispatches the top bar's buttons and the device controller's
    events. The pop-up menus (EditorMenus), the current program's clipboard and
    files (CurrentProgramActions), the difference lists (DifferenceLists), the
    bank view with its transfers (BankViewPresenter) and the MIDI page
    (MidiSetupPresenter) are classes of their own that it holds.

    It drains the controller's editor events on the message thread, a few
    dozen times a second, and hands each to one dispatcher (handleDeviceEvent),
    which only calls component methods with plain arguments.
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
    void startTransfer (int operation, int bank) { bankView->startTransfer (operation, bank); }

    /** Ends a transfer: closes the progress box. */
    void endTransfer() { bankView->getTransfers().end(); }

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

    /** The pop-up menus of the top bar and the program display. */
    EditorMenus& getMenus() noexcept { return *menus; }
    /** The clipboard and the files of the current program. */
    CurrentProgramActions& getCurrentProgram() noexcept { return currentProgram; }
    /** The difference lists. */
    DifferenceLists& getDifferences() noexcept { return differences; }
    /** The difference list while it is shown, else nullptr. */
    DiffView* getDiffView() const noexcept { return differences.getView(); }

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
    ProgBar* getProgressBar() const noexcept { return bankView->getTransfers().getProgressBar(); }
    /** True while a bank transfer runs. */
    bool isTransferInProgress() const noexcept { return bankView->getTransfers().isInProgress(); }
    /** The bank transfers. */
    TransferCont& getTransfers() noexcept { return bankView->getTransfers(); }
    /** The bank view. */
    BankComp& getBankComp() noexcept { return bankView->getView(); }
    /** What the bank view does. */
    BankActions& getBankActions() noexcept { return bankView->getActions(); }
    /** The auditions of the bank view. */
    Audition& getAudition() noexcept { return bankView->getAudition(); }
    /** The write dialog while it is open, else nullptr. */
    WriteSnd* getWriteDialog() const noexcept { return writeDialog.get(); }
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
    void closeOverlaysForPage();

    //==============================================================================
    TonvexAudioProcessor& processor;
    MidiCntrState& controller;
    Geometry geometry;
    juce::MemoryBlock layoutRead;
    FileMan fileMan;

    CurrentProgramActions currentProgram;
    DifferenceLists differences;

    std::unique_ptr<EditorPanel> editorPanel;
    std::unique_ptr<Lib_Manager_Win> libraryWindow;
    std::unique_ptr<AboutPanel> aboutPanel;
    std::unique_ptr<MidiSetupPresenter> midiPage;
    std::unique_ptr<KeyBrd> keyboard;
    std::unique_ptr<MidiMonitorPanel> monitorPanel;
    std::unique_ptr<MidiMonitorWindow> monitorWindow;
    std::unique_ptr<WriteSnd> writeDialog;
    std::unique_ptr<BankViewPresenter> bankView;
    std::unique_ptr<EditorMenus> menus;

    bool writeDialogShown = false, aboutShown = false;
    bool bankViewShown = false;
    int panelHeightBeforeBanks = 0;

    juce::String statusText { offlineText };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
