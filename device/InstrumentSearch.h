#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "device/InstrumentFinder.h"

class PortChoice;

//==============================================================================
/**
    The search for the instrument on behalf of the device controller: runs the
    finder (callers that ask while a search runs wait for its result), connects
    to a pair it found, and on a first start connects by itself when exactly one
    instrument answers.

    Message thread only.
*/
class InstrumentSearch
{
public:
    /** Searches the service's ports and connects through the port choice. */
    InstrumentSearch (MidiDeviceService& service, PortChoice& ports);
    ~InstrumentSearch();

    /** Called after connecting to a pair: the instrument should be asked whether it is there. */
    std::function<void()> onConnected;

    /** Looks for the instrument on every port; done gets the answering pairs on the message thread.
        While a search runs, done waits for its result. */
    void find (std::function<void (std::vector<InstrumentFinder::Match>)> done);

    /** Chooses the input and output of a pair the search found and remembers them; false when
        either device has gone meanwhile. */
    bool connectTo (const InstrumentFinder::Match& match);

    /** Searches and connects when exactly one instrument answers (a first start). */
    void connectToTheOnlyInstrument();

    /** The finder of the last search, nullptr before the first. */
    const InstrumentFinder* getFinder() const noexcept { return finder.get(); }

private:
    MidiDeviceService& service;
    PortChoice& ports;
    std::unique_ptr<InstrumentFinder> finder;
    std::vector<std::function<void (std::vector<InstrumentFinder::Match>)>> waiters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentSearch)
};
