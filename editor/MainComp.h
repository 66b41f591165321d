#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "EditorPanel.h"
#include "device/MidiCntrStateListener.h"
#include "device/stateListener.h"
#include "dialogs/AboutPanel.h"
#include "dialogs/ProgBar.h"
#include "model/DSI_Program.h"

class TonvexAudioProcessor;
class MidiCntrState;

//==============================================================================
/**
    The editor's hub. It owns the panels and dialogs, lays them out, turns the
    top bar's buttons into actions and pop-up menus, and turns the device
    controller's events into display updates.

    The controller reaches it from any thread through its listener calls, which
    only trigger an asynchronous update; the update takes the controller's
    event queue whole on the message thread and handles each event in order.

    Every pop-up menu has a build function (what the menu offers), a show
    function (the asynchronous pop-up) and a handle function (what a chosen item
    does, 0 = dismissed): the pop-up's callback calls the handle function, and
    so can a test.
*/
class MainComp : public juce::Component,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public stsbutChangeListener,
                 public MidiCntrStateListener,
                 private juce::AsyncUpdater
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

    explicit MainComp (TonvexAudioProcessor&);
    ~MainComp() override;

    //==============================================================================
    /** Places the panels for the current size and overlays. */
    void layoutChildren();

    /** Opens or closes the about panel. */
    void showAbout (bool shouldShow);

    /** Starts receiving banks (operations 0, 777, 778) with a progress box over the editor. */
    void startTransfer (int operation, int bank);

    /** Ends a transfer: closes the progress box. */
    void endTransfer();

    /** The action of a function button of the top bar. */
    void runFunctionButton (int id);

    /** One event of the device controller. */
    void handleDeviceEvent (juce::uint32 code);

    /** The grip: mode 320 starts a drag, 322 ends it, other modes ask for a strip height. */
    void setZoomHeight (int mode, int height);

    /** Shows the current program again everywhere (the refresh event). */
    void refreshAll();

    /** Copies the current program to the clipboard. */
    void copyCurrentProgram();

    /** Writes the current program back and posts a refresh, so that every display shows it again. */
    void refreshCurrentProgram();

    //==============================================================================
    juce::PopupMenu buildEditMenu() const;
    void showEditMenu();
    void handleEditMenu (int result);

    juce::PopupMenu buildFileMenu() const;
    void showFileMenu();
    void handleFileMenu (int result);

    juce::PopupMenu buildSendMenu() const;
    void showSendMenu();
    void handleSendMenu (int result);

    juce::PopupMenu buildChannelMenu() const;
    void showChannelMenu();
    void handleChannelMenu (int result);

    juce::PopupMenu buildProgramMenu() const;
    void showProgramMenu();
    void handleProgramMenu (int result);

    void showCategoryMenu (int target, int bank = 0, int slot = 0);
    void handleCategoryMenu (int target, int bank, int slot, int result);

    //==============================================================================
    EditorPanel& getEditorPanel() noexcept { return *editorPanel; }
    const Geometry& getGeometry() const noexcept { return geometry; }
    const juce::String& getStatusText() const noexcept { return statusText; }
    bool isAboutShown() const noexcept { return aboutShown; }
    AboutPanel* getAboutPanel() const noexcept { return aboutPanel.get(); }
    ProgBar* getProgressBar() const noexcept { return progressBar.get(); }
    bool isTransferInProgress() const noexcept { return transferInProgress; }
    bool isClipboardFilled() const noexcept { return clipboardFilled; }
    juce::Rectangle<int> getKeyboardArea() const noexcept { return keyboardArea; }

    /** Makes every editor measure against this display area (an empty one restores the real displays). */
    static void setDisplayAreaForTesting (juce::Rectangle<int> area);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void stsbutChanged (StsBut*) override;
    void midiCntrStateChanged (MidiCntrState*) override;
    void stateQueued() override;
    void stateEvent (int code) override;

private:
    //==============================================================================
    void handleAsyncUpdate() override;
    void readLayout();
    void writeLayout() const;
    void storeDisplayArea();
    void sizeForDisplay();
    void applyStoredZoom();
    void placeKeyboard (int y);
    void showStatus (const juce::String& text);
    void selectPageFromEvent (juce::uint32 code);
    void showTransferProgress (juce::uint32 code);
    void selectCurrentSlot();
    void loadProgram (const ProgramRecord& record);
    juce::String currentProgramName() const;
    void paintKeyboardArea (juce::Graphics&);

    //==============================================================================
    TonvexAudioProcessor& processor;
    MidiCntrState& controller;
    Geometry geometry;

    std::unique_ptr<EditorPanel> editorPanel;
    std::unique_ptr<AboutPanel> aboutPanel;
    std::unique_ptr<ProgBar> progressBar;
    std::unique_ptr<DSI_Program> clipboard;

    bool bankViewShown = false, midiSetupShown = false, writeDialogShown = false, aboutShown = false;
    bool clipboardFilled = false;
    bool transferInProgress = false, receivingBanks = false;
    int transferOperation = -1;

    juce::String statusText { offlineText };
    juce::Rectangle<int> keyboardArea;
    juce::Image keyboardGrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
