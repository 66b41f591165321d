#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "device/DeviceEvent.h"
#include "device/ProgramTransmitter.h"
#include "dialogs/ProgBar.h"

class MidiCntrState;

//==============================================================================
/**
    Runs the bank transfers the editor starts and shows them in the progress
    box laid over the editor: receptions (one bank, the user banks, the
    factory banks), transmissions (a bank into a bank, all user or factory
    banks) and checks of what was written.

    A reception that lacks a program the instrument did not send keeps the box
    up with the program's name and two choices: ask for it again, or go on
    without it. A check ends with its outcome in plain words. The box's
    "CANCEL" ends whatever runs.

    Message thread only; the device controller's transfer events arrive
    through handleEvent.
*/
class TransferCont : private juce::Timer
{
public:
    enum class Phase { idle, receiving, transmitting, checking, missing, report };

    /** How long a check waits for an answer before it counts the slot as unanswered. */
    static constexpr int checkSilenceMs = 4000;

    /** Called when a transfer finished or was cancelled (the box is gone). */
    std::function<void()> onFinished;

    TransferCont (MidiCntrState& controller, juce::Component& owner);
    ~TransferCont() override;

    /** Starts a reception (0, 777, 778) or a transmission (100, 887, 888; checked
        afterwards when asked). False when a transfer already runs. */
    bool start (int operation, int bank, bool checkAfterwards);

    /** Checks slots just written (the box opens for the check). */
    bool startCheck (std::vector<ProgramTransmitter::Dump> written);

    /** A transfer event of the device controller (progress, end, missing program). */
    void handleEvent (const DeviceEvent& event);

    /** Ends whatever runs and closes the box. */
    void end();

    /** Lays the box over the owner again after a resize. */
    void layout();

    /** The progress box while it is up, else nullptr. */
    ProgBar* getProgressBar() const noexcept { return bar.get(); }
    /** True from start to the end of the transfer (a report still shown counts as ended). */
    bool isInProgress() const noexcept { return phase != Phase::idle && phase != Phase::report; }
    /** True while programs are received (the missing-program question included). */
    bool isReceiving() const noexcept { return phase == Phase::receiving || phase == Phase::missing; }
    /** The phase. */
    Phase getPhase() const noexcept { return phase; }
    /** The operation code of the transfer (-1 when none). */
    int getOperation() const noexcept { return operation; }

    /** The words of a check's outcome. */
    static juce::String describeCheck (int checkedCount, const juce::Array<int>& differing, const juce::Array<int>& unanswered);

private:
    void timerCallback() override;
    void openBox (const juce::String& title);
    void showProgress (int bank, int program);
    void finishPhase();
    void showMissing (int bank, int program);
    void resume (bool skipMissing);
    void showReport();
    void stopDeviceSide();

    MidiCntrState& controller;
    juce::Component& owner;
    std::unique_ptr<ProgBar> bar;
    Phase phase = Phase::idle;
    int operation = -1;
    bool checkAfterTransmission = false;
    bool missingPending = false;
    juce::uint32 lastActivity = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransferCont)
};
