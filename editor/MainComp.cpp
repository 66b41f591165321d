/*
 * Builds the editor on the processor's device controller: it reads the remembered layout, creates
 * the panel, menus, presenters and keyboard, sizes itself against the display and starts a timer
 * that drains the controller's events into handleDeviceEvent. Overlays such as the bank view,
 * write dialog, about panel, MIDI page and monitor are toggled by show methods that keep a flag
 * and the top bar's button in step and then call layoutChildren. layoutChildren places everything
 * from the current size and from which overlays exist. While the write dialog is open, the other
 * overlays do not toggle. resized keeps the geometry current, and the destructor writes it back
 * only when it differs from what was read.
 */
#include "MainComp.h"
#include "EditorArt.h"
#include "EditorFonts.h"
#include "host/TonvexAudioProcessor.h"
#include "device/storage/EditorLayoutFile.h"
#include "library/FileMan.h"
#include "editor/librarian/Lib_Manager_Win.h"

namespace
{
    // Shared by every editor in the process and set by setDisplayAreaForTesting; while it holds a
    // value, storeDisplayArea uses it in place of the real displays.
    std::optional<juce::Rectangle<int>> testDisplayArea;

    // How often the device controller's events are drained.
    constexpr int eventTimerMs = 15;

    /** The page a page-select key of the keyboard asks for (0 for none). */
    int pageOfSelectKey (int key)
    {
        // Keys of this contiguous range give pages 1 to 7 in order (the first key gives 1, the
        // third gives 3), and two further keys give 10 and 11; any other key gives 0, which
        // selectPage ignores.
        if (key >= 0x2D7 && key <= 0x2DD)
            return key - 0x2D7 + 1;

        if (key == 0x2DE) return 10;
        if (key == 0x2DF) return 11;
        return 0;
    }
}

//==============================================================================
MainComp::MainComp (TonvexAudioProcessor& p)
    : processor (p), controller (p.getController()), fileMan (p.getController().getApplicationDataFolder()),
      currentProgram (controller, fileMan), differences (controller, fileMan, *this)
{
    // paint fills the whole area black, so the component can be marked opaque.
    setOpaque (true);
    // Focus is needed so that keyPressed receives the undo and redo keys.
    setWantsKeyboardFocus (true);
    readLayout();


    storeDisplayArea();

    bankView = std::make_unique<BankViewPresenter> (controller, *this, fileMan, currentProgram);
    // Closing requests are ignored while the write dialog is up; the MIDI page and the about panel
    // below follow the same rule.
    bankView->onClose = [this] { if (! writeDialogShown) showBankView (false); };

    midiPage = std::make_unique<MidiSetupPresenter> (controller, *this);
    // The page reads the status on demand, so it always sees the text from the latest showStatus.
    midiPage->statusText = [this] { return statusText; };
    midiPage->onCloseRequest = [this] { if (! writeDialogShown) showMidiSetup (false); };
    midiPage->onOpenMonitor = [this]
    {
        // The page may close for the monitor: not while its own button is still reporting.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this)]
        {
            if (safe != nullptr)
                safe->showMidiMonitor();
        });
    };

    editorPanel = std::make_unique<EditorPanel> (processor);
    addChildComponent (*editorPanel);

    // The menus are built on the bank view's view, so the bank view presenter must exist before
    // this step.
    menus = std::make_unique<EditorMenus> (processor, *editorPanel, bankView->getView(), currentProgram, differences);
    menus->onAbout = [this] { if (! writeDialogShown) showAbout (! aboutShown); };
    menus->writeDialog = [this] { return writeDialog.get(); };
    // The bank view's category requests go through the menus, which exist only from the step
    // above.
    bankView->showCategoryMenu = [this] (int target, int bank, int slot) { menus->showCategoryMenu (target, bank, slot); };
    connectControls();
    editorPanel->getAppBar().showChannel (controller.getMidiChannel());

    keyboard = std::make_unique<KeyBrd> (processor);
    keyboard->onGripReleased = [this] { snapKeyboard(); };
    addAndMakeVisible (*keyboard);
    // The keyboard sits in front of the panel because it can be dragged up over the strip.
    keyboard->toFront (false);

    storeDisplayArea();
    sizeForDisplay();
    applyStoredZoom();

    // A stored scale below 0.2, including the 0 left when no layout was read, falls back to 1.
    if (geometry.storedKeyboardScale < 0.2f)
        geometry.storedKeyboardScale = 1.0f;

    geometry.keyboardScale = geometry.storedKeyboardScale;
    // The keyboard goes just below the panel that applyStoredZoom has just sized.
    placeKeyboard (editorPanel->getBottom());

    refreshAll();
    controller.requestGlobals();
    startTimer (eventTimerMs);
}

MainComp::~MainComp()
{
    // The layout is written from the geometry kept by resized, before any child goes away.
    writeLayout();

    // The timer stops before the children are destroyed, so no drained event reaches a destroyed
    // panel.
    stopTimer();

    // A transfer this editor started has nobody left to show or cancel it.
    bankView->getTransfers().end();

    // The about panel leaves its modal state before it is destroyed with the others.
    if (aboutPanel != nullptr)
        aboutPanel->exitModalState (0);

    closeMidiMonitor();
    libraryWindow.reset();
    differences.close();
    aboutPanel.reset();
    writeDialog.reset();
    // The menus were built on the bank view's view, so they are destroyed before the bank view
    // presenter.
    menus.reset();
    bankView.reset();
    midiPage.reset();
    editorPanel.reset();

    // The keyboard's notes go off with it.
    keyboard.reset();
}

//==============================================================================
void MainComp::readLayout()
{
    const auto layout = EditorLayoutFile::read (controller.getApplicationDataFolder());

    // Without a layout file the geometry keeps its defaults, and layoutRead stays empty, so the
    // first writeLayout always writes.
    if (! layout.has_value())
        return;

    // The bytes as read are kept so that writeLayout can tell whether anything changed.
    layoutRead = layout->toBytes();
    geometry.mainBounds = layout->window;
    geometry.panelBounds = geometry.storedPanelBounds = layout->panel;
    geometry.keyboardBounds = geometry.storedKeyboardBounds = layout->keyboard;
    geometry.zoom = geometry.storedZoom = (float) layout->zoom;
    geometry.keyboardScale = geometry.storedKeyboardScale = (float) layout->keyboardScale;
}

void MainComp::writeLayout() const
{
    EditorLayoutFile layout;
    layout.window = getBounds();
    // Only sizes are stored for the panel and keyboard; their positions are written as 0,0.
    layout.panel = { 0, 0, geometry.panelBounds.getWidth(), geometry.panelBounds.getHeight() };
    layout.keyboard = { 0, 0, geometry.keyboardBounds.getWidth(), geometry.keyboardBounds.getHeight() };
    layout.zoom = geometry.zoom;
    // The stored scale is written here, and resized keeps it equal to the live keyboard scale.
    layout.keyboardScale = geometry.storedKeyboardScale;

    // An editor opened and closed without a change leaves the file as it was.
    if (layout.toBytes() != layoutRead)
        layout.write (controller.getApplicationDataFolder());
}

void MainComp::setDisplayAreaForTesting (juce::Rectangle<int> area)
{
    // An empty area clears the override, and the real displays are measured again.
    if (area.isEmpty())
        testDisplayArea.reset();
    else
        testDisplayArea = area;
}

void MainComp::storeDisplayArea()
{
    if (testDisplayArea.has_value())
    {
        geometry.displayArea = *testDisplayArea;
        return;
    }

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // Once on screen, the display under the component counts; before that, the primary display is
    // used.
    const auto* display = isShowing() ? displays.getDisplayForRect (getScreenBounds()) : displays.getPrimaryDisplay();

    // Without any display (a host started without a screen) the editor keeps its own sizes.
    geometry.displayArea = display != nullptr ? display->userArea : juce::Rectangle<int> (0, 0, 1920, 1080);
}

void MainComp::sizeForDisplay()
{
    const auto display = geometry.displayArea;
    // Stored sizes under 100 pixels, including 0 when no layout was read, use the defaults; a
    // stored width of 2000 on a 1920-wide area becomes 1910.
    int w = geometry.mainBounds.getWidth() < 100 ? defaultWidth : geometry.mainBounds.getWidth();
    int h = geometry.mainBounds.getHeight() < 100 ? defaultHeight : geometry.mainBounds.getHeight();

    if (w > display.getWidth())
        w = display.getWidth() - 10;

    if (h > display.getHeight())
        h = display.getHeight() - 10;

    // Only the size changes here; the position stays where it is.
    setBounds (getX(), getY(), w, h);
}

void MainComp::applyStoredZoom()
{
    // A stored zoom under 0.1 counts as unset (1), and any zoom is capped at 1.5; the strip's
    // height then follows from zoom times the base height plus the extra height.
    float z = geometry.storedZoom < 0.1f ? 1.0f : geometry.storedZoom;
    z = juce::jmin (1.5f, z);
    geometry.zoom = z;

    auto& panel = *editorPanel;
    panel.setBounds (0, 0, getWidth(), (int) (z * EditorPanel::stripBaseHeight + EditorPanel::stripExtraHeight));
    panel.setZoom (z);
    panel.getGrip().setPercent ((int) (z * 100.0f));
    panel.getGrip().repaint();
    // The strip scrolls back to its start after the zoom changes.
    panel.getScroller().setPosition (0);
    panel.setVisible (true);
}

void MainComp::placeKeyboard (int y)
{
    // The keyboard spans the full width at the current scale, and its resulting bounds are
    // recorded in the geometry.
    keyboard->placeKeyboard (geometry.keyboardScale, y, getWidth(), keyboardHeight);
    geometry.keyboardBounds = keyboard->getBounds();
}

void MainComp::snapKeyboard()
{
    // A panel dragged only a little way up (or down) goes back below the strip.
    const int home = editorPanel->getBottom();

    // With scale 1 and the panel ending at 500, a keyboard whose top is below 360 snaps back to
    // 500, while one dragged up to 300 stays there.
    if (keyboard->getY() > home - (int) (140.0f * keyboard->getScale()))
        keyboard->setTopLeftPosition (0, home);

    keyboard->toFront (false);
}

//==============================================================================
void MainComp::layoutChildren()
{
    // Each layout resets the keyboard scale to 1, and resized then copies it into the stored
    // scale.
    geometry.keyboardScale = 1.0f;

    auto& panel = *editorPanel;

    if (bankViewShown)
    {
        // The bank view takes the strip's place; the keyboard stays below it, in sight.
        panel.setBounds (0, 0, getWidth(), EditorPanel::topBarHeight);
        // The bank view gets the height left between the top bar and the keyboard, never less than
        // 0.
        const int bankHeight = juce::jmax (0, getHeight() - EditorPanel::topBarHeight - keyboardHeight);
        auto& view = bankView->getView();
        view.layoutAt (EditorPanel::topBarHeight, getWidth(), bankHeight);
        view.toFront (false);
        placeKeyboard (view.getBottom());
    }
    else
    {
        // Outside the bank view only the panel's width follows the component; its position and
        // zoomed height stay.
        panel.setBounds (panel.getX(), panel.getY(), getWidth(), panel.getHeight());
        placeKeyboard (panel.getBottom());
    }

    if (writeDialog != nullptr)
        writeDialog->layoutAt (EditorPanel::topBarHeight, getWidth(), getHeight() - EditorPanel::topBarHeight);

    if (aboutPanel != nullptr)
    {
        aboutPanel->setBounds (getLocalBounds());
        // The box sits a third of the way down the height left over by the box.
        aboutPanel->placeBox ((getHeight() - AboutPanel::boxHeight) / 3);
    }

    bankView->getTransfers().layout();

    if (auto* page = getMidiSetup())
        page->setBounds (getLocalBounds());

    if (auto* diffView = differences.getView())
        diffView->setBounds (getLocalBounds());

    // The monitor panel reaches from below the top bar to the keyboard's top, and is at least 200
    // pixels tall even when the keyboard sits higher.
    if (monitorPanel != nullptr)
        monitorPanel->setBounds (0, EditorPanel::topBarHeight, getWidth(), juce::jmax (200, keyboard->getY() - EditorPanel::topBarHeight));
}

void MainComp::resized()
{
    layoutChildren();

    // The geometry is refreshed after every resize so that writeLayout stores the latest bounds.
    geometry.mainBounds = getBounds();
    geometry.panelBounds = editorPanel->getBounds();
    geometry.keyboardBounds = keyboard->getBounds();
    geometry.storedKeyboardScale = geometry.keyboardScale;
}

void MainComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

//==============================================================================
void MainComp::timerCallback()
{
    // Events are handled on the message thread, one at a time, each through the single dispatcher.
    controller.editorEvents().drain ([this] (const DeviceEvent& e) { handleDeviceEvent (e); });

    // An edit while comparing ends compare in the processor: the switch follows.
    if (auto* compare = editorPanel->getAppBar().getFunctionButton (AppBar::compareId))
        if (compare->getState() != processor.isComparing())
            compare->setState (processor.isComparing());
}

bool MainComp::keyPressed (const juce::KeyPress& key)
{
    // Any key other than Z returns false so that it can be handled elsewhere.
    if (key.getKeyCode() != 'Z' && key.getKeyCode() != 'z')
        return false;

    const auto mods = key.getModifiers();

    if (! mods.isCommandDown())
        return false;

    // With shift the command redoes; without it, it undoes.
    if (mods.isShiftDown())
        processor.redo();
    else
        processor.undo();

    return true;
}

void MainComp::handleDeviceEvent (const DeviceEvent& e)
{
    using Kind = DeviceEvent::Kind;

    switch (e.kind)
    {
        case Kind::parameter:    editorPanel->updateParameter (e.index, e.value, false); break;
        case Kind::refresh:      refreshAll(); break;
        case Kind::sliders:      editorPanel->updateSliders(); break;
        // The event's latch number starts at 1: number 2 updates latch 1 of the panel with the
        // value at sliderLatch1Index + 1.
        case Kind::latch:        editorPanel->updateLatch (e.index - 1, controller.getValue (ParameterTable::sliderLatch1Index + e.index - 1)); break;
        case Kind::online:       showStatus (onlineText); break;
        case Kind::offline:      showStatus (offlineText); break;
        case Kind::pageSelect:   selectPage (e.index); break;

        case Kind::transferEnd:
        case Kind::transferStep:
        case Kind::transferMissing:
            bankView->getTransfers().handleEvent (e);
            break;

        case Kind::bankChanged:
            bankView->getView().getGrid().repaint();
            if (writeDialog != nullptr)
                writeDialog->getGrid().repaint();
            break;

        // Notes, the wheels and the transport concern the keyboard.
        case Kind::noteOff:
        case Kind::noteOn:
        case Kind::controller:
        case Kind::pitchBend:
        case Kind::transportStop: keyboard->showDeviceEvent (e); break;

        // These kinds need nothing from the editor.
        case Kind::hostValue:
        case Kind::none:
            break;
    }
}

void MainComp::showStatus (const juce::String& text)
{
    statusText = text;
    keyboard->setStatusText (text);

    // A status change follows a probe or a global dump: the MIDI page shows both. The port
    // lists are read again only when the page opens, a port is chosen or a search ends.
    refreshMidiSetupStatus();
}

void MainComp::selectPage (int key)
{
    // Page 0 means the key was not a page-select key, so the panel keeps its page.
    if (const int page = pageOfSelectKey (key); page > 0)
        editorPanel->selectPage (page);
}

void MainComp::refreshAll()
{
    auto& bank = controller.getProgramBank();
    // The current program's category gives both the number and the name passed to the display.
    const int category = bank.currentCategory();

    editorPanel->getDisplay().setProgram (controller.getCurrentBank(), controller.getCurrentProgram(), category,
                                          currentProgram.currentName(), ParDes::categoryName (category),
                                          bank.currentLayerTag(), bank.currentArpMark());
    editorPanel->refreshAll();
}

//==============================================================================
void MainComp::connectControls()
{
    auto& panel = *editorPanel;

    panel.getLibraryButton().onClick = [this] (int) { openLibraryWindow(); };
    panel.getAppBar().onFunctionButton = [this] (int id) { runFunctionButton (id); };

    // A page tab scrolls the strip (the panel's own handler) and closes the overlays that hide it.
    panel.getAppBar().onPageTab = [this, scrollToPage = panel.getAppBar().onPageTab] (int page)
    {
        // The handler captured here is the one the panel set before this step, so scrolling still
        // happens before the overlays close.
        if (scrollToPage != nullptr)
            scrollToPage (page);

        closeOverlaysForPage();
    };
    panel.getAppBar().getChannelLabel().onClick = [this] { menus->showChannelMenu(); };
    panel.getDisplay().onZoneClicked = [this] (int zone) { displayZoneClicked (zone); };

    auto& grip = panel.getGrip();
    // The start of a drag carries no height, so 0 is passed and ignored.
    grip.onDragStart = [this] { setZoomHeight (CorButton::dragStarted, 0); };
    grip.onDragMove = [this] (int height, int) { setZoomHeight (CorButton::dragMoved, height); };
    grip.onDragEnd = [this] (int height, int) { setZoomHeight (CorButton::dragEnded, height); };
}

void MainComp::displayZoneClicked (int zone)
{
    if (zone == LCD_Comp::locationZone)
        menus->showProgramMenu();
    else if (zone == LCD_Comp::categoryZone)
        menus->showCategoryMenu (EditorMenus::currentProgramCategory);
}

void MainComp::runFunctionButton (int id)
{
    switch (id)
    {
        case AppBar::fileId: menus->showFileMenu(); break;
        case AppBar::editId: menus->showEditMenu(); break;
        case AppBar::sendId: menus->showSendMenu(); break;
        case AppBar::recvId: controller.sendRequest (MidiCntrState::editBufferRequest, 0, 0); break;
        case AppBar::compareId:
            // The switch is set at once here; the timer also keeps it in step when the processor
            // ends compare by itself.
            processor.setComparing (! processor.isComparing());
            editorPanel->getAppBar().getFunctionButton (AppBar::compareId)->setState (processor.isComparing());
            break;
        // The MIDI and bank buttons do nothing while the write dialog is open; the write button
        // always toggles the dialog.
        case AppBar::midiId: if (! writeDialogShown) showMidiSetup (getMidiSetup() == nullptr); break;
        case AppBar::banksId: if (! writeDialogShown) showBankView (! bankViewShown); break;
        case AppBar::writeId: showWriteDialog (! writeDialogShown); break;
        default: break;
    }
}

//==============================================================================
void MainComp::setZoomHeight (int mode, int height)
{
    auto& panel = *editorPanel;

    // A drag start only drops focus and scrolls the strip to its start, without resizing.
    if (mode == CorButton::dragStarted)
    {
        panel.leaveFocus();
        panel.getScroller().setPosition (0);
        return;
    }

    if (mode == CorButton::dragEnded)
    {
        // Ending a drag measures the display again, so the next drag is limited by the screen the
        // editor is on now.
        storeDisplayArea();
        return;
    }

    const int displayHeight = geometry.displayArea.getHeight();
    // On a 1080-pixel-high display the maximum zoom is 1.2, so the height is clamped between
    // minimumStripHeight and 1.2 times the base height plus the extra height; the zoom is then
    // worked back from that clamped height.
    const float maximumZoom = displayHeight <= 1000 ? 1.0f : (displayHeight <= 1200 ? 1.2f : 1.5f);
    const float f = juce::jlimit ((float) minimumStripHeight,
                                  maximumZoom * (float) EditorPanel::stripBaseHeight + (float) EditorPanel::stripExtraHeight,
                                  (float) height);

    panel.setSize (panel.getWidth(), (int) f);
    geometry.zoom = (f - (float) EditorPanel::stripExtraHeight) / (float) EditorPanel::stripBaseHeight;
    panel.setZoom (geometry.zoom);
    panel.getScroller().setPosition (0);
    // The component grows or shrinks to the keyboard plus the new strip, and onSizeRequest lets
    // the window follow.
    setSize (getWidth(), keyboard->getHeight() + (int) f);
    panel.getGrip().setPercent ((int) (geometry.zoom * 100.0f));
    panel.getGrip().repaint();

    if (onSizeRequest != nullptr)
        onSizeRequest();
}

//==============================================================================
void MainComp::showAbout (bool shouldShow)
{
    // Asking for the state already shown does nothing.
    if (shouldShow == aboutShown)
        return;

    aboutShown = shouldShow;

    if (shouldShow)
    {
        aboutPanel = std::make_unique<AboutPanel> (getWidth());
        aboutPanel->setBounds (getLocalBounds());
        // The panel is placed as in layoutChildren, so a later resize keeps the same position.
        aboutPanel->placeBox ((getHeight() - AboutPanel::boxHeight) / 3);
        addAndMakeVisible (*aboutPanel);
        aboutPanel->toFront (false);
        aboutPanel->enterModalState (false);

        // The click arrives inside the panel's own mouse handler: it closes afterwards.
        aboutPanel->onClick = [safe = juce::Component::SafePointer<MainComp> (this)]
        {
            juce::MessageManager::callAsync ([safe]
            {
                if (safe != nullptr && ! safe->writeDialogShown)
                    safe->showAbout (false);
            });
        };
        return;
    }

    // The panel is hidden and leaves its modal state before it is destroyed.
    aboutPanel->setVisible (false);
    aboutPanel->exitModalState (0);
    aboutPanel.reset();
}

//==============================================================================
void MainComp::showMidiSetup (bool shouldShow)
{
    // Whether the page exists is the state, so no flag of its own is kept.
    if (shouldShow == (getMidiSetup() != nullptr))
        return;

    if (auto* button = editorPanel->getAppBar().getFunctionButton (AppBar::midiId))
        button->setState (shouldShow);

    // The button state is set first, then the presenter creates or removes the page.
    midiPage->show (shouldShow);
}

// The MIDI page's operations live with its presenter.
void MainComp::refreshMidiSetup()                                       { midiPage->refresh(); }
void MainComp::refreshMidiSetupStatus()                                 { midiPage->refreshStatus(); }
void MainComp::chooseInputPort (int position)                           { midiPage->chooseInputPort (position); }
void MainComp::chooseOutputPort (int position)                          { midiPage->chooseOutputPort (position); }
void MainComp::setClockOption (bool on)                                 { midiPage->setClockOption (on); }
void MainComp::setTotalRecallOption (bool on)                           { midiPage->setTotalRecallOption (on); }
void MainComp::setDelays (int delayMode, const juce::Array<int>& delays) { midiPage->setDelays (delayMode, delays); }
void MainComp::closeMidiSetupWithOk()                                   { midiPage->closeWithOk(); }
void MainComp::findInstrument()                                         { midiPage->findInstrument(); }
void MainComp::instrumentSearchFinished (const std::vector<InstrumentFinder::Match>& matches) { midiPage->searchFinished (matches); }

//==============================================================================
void MainComp::showMidiMonitor()
{
    // The standalone program gets a separate window; inside a host the monitor becomes a panel
    // over the editor.
    openMidiMonitor (processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone);
}

void MainComp::openMidiMonitor (bool ownWindow)
{
    if (ownWindow)
    {
        // An open window is only shown again and brought to the front.
        if (monitorWindow == nullptr)
        {
            // Any panel monitor is closed first, so only one monitor exists at a time.
            closeMidiMonitor();
            monitorWindow = std::make_unique<MidiMonitorWindow> (controller);
            // Closing is deferred until the window's own call has returned, and it is skipped if
            // the editor is gone by then.
            monitorWindow->onClose = [this] { juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this)]
            {
                if (safe != nullptr)
                    safe->closeMidiMonitor();
            }); };
        }

        monitorWindow->setVisible (true);
        monitorWindow->toFront (true);
        return;
    }

    // Inside a host the monitor covers the strip; the keyboard stays in reach below it.
    showMidiSetup (false);

    // An existing panel is reused; a new one first closes a window monitor.
    if (monitorPanel == nullptr)
    {
        closeMidiMonitor();
        monitorPanel = std::make_unique<MidiMonitorPanel> (controller, true);
        monitorPanel->onClose = [this] { juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this)]
        {
            if (safe != nullptr)
                safe->closeMidiMonitor();
        }); };
        addAndMakeVisible (*monitorPanel);
    }

    monitorPanel->toFront (false);
    // layoutChildren gives the panel its place between the top bar and the keyboard.
    layoutChildren();
}

void MainComp::closeMidiMonitor()
{
    // Either may be null; both are cleared, wherever the monitor was.
    monitorPanel.reset();
    monitorWindow.reset();
}

MidiMonitorPanel* MainComp::getMidiMonitor() const noexcept
{
    // A window monitor holds its own panel, which is returned in place of the in-editor one.
    if (monitorWindow != nullptr)
        return &monitorWindow->getPanel();

    return monitorPanel.get();
}

//==============================================================================
void MainComp::openLibraryWindow()
{
    // The window is created once and kept, hidden or not, until the editor is destroyed.
    if (libraryWindow == nullptr)
        libraryWindow = std::make_unique<Lib_Manager_Win> (processor, fileMan);

    libraryWindow->setVisible (true);
    libraryWindow->toFront (true);
}

//==============================================================================
void MainComp::showBankView (bool shouldShow)
{
    // Asking for the state already shown does nothing.
    if (shouldShow == bankViewShown)
        return;

    bankViewShown = shouldShow;
    // The keyboard returns to scale 1 whenever the bank view opens or closes.
    geometry.keyboardScale = 1.0f;

    if (auto* button = editorPanel->getAppBar().getFunctionButton (AppBar::banksId))
        button->setState (shouldShow);

    auto& view = bankView->getView();

    if (shouldShow)
    {
        // The strip's height is remembered so that closing the bank view restores it.
        panelHeightBeforeBanks = editorPanel->getHeight();
        view.setUseLoadedData (controller.useLoadedData);
        view.getGrid().setGridContent (StsGrid::bankMode, controller.getCurrentBank());
        view.showBankButtons();
        view.setVisible (true);
        layoutChildren();
        // The selection is set after layout, once the grid has its size.
        view.getGrid().setSelection (controller.getCurrentProgram());

        // Focus is taken only while the editor is on screen.
        if (isShowing())
            view.getGrid().grabKeyboardFocus();

        return;
    }

    // A pending selection is applied before the view goes away.
    bankView->getActions().selectPendingNow();
    view.setVisible (false);
    // The hidden view is parked off to the left at a tiny size.
    view.setBounds (-20, EditorPanel::topBarHeight, 10, 10);
    editorPanel->setSize (getWidth(), panelHeightBeforeBanks);
    layoutChildren();
}

void MainComp::closeOverlaysForPage()
{
    // Either call does nothing if its overlay is already closed.
    showWriteDialog (false);
    showBankView (false);
}

void MainComp::showWriteDialog (bool shouldShow)
{
    if (shouldShow == writeDialogShown)
        return;

    writeDialogShown = shouldShow;

    if (auto* button = editorPanel->getAppBar().getFunctionButton (AppBar::writeId))
        button->setState (shouldShow);

    if (! shouldShow)
    {
        // The dialog may be closing from its own button: it goes once that call has returned.
        removeChildComponent (writeDialog.get());
        // Ownership moves into a shared pointer held by an empty callback; the dialog is destroyed
        // when that queued callback has run and been released, after the current call has
        // returned.
        juce::MessageManager::callAsync ([dialog = std::shared_ptr<WriteSnd> (writeDialog.release())] {});
        return;
    }

    auto& bank = controller.getProgramBank();
    // The dialog opens on the current bank, program, name and category.
    writeDialog = std::make_unique<WriteSnd> (controller, controller.getCurrentBank(), controller.getCurrentProgram(),
                                              currentProgram.currentName(), bank.currentCategory());
    writeDialog->onWrite = [this] { writeFromDialog(); };
    writeDialog->onCancel = [this] { showWriteDialog (false); };
    addAndMakeVisible (*writeDialog);
    layoutChildren();
    writeDialog->toFront (false);

    if (isShowing())
        writeDialog->grabKeyboardFocus();
}

void MainComp::writeFromDialog()
{
    // A write with no dialog open does nothing.
    if (writeDialog == nullptr)
        return;

    const auto& dialog = *writeDialog;
    const auto record = controller.currentProgramData();
    DSI_Program program;
    program.setData (record.data(), record.size());
    program.setName (dialog.getName());

    auto written = recordFromBytes (program.getData().getData(), program.getData().getSize());
    // The dialog's category overwrites one byte of the program record, at the format's category
    // offset.
    written[(size_t) ProgramFormat::categoryOffset] = (juce::uint8) dialog.getCategory();

    // The check flag and the target are read before showWriteDialog(false) releases the dialog,
    // after which the dialog reference is no longer usable.
    const bool check = dialog.isCheckOn();
    const auto sent = controller.writeProgram (dialog.getTargetBank(), dialog.getTargetProgram(), written);
    showWriteDialog (false);

    // The check starts with the record returned from the write.
    if (check)
        bankView->getTransfers().startCheck ({ sent });
}
