/*
 * Runs searches for several callers through one finder and connects to a found pair, looking its
 * ports up again by identifier before selecting and saving them.
 */
#include "InstrumentSearch.h"
#include "PortChoice.h"

InstrumentSearch::InstrumentSearch (MidiDeviceService& s, PortChoice& p)
    : service (s), ports (p)
{
}

InstrumentSearch::~InstrumentSearch() = default;

void InstrumentSearch::find (std::function<void (std::vector<InstrumentFinder::Match>)> done)
{
    // A call during a running search only joins the waiters, because the finder ignores the second
    // start, and the first search's result goes to all of them.
    waiters.push_back (std::move (done));

    if (finder == nullptr)
        finder = std::make_unique<InstrumentFinder> (service);

    finder->start ([this] (std::vector<InstrumentFinder::Match> matches)
    {
        for (auto& waiter : std::exchange (waiters, {}))
            if (waiter != nullptr)
                waiter (matches);
    });
}

bool InstrumentSearch::connectTo (const InstrumentFinder::Match& match)
{
    // The lists may have changed since the search: positions are looked up again.
    const int input = ports.findPortByIdentifier (true, match.input.identifier);
    const int output = ports.findPortByIdentifier (false, match.output.identifier);

    // A result of 0 counts as not found, and nothing is selected.
    if (input == 0 || output == 0)
        return false;

    ports.selectInput (input);
    ports.selectOutput (output);
    ports.sync (true);

    if (onConnected != nullptr)
        onConnected();

    return true;
}

void InstrumentSearch::connectToTheOnlyInstrument()
{
    find ([this] (std::vector<InstrumentFinder::Match> matches)
    {
        if (auto* choice = InstrumentFinder::firstStartChoice (matches))
            connectTo (*choice);
    });
}
