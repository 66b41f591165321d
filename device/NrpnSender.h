#pragma once

#include <juce_core/juce_core.h>
#include <functional>

//==============================================================================
/**
    Sends program parameters as NRPN with running status: a run of edits of one
    parameter selects it once and then sends only the data bytes that changed.

    The memory describes what the instrument has received last, in the order the
    messages go out on the wire: a send is never scheduled before the one sent
    ahead of it (an immediate send after a delayed one goes out behind it), and
    when the output drops a message the memory is forgotten, so the next send
    selects its parameter again. Other channel messages that must keep their
    place behind delayed NRPN (program selections, the host's MIDI) go out
    through the same order.

    Any thread may send (the audio thread among them): a spin lock, held while
    at most four messages are queued, keeps one sequence together. The sink is
    called under it and must neither block nor allocate.
*/
class NrpnSender
{
public:
    /** Queues one message to go out at a millisecond-counter time; false if it was dropped. */
    using Sink = std::function<bool (const juce::uint8* bytes, int size, double dueMs)>;

    explicit NrpnSender (Sink sink);

    /** Sends parameter `parameter` (with NRPN number `number`) at `value` on the status
        nibble `channel` (0..15), due at `dueMs` or later. False if a message was dropped. */
    bool sendParameter (int parameter, int number, int value, int channel, double dueMs);

    /** Sends a full NRPN (selection and both data bytes) and forgets the parameter memory,
        since the instrument now has another number selected. False if a message was dropped. */
    bool sendNumber (int number, int value, int channel, double dueMs);

    /** Sends one controller in wire order with the NRPN sequences; one that moves the
        instrument's data-entry target (6, 38, 96..101) forgets the memory. False if it was dropped. */
    bool sendController (int controller, int value, int channel, double dueMs);

    /** Sends one message of any kind in wire order with the NRPN sequences, due at `dueMs` or
        later; a controller that moves the data-entry target forgets the memory. */
    bool sendMessage (const juce::uint8* bytes, int size, double dueMs);

    /** Makes the next parameter send select its parameter again. */
    void forget();

private:
    bool sendPairs (const int (*pairs)[2], int numPairs, int channel, double dueMs);

    Sink sink;

    juce::SpinLock lock;             // guards everything below
    int lastParameter = -1, lastMsb = 0, lastLsb = 0;
    double lastDueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (NrpnSender)
};
