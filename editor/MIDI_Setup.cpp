/*
 * Draws the MIDI setup page as two rounded boxes over a translucent dark wash. The upper box holds
 * the port boxes with lamps, the status, the switches and the buttons; the lower one shows either
 * the notes on the instrument's own settings or the global settings panel. Port and SysEx choices
 * go through pop-up menus whose results come back later through a SafePointer, so a page deleted
 * in the meantime ignores them. Each port list holds "NONE" at position 0, and a menu item's id is
 * its position plus one, since 0 means dismissed.
 */
#include "MIDI_Setup.h"
#include "EditorFonts.h"
#include "Menus.h"
#include "device/MidiCntrState.h"

namespace
{
    const juce::Colour boxFill (0xff15222a), boxLine (0xdd457089), textColour (0xfff3f3f3);
    // The top of mainBox, y 20, is also the hitTest border; notesBox is painted only while the
    // notes are visible.
    const juce::Rectangle<int> mainBox (40, 20, 749, 250), notesBox (40, 310, 749, 160);
    const juce::Rectangle<int> globalPanelArea (38, 285, 750, 350);

    juce::String notesText()
    {
        return "Prophet 12 Global Settings should be set manually as follows:\n"
               "\n"
               "MIDI Channel: All\n"
               "MIDI Parameter Send: NRPN\n"
               "MIDI Parameter Receive: NRPN\n"
               "MIDI Control Enable: ON\n"
               "MIDI Sysex Enable: ON\n"
               "MIDI Sysex Cable: USB or MIDI (depending on your connection)\n"
               "MIDI Out Select: USB or MIDI (depending on your connection)\n";
    }

    void paintBox (juce::Graphics& g, juce::Rectangle<int> box)
    {
        g.setColour (boxFill);
        g.fillRoundedRectangle (box.toFloat(), 10.0f);
        g.setColour (boxLine);
        g.drawRoundedRectangle (box.toFloat(), 10.0f, 3.0f);
    }
}

//==============================================================================
MIDI_Setup::MIDI_Setup (MidiCntrState& m) : model (m)
{
    notes.setName ("glbLabel");
    notes.setText (notesText(), juce::dontSendNotification);
    notes.setFont (EditorFonts::arial (14.0f));
    notes.setColour (juce::Label::textColourId, juce::Colours::white);
    notes.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    notes.setJustificationType (juce::Justification::centredLeft);
    notes.setInterceptsMouseClicks (false, false);
    notes.setBounds (50, 310, 730, 160);
    addAndMakeVisible (notes);

    // Dashes show until the owner reports a status.
    statusLabel.setTextAndFont ("------", "Arial", 13.0f);
    statusLabel.setJustification (juce::Justification::centredLeft);
    statusLabel.setBounds (60, 30, 400, 14);
    statusLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (statusLabel);

    sysexLabel.setTextAndFont ({}, "Arial", 12.0f);
    sysexLabel.setColours (juce::Colour (0xff000000), juce::Colour (0xff9f9f9f));
    sysexLabel.setBounds (180, 172, 100, 16);
    sysexLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    sysexLabel.onClick = [this]
    {
        juce::Component::SafePointer<MIDI_Setup> safe (this);
        Menus::show (buildSysexMenu(), &sysexLabel, [safe] (int result) { if (safe != nullptr) safe->handleSysexMenu (result); });
    };
    addAndMakeVisible (sysexLabel);
    // Shows the option the controller already holds before any choice is made.
    showSysexOption();

    sync.setBounds (373, 184, 300, 80);
    addAndMakeVisible (sync);

    clockSwitch.setLabel ("Clock ON/OFF", 220, 300, 14.0f);
    clockSwitch.setBounds (60, 220, 300, 18);
    // The page draws this label itself in paint, at the switch's position.
    clockSwitch.setDrawsOwnLabel (false);
    // Forwards each click's new state; without a callback the click changes only the switch.
    clockSwitch.onStateChange = [this] (bool on) { if (onClockChanged != nullptr) onClockChanged (on); };
    addAndMakeVisible (clockSwitch);

    totalRecallSwitch.setLabel ("Total Recall", 244, 300, 14.0f);
    totalRecallSwitch.setBounds (60, 244, 300, 18);
    totalRecallSwitch.setDrawsOwnLabel (false);
    totalRecallSwitch.onStateChange = [this] (bool on) { if (onTotalRecallChanged != nullptr) onTotalRecallChanged (on); };
    addAndMakeVisible (totalRecallSwitch);

    okButton.setButtonBounds (690, 240, 74, 18, true);
    // Calls a copy of the callback, so the call runs to its end even if the owner clears or
    // replaces onOk meanwhile.
    okButton.onClick = [this] (int) { if (auto callback = onOk) callback(); };
    addAndMakeVisible (okButton);

    globalsButton.setButtonBounds (690, 200, 74, 18, true);
    globalsButton.onClick = [this] (int) { toggleGlobals(); };
    addAndMakeVisible (globalsButton);

    findButton.setButtonBounds (380, 83, 130, 18, true);
    searchText = "Asks every port which instrument is there.";
    findButton.onClick = [this] (int) { if (onFindInstrument != nullptr) onFindInstrument(); };
    addAndMakeVisible (findButton);

    monitorButton.setButtonBounds (690, 160, 74, 18, true);
    monitorButton.onClick = [this] (int) { if (auto callback = onOpenMonitor) callback(); };
    addAndMakeVisible (monitorButton);
}

MIDI_Setup::~MIDI_Setup()
{
    // Cancels a pending delayed close and destroys the global panel before the remaining members.
    stopTimer();
    globalPanel.reset();
}

//==============================================================================
void MIDI_Setup::setPortLists (const juce::StringArray& inputs, const juce::StringArray& outputs)
{
    // Names shift by one: with inputs A and B the list is NONE, A, B, and A is position 1. The
    // selected positions are left as they are.
    inputList = juce::StringArray ("NONE");
    inputList.addArray (inputs);
    outputList = juce::StringArray ("NONE");
    outputList.addArray (outputs);
    repaint();
}

void MIDI_Setup::setSelected (int input, int output)
{
    selectedInput = input;
    selectedOutput = output;
    // Only the main box shows the selections and lamps, so only it is repainted.
    repaint (mainBox);
}

void MIDI_Setup::setLamps (Lamp input, Lamp output)
{
    inputLamp = input;
    outputLamp = output;
    repaint (mainBox);
}

void MIDI_Setup::setClock (bool on)
{
    clockSwitch.setState (on);
}

void MIDI_Setup::setTotalRecall (bool on)
{
    totalRecallSwitch.setState (on);
}

void MIDI_Setup::showStatus (const juce::String& text)
{
    statusLabel.setText (text);
}

void MIDI_Setup::showSearchText (const juce::String& text)
{
    searchText = text;
    repaint (mainBox);
}

//==============================================================================
juce::PopupMenu MIDI_Setup::buildPortMenu (bool isInput) const
{
    const auto& list = isInput ? inputList : outputList;
    const int selected = isInput ? selectedInput : selectedOutput;
    juce::PopupMenu menu;

    // A list holding only NONE yields an empty menu, which mouseDown then does not show.
    if (list.size() < 2)
        return menu;

    // Choosing B in NONE, A, B returns 3, which handlePortMenu turns into position 2; the current
    // choice is ticked.
    for (int i = 0; i < list.size(); ++i)
        menu.addItem (i + 1, list[i], true, i == selected);

    return menu;
}

void MIDI_Setup::handlePortMenu (bool isInput, int result)
{
    const auto& list = isInput ? inputList : outputList;

    // 0 (dismissed) and ids beyond the list change nothing.
    if (result < 1 || result > list.size())
        return;

    (isInput ? selectedInput : selectedOutput) = result - 1;
    repaint (mainBox);

    // The new position is shown before the owner hears of it.
    if (auto callback = isInput ? onInputChosen : onOutputChosen)
        callback (result - 1);
}

juce::PopupMenu MIDI_Setup::buildSysexMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (1, "256");
    menu.addItem (2, "SySex Size");
    return menu;
}

void MIDI_Setup::handleSysexMenu (int result)
{
    if (result < 1 || result > 2)
        return;

    // Item 1 stores option 0 and item 2 stores option 1; showSysexOption shows "SySex Size" for
    // any option other than 0.
    model.getPorts().sysexBufferSizeOption = result - 1;
    showSysexOption();
}

void MIDI_Setup::showSysexOption()
{
    sysexLabel.setText (model.getPorts().sysexBufferSizeOption == 0 ? "256" : "SySex Size");
}

//==============================================================================
void MIDI_Setup::toggleGlobals()
{
    // A second press on GLOBALS closes the open panel.
    if (globalPanel != nullptr)
    {
        closeGlobals();
        return;
    }

    // The probe makes the instrument send its globals; the panel shows them as they arrive.
    model.requestGlobals();
    // Hiding the notes also stops paint drawing their box, leaving that area to the panel.
    notes.setVisible (false);
    globalPanel = std::make_unique<Global_Container> (model);
    globalPanel->setBounds (globalPanelArea);

    // The close mark is pressed inside the panel's own mouse handler: it closes a moment later.
    globalPanel->onClose = [this] { startTimer (100); };
    addAndMakeVisible (*globalPanel);
    globalPanel->toFront (false);
    repaint();
}

void MIDI_Setup::closeGlobals()
{
    // Stopping the timer makes the delayed close fire once and cancels it when the panel is closed
    // another way first.
    stopTimer();
    globalPanel.reset();
    notes.setVisible (true);
    repaint();
}

void MIDI_Setup::refreshGlobals()
{
    if (globalPanel != nullptr)
        globalPanel->refresh();
}

void MIDI_Setup::timerCallback()
{
    closeGlobals();
}

//==============================================================================
void MIDI_Setup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xc8000000));

    if (notes.isVisible())
        paintBox (g, notesBox);

    paintBox (g, mainBox);

    g.setColour (textColour);
    g.setFont (EditorFonts::arial (14.0f));
    g.drawSingleLineText ("MIDI In Port", 60, 74);
    g.drawSingleLineText ("MIDI Out Port", 60, 124);
    g.drawSingleLineText ("SysEx Buffer Size:", 60, 184);

    g.setColour (juce::Colour (0xff888888));
    g.setFont (EditorFonts::arial (12.0f));
    g.drawSingleLineText ("Change only if receiving causes an error (Receiving SysEx).", 60, 204);

    // The switches' labels are drawn here because each switch was told not to draw its own.
    clockSwitch.drawLabelFor (g, clockSwitch.getX(), clockSwitch.getY());
    totalRecallSwitch.drawLabelFor (g, totalRecallSwitch.getX(), totalRecallSwitch.getY());

    paintPortBox (g, true);
    paintPortBox (g, false);

    if (searchText.isNotEmpty())
    {
        g.setColour (juce::Colour (0xffb6c8d0));
        g.setFont (EditorFonts::arial (12.0f));
        g.drawText (searchText, 520, 80, 260, 24, juce::Justification::centredLeft, true);
    }
}

void MIDI_Setup::paintPortBox (juce::Graphics& g, bool isInput)
{
    const auto box = portBox (isInput);
    g.setColour (juce::Colour (0xff282626));
    g.fillRect (box);
    g.setColour (juce::Colour (0xfffbffff));
    g.drawRect (box, 1);

    const auto& list = isInput ? inputList : outputList;
    g.setColour (juce::Colours::white);
    g.setFont (EditorFonts::arial (14.0f));
    // StringArray returns an empty string for an out-of-range position, so such a selection shows
    // blank; the width leaves room at the right for the lamp at x 330.
    g.drawText (list[isInput ? selectedInput : selectedOutput], box.getX() + 4, box.getY(), box.getWidth() - 34, box.getHeight(),
                juce::Justification::centredLeft, true);

    const auto lamp = juce::Rectangle<float> (330.0f, (float) box.getY() + 8.0f, 10.0f, 8.0f);

    switch (isInput ? inputLamp : outputLamp)
    {
        case Lamp::open:
            g.setColour (juce::Colour (0xffff0000));
            g.fillRoundedRectangle (lamp, 2.0f);
            g.setColour (juce::Colour (0xff432d24));
            g.drawRoundedRectangle (lamp, 2.0f, 1.0f);
            break;

        case Lamp::lost:
            // A port that was open and went away: amber, so it reads differently from both lit and dark.
            g.setColour (juce::Colour (0xffffa000));
            g.fillRoundedRectangle (lamp, 2.0f);
            g.setColour (juce::Colour (0xffff0000));
            g.drawRoundedRectangle (lamp.expanded (1.0f), 2.0f, 1.0f);
            break;

        case Lamp::dark:
            g.setColour (juce::Colour (0xff432d24));
            g.fillRoundedRectangle (lamp, 2.0f);
            g.setColour (juce::Colour (0xff000000));
            g.drawRoundedRectangle (lamp, 2.0f, 1.0f);
            break;
    }
}

bool MIDI_Setup::hitTest (int, int y)
{
    // A click at y 10 falls through to what lies behind the page; y 20 and below belong to the
    // page.
    return y >= mainBox.getY();
}

void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    const int x = e.x, y = e.y;

    // A click must land inside a port box (x 60 to 350, y 80 to 104 or 130 to 154), one pixel in
    // from each edge.
    if (x < 61 || x > 349)
        return;

    const bool input = y >= 81 && y <= 103, output = y >= 131 && y <= 153;

    if (! input && ! output)
        return;

    const auto menu = buildPortMenu (input);

    // With nothing but NONE to offer, the click does nothing.
    if (menu.getNumItems() == 0)
        return;

    juce::Component::SafePointer<MIDI_Setup> safe (this);
    // The SafePointer drops the choice if the page was deleted before the menu answered.
    Menus::show (menu, nullptr, [safe, input] (int result) { if (safe != nullptr) safe->handlePortMenu (input, result); });
}
