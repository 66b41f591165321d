#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

#include "controls/StsBut.h"
#include "device/MidiMonitorLog.h"
#include "library/FileMan.h"

class MidiCntrState;

//==============================================================================
/**
    The MIDI monitor: every message of the link to the instrument in words,
    newest last, with its time and direction.

    It switches the port controller's tap on while it exists and reads the
    tap's copies a few times a second on the message thread, so watching never
    slows the link. Pause stops taking lines (the messages are counted), Clear
    empties the list, the kind switches filter what is shown, and the SysEx
    seen or the lines shown can be saved to a file.
*/
class MidiMonitorPanel : public juce::Component,
                         private juce::ListBoxModel,
                         private juce::Timer
{
public:
    static constexpr int rowHeight = 17;

    /** A monitor of the controller's link; withClose adds a "CLOSE" button (inside the editor). */
    MidiMonitorPanel (MidiCntrState& controller, bool withClose);
    ~MidiMonitorPanel() override;

    /** "CLOSE" was pressed. */
    std::function<void()> onClose;

    //==============================================================================
    /** Reads what the tap recorded now (the timer does this by itself). */
    void update();

    /** Stops or resumes taking lines. */
    void setPaused (bool shouldPause);
    bool isPaused() const noexcept { return paused; }

    /** Forgets every line. */
    void clear();

    /** Shows or hides a kind of line. */
    void setKindShown (MidiMonitorLog::Kind kind, bool shown);
    bool isKindShown (MidiMonitorLog::Kind kind) const noexcept { return (kindMask & (1 << (int) kind)) != 0; }

    /** Asks where to save the SysEx seen (.syx), or the lines shown (text). */
    void saveSysex();
    void saveText();

    //==============================================================================
    /** The record behind the list. */
    const MidiMonitorLog& getLog() const noexcept { return log; }
    /** The lines shown, oldest first, as the list draws them. */
    juce::StringArray getShownLines() const;
    /** The line under the buttons (counts, what a save did). */
    const juce::String& getInfoText() const noexcept { return infoText; }
    /** Messages that arrived while paused. */
    juce::int64 getPausedCount() const noexcept { return pausedCount; }

    StsBut& getPauseButton() noexcept { return pauseButton; }
    StsBut& getClearButton() noexcept { return clearButton; }
    StsBut& getSaveSysexButton() noexcept { return saveSysexButton; }
    StsBut& getSaveTextButton() noexcept { return saveTextButton; }
    StsBut& getCloseButton() noexcept { return closeButton; }
    StsBut& getKindSwitch (MidiMonitorLog::Kind kind) noexcept { return *kindSwitches[(int) kind]; }
    juce::ListBox& getList() noexcept { return list; }
    /** The save dialogs of the monitor. */
    FileMan& getFileMan() noexcept { return fileMan; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void timerCallback() override;
    void refreshList();
    void showCounts();
    void saved (const juce::Result& result, const juce::String& what);

    MidiCntrState& controller;
    MidiMonitorLog log;
    FileMan fileMan;
    std::vector<const MidiMonitorLog::Line*> shown;
    int kindMask = (1 << MidiMonitorLog::numKinds) - 1;
    bool paused = false;
    juce::int64 pausedCount = 0;
    juce::String infoText, saveOutcome;

    juce::ListBox list { "MIDI Monitor", this };
    StsBut pauseButton { "PAUSE", 1, StsBut::dialogKind }, clearButton { "CLEAR", 2, StsBut::dialogKind };
    StsBut saveSysexButton { "SAVE .SYX", 3, StsBut::dialogKind }, saveTextButton { "SAVE TEXT", 4, StsBut::dialogKind };
    StsBut closeButton { "CLOSE", 5, StsBut::dialogKind };
    juce::OwnedArray<StsBut> kindSwitches;
    const bool hasClose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMonitorPanel)
};
