#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

#include "MIDI_Setup.h"
#include "device/InstrumentFinder.h"

class MidiCntrState;

//==============================================================================
/**
    The MIDI page's presenter: opens the page over its owner filled from the
    device controller, turns the page's choices (ports, clock, total recall,
    latency, "Find instrument", "OK") into the controller's operations and
    shows their outcome, the lamps and the status. Message thread only.
*/
class MidiSetupPresenter
{
public:
    /** A presenter that opens the page over the owner. */
    MidiSetupPresenter (MidiCntrState&, juce::Component& owner);
    ~MidiSetupPresenter();

    /** The connection status the page shows (the owner's). */
    std::function<juce::String()> statusText;
    /** "OK" asks the owner to close the page (it may refuse while a dialog is up). */
    std::function<void()> onCloseRequest;
    /** The page's "MONITOR" was pressed. */
    std::function<void()> onOpenMonitor;

    /** Opens the page (and probes the instrument), or closes it (and writes the port file). */
    void show (bool shouldShow);
    /** The page while it is open, else nullptr. */
    MIDI_Setup* getPage() const noexcept { return page.get(); }

    /** The input choice (0 = "NONE"): opens it, shows the outcome, probes and saves. */
    void chooseInputPort (int position);
    /** The output choice (0 = "NONE"): opens it, shows the outcome, probes and saves. */
    void chooseOutputPort (int position);
    /** The clock switch: stored, probed and saved. */
    void setClockOption (bool on);
    /** The "Total Recall" switch: stored and saved. */
    void setTotalRecallOption (bool on);
    /** The latency panel: the controller takes the delay table. */
    void setDelays (int delayMode, const juce::Array<int>& delays);
    /** "OK": probes, saves the settings and asks the owner to close the page. */
    void closeWithOk();
    /** "Find instrument": looks on every port and connects to the first pair that answers. */
    void findInstrument();
    /** Shows the outcome of a search and connects to the first pair found. */
    void searchFinished (const std::vector<InstrumentFinder::Match>& matches);
    /** Shows the controller's ports and their state on the page, when it is open. */
    void refresh();
    /** Shows the lamps, the status and the globals on the page, when it is open. */
    void refreshStatus();

private:
    MidiCntrState& controller;
    juce::Component& owner;
    std::unique_ptr<MIDI_Setup> page;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiSetupPresenter)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSetupPresenter)
};
