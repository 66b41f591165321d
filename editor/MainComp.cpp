#include "MainComp.h"
#include "EditorArt.h"
#include "EditorFonts.h"
#include "Menus.h"
#include "host/TonvexAudioProcessor.h"
#include "device/storage/EditorLayoutFile.h"
#include "library/FileMan.h"
#include "editor/librarian/Lib_Manager_Win.h"
#include "library/ProgramSummary.h"

namespace
{
    std::optional<juce::Rectangle<int>> testDisplayArea;

    enum EditItem { copyItem = 1, pasteItem = 2, storedDifferencesItem = 3, fileDifferencesItem = 4, undoItem = 5, redoItem = 6,
                    firstPageItem = 101, lastPageItem = 109, firstSlotDifferencesItem = 10000 };
    enum FileItem { loadProgramItem = 1, saveProgramItem = 2, aboutItem = 3 };
    enum SendItem { sendCurrentItem = 1, sendPresetItem = 2 };
    constexpr int firstBankItem = 100000, firstProgramItem = 1000;
    constexpr int numUserBanks = 4;

    // How often the device controller's events are drained.
    constexpr int eventTimerMs = 15;

    /** The page a page-select key of the keyboard asks for (0 for none). */
    int pageOfSelectKey (int key)
    {
        if (key >= 0x2D7 && key <= 0x2DD)
            return key - 0x2D7 + 1;

        if (key == 0x2DE) return 10;
        if (key == 0x2DF) return 11;
        return 0;
    }

    /** The EDIT menu's "Voice Parameters" entries and the pages they select. */
    struct PageItem { const char* text; int page; };
    const PageItem pageItems[] = {
        { "OSCILLATORS            [1] ", 1 }, { "CHARACTER                [2] ", 2 },
        { "VCA / LPF / HPF           [3] ", 3 }, { "HPF / FEEDBACK           [4] ", 4 },
        { "VCA                           [5] ", 3 }, { "FEEDBACK  / DELAY      [6] ", 5 },
        { "LFO                            [7] ", 7 }, { "MODS                        [8] ", 10 },
        { "ARP / SLIDERS            [9] ", 11 }
    };

    /** Page-select codes of the device controller: ...D7..DD pages 1..7, DE page 10, DF page 11. */
}

//==============================================================================
MainComp::MainComp (TonvexAudioProcessor& p)
    : processor (p), controller (p.getController()), fileMan (p.getController().getApplicationDataFolder()),
      audition (controller), transfers (controller, *this)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
    readLayout();


    storeDisplayArea();

    bankComp = std::make_unique<BankComp> (controller);
    addChildComponent (*bankComp);
    bankActions = std::make_unique<BankActions> (controller, *bankComp, transfers, audition, fileMan);
    connectBankView();

    midiPage = std::make_unique<MidiSetupPresenter> (controller, *this);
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
    connectControls();
    editorPanel->getAppBar().showChannel (controller.getMidiChannel());

    keyboard = std::make_unique<KeyBrd> (processor);
    keyboard->onGripReleased = [this] { snapKeyboard(); };
    addAndMakeVisible (*keyboard);
    keyboard->toFront (false);

    storeDisplayArea();
    sizeForDisplay();
    applyStoredZoom();

    if (geometry.storedKeyboardScale < 0.2f)
        geometry.storedKeyboardScale = 1.0f;

    geometry.keyboardScale = geometry.storedKeyboardScale;
    placeKeyboard (editorPanel->getBottom());

    refreshAll();
    controller.requestGlobals();
    startTimer (eventTimerMs);
}

MainComp::~MainComp()
{
    writeLayout();

    stopTimer();

    // A transfer this editor started has nobody left to show or cancel it.
    transfers.end();

    if (aboutPanel != nullptr)
        aboutPanel->exitModalState (0);

    closeMidiMonitor();
    libraryWindow.reset();
    diffView.reset();
    aboutPanel.reset();
    writeDialog.reset();
    bankActions.reset();
    bankComp.reset();
    midiPage.reset();
    editorPanel.reset();
    clipboard.reset();

    // The keyboard's notes go off with it.
    keyboard.reset();
}

//==============================================================================
void MainComp::readLayout()
{
    const auto layout = EditorLayoutFile::read (controller.getApplicationDataFolder());

    if (! layout.has_value())
        return;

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
    layout.panel = { 0, 0, geometry.panelBounds.getWidth(), geometry.panelBounds.getHeight() };
    layout.keyboard = { 0, 0, geometry.keyboardBounds.getWidth(), geometry.keyboardBounds.getHeight() };
    layout.zoom = geometry.zoom;
    layout.keyboardScale = geometry.storedKeyboardScale;
    layout.write (controller.getApplicationDataFolder());
}

void MainComp::setDisplayAreaForTesting (juce::Rectangle<int> area)
{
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
    const auto* display = isShowing() ? displays.getDisplayForRect (getScreenBounds()) : displays.getPrimaryDisplay();

    // Without any display (a host started without a screen) the editor keeps its own sizes.
    geometry.displayArea = display != nullptr ? display->userArea : juce::Rectangle<int> (0, 0, 1920, 1080);
}

void MainComp::sizeForDisplay()
{
    const auto display = geometry.displayArea;
    int w = geometry.mainBounds.getWidth() < 100 ? defaultWidth : geometry.mainBounds.getWidth();
    int h = geometry.mainBounds.getHeight() < 100 ? defaultHeight : geometry.mainBounds.getHeight();

    if (w > display.getWidth())
        w = display.getWidth() - 10;

    if (h > display.getHeight())
        h = display.getHeight() - 10;

    setBounds (getX(), getY(), w, h);
}

void MainComp::applyStoredZoom()
{
    float z = geometry.storedZoom < 0.1f ? 1.0f : geometry.storedZoom;
    z = juce::jmin (1.5f, z);
    geometry.zoom = z;

    auto& panel = *editorPanel;
    panel.setBounds (0, 0, getWidth(), (int) (z * EditorPanel::stripBaseHeight + EditorPanel::stripExtraHeight));
    panel.setZoom (z);
    panel.getGrip().setPercent ((int) (z * 100.0f));
    panel.getGrip().repaint();
    panel.getScroller().setPosition (0);
    panel.setVisible (true);
}

void MainComp::placeKeyboard (int y)
{
    keyboard->placeKeyboard (geometry.keyboardScale, y, getWidth(), keyboardHeight);
    geometry.keyboardBounds = keyboard->getBounds();
}

void MainComp::snapKeyboard()
{
    // A panel dragged only a little way up (or down) goes back below the strip.
    const int home = editorPanel->getBottom();

    if (keyboard->getY() > home - (int) (140.0f * keyboard->getScale()))
        keyboard->setTopLeftPosition (0, home);

    keyboard->toFront (false);
}

//==============================================================================
void MainComp::layoutChildren()
{
    geometry.keyboardScale = 1.0f;

    auto& panel = *editorPanel;

    if (bankViewShown)
    {
        // The bank view takes the strip's place; the keyboard stays below it, in sight.
        panel.setBounds (0, 0, getWidth(), EditorPanel::topBarHeight);
        const int bankHeight = juce::jmax (0, getHeight() - EditorPanel::topBarHeight - keyboardHeight);
        bankComp->layoutAt (EditorPanel::topBarHeight, getWidth(), bankHeight);
        bankComp->toFront (false);
        placeKeyboard (bankComp->getBottom());
    }
    else
    {
        panel.setBounds (panel.getX(), panel.getY(), getWidth(), panel.getHeight());
        placeKeyboard (panel.getBottom());
    }

    if (writeDialog != nullptr)
        writeDialog->layoutAt (EditorPanel::topBarHeight, getWidth(), getHeight() - EditorPanel::topBarHeight);

    if (aboutPanel != nullptr)
    {
        aboutPanel->setBounds (getLocalBounds());
        aboutPanel->placeBox ((getHeight() - AboutPanel::boxHeight) / 3);
    }

    transfers.layout();

    if (auto* page = getMidiSetup())
        page->setBounds (getLocalBounds());

    if (diffView != nullptr)
        diffView->setBounds (getLocalBounds());

    if (monitorPanel != nullptr)
        monitorPanel->setBounds (0, EditorPanel::topBarHeight, getWidth(), juce::jmax (200, keyboard->getY() - EditorPanel::topBarHeight));
}

void MainComp::resized()
{
    layoutChildren();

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
    controller.editorEvents().drain ([this] (const DeviceEvent& e) { handleDeviceEvent (e); });

    // An edit while comparing ends compare in the processor: the switch follows.
    if (auto* compare = editorPanel->getAppBar().getFunctionButton (AppBar::compareId))
        if (compare->getState() != processor.isComparing())
            compare->setState (processor.isComparing());
}

bool MainComp::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != 'Z' && key.getKeyCode() != 'z')
        return false;

    const auto mods = key.getModifiers();

    if (! mods.isCommandDown())
        return false;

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
        case Kind::latch:        editorPanel->updateLatch (e.index - 1, controller.getValue (ParameterTable::sliderLatch1Index + e.index - 1)); break;
        case Kind::online:       showStatus (onlineText); break;
        case Kind::offline:      showStatus (offlineText); break;
        case Kind::pageSelect:   selectPage (e.index); break;

        case Kind::transferEnd:
        case Kind::transferStep:
        case Kind::transferMissing:
            transfers.handleEvent (e);
            break;

        case Kind::bankChanged:
            bankComp->getGrid().repaint();
            if (writeDialog != nullptr)
                writeDialog->getGrid().repaint();
            break;

        // Notes, the wheels and the transport concern the keyboard.
        case Kind::noteOff:
        case Kind::noteOn:
        case Kind::controller:
        case Kind::pitchBend:
        case Kind::transportStop: keyboard->showDeviceEvent (e); break;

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
    if (const int page = pageOfSelectKey (key); page > 0)
        editorPanel->selectPage (page);
}

juce::String MainComp::currentProgramName() const
{
    return controller.getProgramBank().currentName().trimEnd();
}

void MainComp::refreshAll()
{
    auto& bank = controller.getProgramBank();
    const int category = bank.currentCategory();

    editorPanel->getDisplay().setProgram (controller.getCurrentBank(), controller.getCurrentProgram(), category,
                                          currentProgramName(), ParDes::categoryName (category),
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
        if (scrollToPage != nullptr)
            scrollToPage (page);

        closeOverlaysForPage();
    };
    panel.getAppBar().getChannelLabel().onClick = [this] { showChannelMenu(); };
    panel.getDisplay().onZoneClicked = [this] (int zone) { displayZoneClicked (zone); };

    auto& grip = panel.getGrip();
    grip.onDragStart = [this] { setZoomHeight (CorButton::dragStarted, 0); };
    grip.onDragMove = [this] (int height, int) { setZoomHeight (CorButton::dragMoved, height); };
    grip.onDragEnd = [this] (int height, int) { setZoomHeight (CorButton::dragEnded, height); };
}

void MainComp::displayZoneClicked (int zone)
{
    if (zone == LCD_Comp::locationZone)
        showProgramMenu();
    else if (zone == LCD_Comp::categoryZone)
        showCategoryMenu (currentProgramCategory);
}

void MainComp::runFunctionButton (int id)
{
    switch (id)
    {
        case AppBar::fileId: showFileMenu(); break;
        case AppBar::editId: showEditMenu(); break;
        case AppBar::sendId: showSendMenu(); break;
        case AppBar::recvId: controller.sendRequest (MidiCntrState::editBufferRequest, 0, 0); break;
        case AppBar::compareId:
            processor.setComparing (! processor.isComparing());
            editorPanel->getAppBar().getFunctionButton (AppBar::compareId)->setState (processor.isComparing());
            break;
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

    if (mode == CorButton::dragStarted)
    {
        panel.leaveFocus();
        panel.getScroller().setPosition (0);
        return;
    }

    if (mode == CorButton::dragEnded)
    {
        storeDisplayArea();
        return;
    }

    const int displayHeight = geometry.displayArea.getHeight();
    const float maximumZoom = displayHeight <= 1000 ? 1.0f : (displayHeight <= 1200 ? 1.2f : 1.5f);
    const float f = juce::jlimit ((float) minimumStripHeight,
                                  maximumZoom * (float) EditorPanel::stripBaseHeight + (float) EditorPanel::stripExtraHeight,
                                  (float) height);

    panel.setSize (panel.getWidth(), (int) f);
    geometry.zoom = (f - (float) EditorPanel::stripExtraHeight) / (float) EditorPanel::stripBaseHeight;
    panel.setZoom (geometry.zoom);
    panel.getScroller().setPosition (0);
    setSize (getWidth(), keyboard->getHeight() + (int) f);
    panel.getGrip().setPercent ((int) (geometry.zoom * 100.0f));
    panel.getGrip().repaint();

    if (onSizeRequest != nullptr)
        onSizeRequest();
}

//==============================================================================
void MainComp::showAbout (bool shouldShow)
{
    if (shouldShow == aboutShown)
        return;

    aboutShown = shouldShow;

    if (shouldShow)
    {
        aboutPanel = std::make_unique<AboutPanel> (getWidth());
        aboutPanel->setBounds (getLocalBounds());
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

    aboutPanel->setVisible (false);
    aboutPanel->exitModalState (0);
    aboutPanel.reset();
}

//==============================================================================
void MainComp::showMidiSetup (bool shouldShow)
{
    if (shouldShow == (getMidiSetup() != nullptr))
        return;

    if (auto* button = editorPanel->getAppBar().getFunctionButton (AppBar::midiId))
        button->setState (shouldShow);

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
    openMidiMonitor (processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone);
}

void MainComp::openMidiMonitor (bool ownWindow)
{
    if (ownWindow)
    {
        if (monitorWindow == nullptr)
        {
            closeMidiMonitor();
            monitorWindow = std::make_unique<MidiMonitorWindow> (controller);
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
    layoutChildren();
}

void MainComp::closeMidiMonitor()
{
    monitorPanel.reset();
    monitorWindow.reset();
}

MidiMonitorPanel* MainComp::getMidiMonitor() const noexcept
{
    if (monitorWindow != nullptr)
        return &monitorWindow->getPanel();

    return monitorPanel.get();
}

//==============================================================================
void MainComp::startTransfer (int operation, int bank)
{
    transfers.start (operation, bank, bankComp->isCheckAfterSendingOn());
}

void MainComp::endTransfer()
{
    transfers.end();
}

//==============================================================================
void MainComp::openLibraryWindow()
{
    if (libraryWindow == nullptr)
        libraryWindow = std::make_unique<Lib_Manager_Win> (processor, fileMan);

    libraryWindow->setVisible (true);
    libraryWindow->toFront (true);
}

//==============================================================================
void MainComp::copyCurrentProgram()
{
    const auto record = controller.currentProgramData();
    clipboard = std::make_unique<DSI_Program>();
    clipboard->setData (record.data(), record.size());
    clipboard->nameText();
    clipboardFilled = true;
    refreshCurrentProgram();
}

void MainComp::refreshCurrentProgram()
{
    controller.postEvent (DeviceEvent::refresh());
}

void MainComp::loadProgram (const ProgramRecord& record)
{
    // A pasted or loaded program waits to be sent: nothing goes to the instrument.
    controller.applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::program, record));
}

void MainComp::selectCurrentSlot()
{
    controller.applyEdit ({ ProgramEdit::Origin::editor, ParameterTable::programNumberIndex,
                            controller.getCurrentBank() * MidiCntrState::numSlots + controller.getCurrentProgram() });
}

//==============================================================================
juce::PopupMenu MainComp::buildEditMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy Program: " + currentProgramName());
    menu.addItem (pasteItem, clipboardFilled ? "Paste " + clipboard->getNameText().trimEnd() : juce::String ("Paste "),
                  clipboardFilled);
    menu.addSeparator();

    auto& history = processor.getHistory();
    menu.addItem (undoItem, history.undoText(), history.canUndo());
    menu.addItem (redoItem, history.redoText(), history.canRedo());
    menu.addSeparator();

    juce::PopupMenu pages;
    for (int i = 0; i < (int) std::size (pageItems); ++i)
        pages.addItem (firstPageItem + i, pageItems[i].text);

    menu.addSubMenu ("Voice Parameters ", pages);
    menu.addSeparator();

    const int stored = controller.getCurrentBank() * MidiCntrState::numSlots + controller.getCurrentProgram();
    menu.addItem (storedDifferencesItem, "Differences: Edited vs " + slotTitle (stored, "Stored"));

    juce::PopupMenu slots;

    for (int b = 0; b < MidiCntrState::numBanks; ++b)
    {
        juce::PopupMenu bankMenu;
        const auto& bank = controller.getBank (b);

        for (int p = 0; p < MidiCntrState::numSlots; ++p)
            bankMenu.addItem (firstSlotDifferencesItem + b * MidiCntrState::numSlots + p,
                              juce::String (p + 1) + " " + bank.slotName (p));

        slots.addSubMenu (bank.getName(), bankMenu);
    }

    menu.addSubMenu ("Differences: Stored vs Slot", slots);
    menu.addItem (fileDifferencesItem, "Differences: Program File vs Stored...");
    return menu;
}

void MainComp::showEditMenu()
{
    juce::Component::SafePointer<MainComp> safe (this);
    Menus::show (buildEditMenu(), editorPanel->getAppBar().getFunctionButton (AppBar::editId),
                 [safe] (int result) { if (safe != nullptr) safe->handleEditMenu (result); });
}

void MainComp::handleEditMenu (int result)
{
    if (result == copyItem)
    {
        copyCurrentProgram();
    }
    else if (result == pasteItem)
    {
        if (clipboardFilled)
        {
            const auto& data = clipboard->getData();
            loadProgram (recordFromBytes (data.getData(), data.getSize()));
        }
    }
    else if (result >= firstPageItem && result <= lastPageItem)
    {
        editorPanel->selectPage (pageItems[result - firstPageItem].page);
    }
    else if (result == undoItem)
    {
        processor.undo();
    }
    else if (result == redoItem)
    {
        processor.redo();
    }
    else if (result == storedDifferencesItem)
    {
        showDifferencesToStored();
    }
    else if (result == fileDifferencesItem)
    {
        showDifferencesToFile();
    }
    else if (result >= firstSlotDifferencesItem && result <= firstSlotDifferencesItem + MidiCntrState::maxSlot)
    {
        showDifferencesToSlot (result - firstSlotDifferencesItem);
    }
}

//==============================================================================
juce::String MainComp::slotTitle (int slot, const juce::String& what) const
{
    const int bank = slot / MidiCntrState::numSlots, program = slot % MidiCntrState::numSlots;
    return LCD_Comp::bankLabel (bank) + " " + juce::String (program + 1) + " " + what;
}

void MainComp::showDifferences (const ProgramRecord& left, const ProgramRecord& right,
                                const juce::String& leftTitle, const juce::String& rightTitle)
{
    diffView = std::make_unique<DiffView> (ProgramDiff::compare (left, right, controller.getTable()), leftTitle, rightTitle);
    diffView->onClose = [this] { closeDifferences(); };
    diffView->setBounds (getLocalBounds());
    addAndMakeVisible (*diffView);
    diffView->toFront (true);
}

void MainComp::closeDifferences()
{
    diffView.reset();
}

void MainComp::showDifferencesToStored()
{
    const int bank = controller.getCurrentBank(), program = controller.getCurrentProgram();
    const int slot = bank * MidiCntrState::numSlots + program;
    showDifferences (controller.currentProgramData(), controller.getBank (bank).slotRecord (program),
                     slotTitle (slot, "Edited"), slotTitle (slot, "Stored"));
}

void MainComp::showDifferencesToSlot (int slot)
{
    if (! juce::isPositiveAndNotGreaterThan (slot, MidiCntrState::maxSlot))
        return;

    const int bank = controller.getCurrentBank(), program = controller.getCurrentProgram();
    const int stored = bank * MidiCntrState::numSlots + program;
    const auto& other = controller.getBank (slot / MidiCntrState::numSlots);
    showDifferences (controller.getBank (bank).slotRecord (program), other.slotRecord (slot % MidiCntrState::numSlots),
                     slotTitle (stored, controller.getBank (bank).slotName (program)),
                     slotTitle (slot, other.slotName (slot % MidiCntrState::numSlots)));
}

void MainComp::showDifferencesToFile()
{
    juce::Component::SafePointer<MainComp> safe (this);

    fileMan.chooseAndLoadProgram ([safe] (const ProgramFiles::Read& read)
    {
        if (safe == nullptr)
            return;

        if (! read.ok() || read.programs.empty())
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Differences",
                                                    read.error.isNotEmpty() ? read.error : "The file holds no program.");
            return;
        }

        auto& c = safe->controller;
        const int bank = c.getCurrentBank(), program = c.getCurrentProgram();
        const auto& file = read.programs.front();
        safe->showDifferences (file, c.getBank (bank).slotRecord (program),
                               "File: " + ProgramSummary::of (file).name,
                               safe->slotTitle (bank * MidiCntrState::numSlots + program, "Stored"));
    });
}

//==============================================================================
juce::PopupMenu MainComp::buildFileMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (loadProgramItem, "Load Single Program");
    menu.addItem (saveProgramItem, "Save " + currentProgramName());
    menu.addSeparator();
    menu.addItem (aboutItem, "About");
    return menu;
}

void MainComp::showFileMenu()
{
    juce::Component::SafePointer<MainComp> safe (this);
    Menus::show (buildFileMenu(), editorPanel->getAppBar().getFunctionButton (AppBar::fileId),
                 [safe] (int result) { if (safe != nullptr) safe->handleFileMenu (result); });
}

void MainComp::handleFileMenu (int result)
{
    juce::Component::SafePointer<MainComp> safe (this);

    switch (result)
    {
        case loadProgramItem:
            fileMan.chooseAndLoadProgram ([safe] (const ProgramFiles::Read& read)
            {
                if (safe == nullptr)
                    return;

                // A file that is refused says why: the person is waiting for it.
                if (read.ok() && ! read.programs.empty())
                    safe->loadProgram (read.programs.front());
                else
                    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Load Single Program",
                                                            read.error.isNotEmpty() ? read.error : "The file holds no program.");
            });
            break;

        case saveProgramItem:
        {
            const auto record = controller.currentProgramData();
            DSI_Program program;
            program.setData (record.data(), record.size());
            fileMan.saveProgramFile (program.packEditBuffer(), currentProgramName(), {});
            break;
        }

        case aboutItem:
            if (! writeDialogShown)
                showAbout (! aboutShown);
            break;

        default:
            break;
    }
}

//==============================================================================
juce::PopupMenu MainComp::buildSendMenu() const
{
    const int entry = juce::jmax (0, controller.presetIndex.load());

    juce::PopupMenu menu;
    menu.addItem (sendCurrentItem, "Current Preset: " + currentProgramName());
    menu.addItem (sendPresetItem, "FX Bank Preset: " + controller.getProgramBank().slotName (entry));
    return menu;
}

void MainComp::showSendMenu()
{
    if (controller.presetIndex < 0)
        controller.presetIndex = 0;

    juce::Component::SafePointer<MainComp> safe (this);
    Menus::show (buildSendMenu(), editorPanel->getAppBar().getFunctionButton (AppBar::sendId),
                 [safe] (int result) { if (safe != nullptr) safe->handleSendMenu (result); });
}

void MainComp::handleSendMenu (int result)
{
    if (result == sendCurrentItem)
        refreshCurrentProgram();
    else if (result == sendPresetItem)
        controller.loadPreset();
    else
        return;

    // SEND sends: the instrument's edit buffer takes the program the editor shows.
    controller.sendEditBuffer (controller.currentProgramData());
}

//==============================================================================
juce::PopupMenu MainComp::buildChannelMenu() const
{
    juce::PopupMenu menu;

    for (int n = 1; n <= 16; ++n)
        menu.addItem (n, "Channel " + juce::String (n), true, n == controller.getMidiChannel());

    return menu;
}

void MainComp::showChannelMenu()
{
    juce::Component::SafePointer<MainComp> safe (this);
    Menus::show (buildChannelMenu(), &editorPanel->getAppBar().getChannelLabel(),
                 [safe] (int result) { if (safe != nullptr) safe->handleChannelMenu (result); });
}

void MainComp::handleChannelMenu (int result)
{
    if (result < 1 || result > 16)
        return;

    controller.setMidiChannel (result);
    editorPanel->getAppBar().showChannel (result);
}

//==============================================================================
juce::PopupMenu MainComp::buildProgramMenu() const
{
    juce::PopupMenu menu;
    const int currentBank = controller.getCurrentBank();

    for (int b = 0; b < numUserBanks; ++b)
        menu.addItem (firstBankItem + b, controller.getBank (b).getName(), true, b == currentBank);

    menu.addSeparator();

    const auto& bank = controller.getBank (currentBank);
    for (int p = 0; p < MidiCntrState::numSlots; ++p)
        menu.addItem (firstProgramItem + p, bank.slotName (p));

    return menu;
}

void MainComp::showProgramMenu()
{
    juce::Component::SafePointer<MainComp> safe (this);
    Menus::show (buildProgramMenu(), nullptr,
                 [safe] (int result) { if (safe != nullptr) safe->handleProgramMenu (result); });
}

void MainComp::handleProgramMenu (int result)
{
    if (result >= firstBankItem && result < firstBankItem + numUserBanks)
        controller.setCurrentBank (result - firstBankItem);
    else if (result >= firstProgramItem && result < firstProgramItem + MidiCntrState::numSlots)
        controller.setCurrentProgramNumber (result - firstProgramItem);
    else
        return;

    selectCurrentSlot();
}

//==============================================================================
void MainComp::showCategoryMenu (int target, int bank, int slot)
{
    juce::Component::SafePointer<MainComp> safe (this);
    Menus::show (Menus::categoryMenu(), nullptr, [safe, target, bank, slot] (int result)
    {
        if (safe != nullptr)
            safe->handleCategoryMenu (target, bank, slot, result);
    });
}

void MainComp::handleCategoryMenu (int target, int bank, int slot, int result)
{
    if (result < 1 || result > ParDes::numCategories)
        return;

    const int category = result - 1;

    switch (target)
    {
        case currentProgramCategory:
            // The category lives in the program's byte 426, which the instrument has no
            // NRPN for: it is the librarian's own tag, kept with the program and sent
            // only inside program dumps.
            controller.applyEdit ({ ProgramEdit::Origin::editor, ProgramFormat::categoryOffset, category });
            editorPanel->getDisplay().setCategory (category, ParDes::categoryName (category));
            break;

        case bankSlotCategory:
            if (juce::isPositiveAndBelow (bank, MidiCntrState::numBanks) && juce::isPositiveAndBelow (slot, MidiCntrState::numSlots))
                controller.getBank (bank).setSlotCategory (slot, category);
            bankComp->getGrid().repaint();
            break;

        case bankGridCategory:
            bankComp->getGrid().setGridContent (StsGrid::categoryMode, category);
            bankComp->showBankButtons();
            break;

        case writeDisplayCategory:
            if (writeDialog != nullptr)
                writeDialog->setCategory (category);
            break;

        case writeGridCategory:
            if (writeDialog != nullptr)
                writeDialog->getGrid().setGridContent (StsGrid::categoryMode, category);
            break;

        default:
            break;
    }
}

//==============================================================================
void MainComp::connectBankView()
{
    auto& view = *bankComp;
    auto& actions = *bankActions;

    view.onBankChosen = [&actions] (int bank) { actions.bankChosen (bank); };
    view.onFileButton = [&actions] (juce::Component& at) { actions.showBankFileMenu (&at); };
    view.onMidiButton = [&actions] (juce::Component& at) { actions.showTransferMenu (&at); };
    view.onPresetsButton = [&actions] (juce::Component& at) { actions.showBankUtilityMenu (&at); };
    view.onUseLoadedData = [this] (bool on) { controller.useLoadedData = on; };
    view.onClose = [this] { if (! writeDialogShown) showBankView (false); };
    view.onAuditionSettings = [this] (const Audition::Settings& s) { audition.setSettings (s); };
    view.onBackToEdited = [this] { audition.goBack(); };
    view.getGrid().onGridCommand = [&actions] (StsGrid& grid) { actions.gridCommand (grid); };
    view.getGrid().onAudition = [&actions] (int bank, int slot) { actions.audition (bank, slot); };
    view.getGrid().onProgramDropped = [this] (int bank, int slot, const ProgramRecord& program)
    {
        controller.storeProgram (true, bank, slot, program);
    };
    audition.onStateChange = [this] { bankComp->showAudition (audition.getSettings(), audition.canGoBack()); };

    actions.copyToClipboard = [this] (const ProgramRecord& record)
    {
        clipboard = std::make_unique<DSI_Program>();
        clipboard->setData (record.data(), record.size());
        clipboard->nameText();
        clipboardFilled = true;
    };
    actions.clipboardProgram = [this]() -> std::optional<ProgramRecord>
    {
        if (! clipboardFilled)
            return std::nullopt;

        const auto& data = clipboard->getData();
        return recordFromBytes (data.getData(), data.getSize());
    };
    actions.showCategoryMenu = [this] (int target, int bank, int slot) { showCategoryMenu (target, bank, slot); };
}

void MainComp::showBankView (bool shouldShow)
{
    if (shouldShow == bankViewShown)
        return;

    bankViewShown = shouldShow;
    geometry.keyboardScale = 1.0f;

    if (auto* button = editorPanel->getAppBar().getFunctionButton (AppBar::banksId))
        button->setState (shouldShow);

    auto& view = *bankComp;

    if (shouldShow)
    {
        panelHeightBeforeBanks = editorPanel->getHeight();
        view.setUseLoadedData (controller.useLoadedData);
        view.getGrid().setGridContent (StsGrid::bankMode, controller.getCurrentBank());
        view.showBankButtons();
        view.setVisible (true);
        layoutChildren();
        view.getGrid().setSelection (controller.getCurrentProgram());

        if (isShowing())
            view.getGrid().grabKeyboardFocus();

        return;
    }

    bankActions->selectPendingNow();
    view.setVisible (false);
    view.setBounds (-20, EditorPanel::topBarHeight, 10, 10);
    editorPanel->setSize (getWidth(), panelHeightBeforeBanks);
    layoutChildren();
}

void MainComp::closeOverlaysForPage()
{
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
        juce::MessageManager::callAsync ([dialog = std::shared_ptr<WriteSnd> (writeDialog.release())] {});
        return;
    }

    auto& bank = controller.getProgramBank();
    writeDialog = std::make_unique<WriteSnd> (controller, controller.getCurrentBank(), controller.getCurrentProgram(),
                                              currentProgramName(), bank.currentCategory());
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
    if (writeDialog == nullptr)
        return;

    const auto& dialog = *writeDialog;
    const auto record = controller.currentProgramData();
    DSI_Program program;
    program.setData (record.data(), record.size());
    program.setName (dialog.getName());

    auto written = recordFromBytes (program.getData().getData(), program.getData().getSize());
    written[(size_t) ProgramFormat::categoryOffset] = (juce::uint8) dialog.getCategory();

    const bool check = dialog.isCheckOn();
    const auto sent = controller.writeProgram (dialog.getTargetBank(), dialog.getTargetProgram(), written);
    showWriteDialog (false);

    if (check)
        transfers.startCheck ({ sent });
}
