#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "Global_Container.h"
#include "MIDI_Sync.h"
#include "controls/Check_But.h"
#include "controls/StsBut.h"
#include "controls/StsLabel.h"

class MidiCntrState;

//==============================================================================
/**
    The MIDI page: which input and output lead to the instrument, lamps for
    the ports, the connection status, the SysEx size option, the clock switch,
    the search for the instrument, the latency panel and the global settings
    panel, with notes on how to set the instrument's own MIDI globals.

    Port choices, the clock and OK go to the owner through callbacks; the
    owner tells the controller and shows the outcome here again.
*/
class MIDI_Setup : public juce::Component,
                   private juce::Timer
{
public:
    /** How a port's lamp is lit. */
    enum class Lamp { dark, open, lost };

    /** A position in the input list was chosen (0 = "NONE"). */
    std::function<void (int position)> onInputChosen;
    /** A position in the output list was chosen (0 = "NONE"). */
    std::function<void (int position)> onOutputChosen;
    /** The clock switch was clicked: the new state. */
    std::function<void (bool on)> onClockChanged;
    /** The "Total Recall" switch was clicked: the new state. */
    std::function<void (bool on)> onTotalRecallChanged;
    /** "OK" was pressed. */
    std::function<void()> onOk;
    /** "Find instrument" was pressed. */
    std::function<void()> onFindInstrument;
    /** "MONITOR" was pressed: the MIDI monitor opens. */
    std::function<void()> onOpenMonitor;

    /** The panel for the controller; the owner fills it and covers itself with it. */
    explicit MIDI_Setup (MidiCntrState& model);
    ~MIDI_Setup() override;

    //==============================================================================
    /** Each list becomes "NONE" followed by the names. */
    void setPortLists (const juce::StringArray& inputs, const juce::StringArray& outputs);
    /** The positions shown as chosen (0 = "NONE"). */
    void setSelected (int input, int output);
    /** The lamps of the input and the output. */
    void setLamps (Lamp input, Lamp output);
    /** The clock switch (without reporting). */
    void setClock (bool on);
    /** The "Total Recall" switch (without reporting). */
    void setTotalRecall (bool on);
    /** The connection status text. */
    void showStatus (const juce::String& text);
    /** The line beside "Find instrument" (what the search is doing or found). */
    void showSearchText (const juce::String& text);

    /** The latency panel. */
    MIDI_Sync& getSync() noexcept { return sync; }

    //==============================================================================
    /** Opens the global settings panel (and asks the instrument for its globals), or closes it. */
    void toggleGlobals();
    /** Repaints the global settings panel, when open (the instrument's globals arrived). */
    void refreshGlobals();

    /** The port list as offered: "NONE" and the names. */
    const juce::StringArray& getInputList() const noexcept { return inputList; }
    /** The port list as offered: "NONE" and the names. */
    const juce::StringArray& getOutputList() const noexcept { return outputList; }
    /** The position shown as the chosen input (0 = "NONE"). */
    int getSelectedInput() const noexcept { return selectedInput; }
    /** The position shown as the chosen output (0 = "NONE"). */
    int getSelectedOutput() const noexcept { return selectedOutput; }
    /** How the input's lamp is lit. */
    Lamp getInputLamp() const noexcept { return inputLamp; }
    /** How the output's lamp is lit. */
    Lamp getOutputLamp() const noexcept { return outputLamp; }

    /** The list's menu (item n = position n - 1); empty when there is nothing but "NONE". */
    juce::PopupMenu buildPortMenu (bool isInput) const;
    /** Carries out a choice of the port menu (0 = dismissed). */
    void handlePortMenu (bool isInput, int result);

    /** "256" (item 1) and "SySex Size" (item 2). */
    juce::PopupMenu buildSysexMenu() const;
    /** Sets the port controller's SysEx buffer size option from a choice (0 = dismissed). */
    void handleSysexMenu (int result);

    /** The connection status label. */
    StsLabel& getStatusLabel() noexcept { return statusLabel; }
    /** The SysEx size label, which opens its menu. */
    StsLabel& getSysexLabel() noexcept { return sysexLabel; }
    /** "Clock ON/OFF". */
    Check_But& getClockSwitch() noexcept { return clockSwitch; }
    /** "Total Recall": a restored project's program goes to the instrument. */
    Check_But& getTotalRecallSwitch() noexcept { return totalRecallSwitch; }
    /** "OK". */
    StsBut& getOkButton() noexcept { return okButton; }
    /** "GLOBALS". */
    StsBut& getGlobalsButton() noexcept { return globalsButton; }
    /** "Find instrument". */
    StsBut& getFindButton() noexcept { return findButton; }
    /** "MONITOR": opens the MIDI monitor. */
    StsBut& getMonitorButton() noexcept { return monitorButton; }
    /** The notes on the instrument's own MIDI globals. */
    juce::Label& getNotes() noexcept { return notes; }
    /** The global settings panel while it is open, else nullptr. */
    Global_Container* getGlobalPanel() const noexcept { return globalPanel.get(); }
    /** The line beside "Find instrument". */
    const juce::String& getSearchText() const noexcept { return searchText; }

    /** Where the input and output port boxes lie. */
    static juce::Rectangle<int> portBox (bool isInput) noexcept { return { 60, isInput ? 80 : 130, 290, 24 }; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    /** The strip above the page's box lets clicks through, so that "MIDI" closes the page again. */
    bool hitTest (int x, int y) override;

private:
    void timerCallback() override;
    void closeGlobals();
    void showSysexOption();
    void paintPortBox (juce::Graphics&, bool isInput);

    MidiCntrState& model;
    juce::Label notes;
    std::unique_ptr<Global_Container> globalPanel;
    StsLabel statusLabel, sysexLabel;
    MIDI_Sync sync;
    juce::StringArray inputList { "NONE" }, outputList { "NONE" };
    int selectedInput = 0, selectedOutput = 0;
    Lamp inputLamp = Lamp::dark, outputLamp = Lamp::dark;
    Check_But clockSwitch, totalRecallSwitch;
    StsBut okButton { "OK", 1111, StsBut::dialogKind };
    StsBut globalsButton { "GLOBALS", 999, StsBut::dialogKind };
    StsBut findButton { "Find instrument", 998, StsBut::dialogKind };
    StsBut monitorButton { "MONITOR", 997, StsBut::dialogKind };
    juce::String searchText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};
