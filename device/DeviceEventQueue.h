#pragma once

#include <vector>

#include "device/DeviceEvent.h"
#include "device/LockFreeQueue.h"

//==============================================================================
/**
    The events of the device controller for one consumer (the processor or the
    editor): any thread posts without a lock and without allocating, the
    consumer drains on its own thread.

    Events pile up while nobody drains. When the queue is full the ones that do
    not fit are lost, and the consumer gets a refresh after the rest: it then
    reads the whole state again, which says everything the lost ones would have.
*/
class DeviceEventQueue
{
public:
    explicit DeviceEventQueue (size_t capacity) : events (capacity) {}

    /** Adds an event (any thread). */
    void post (const DeviceEvent& event) noexcept
    {
        if (! events.push (event))
            overflowed = true;
    }

    /** Calls f (const DeviceEvent&) for each waiting event, oldest first (consumer thread). */
    template <typename Function>
    void drain (Function&& f)
    {
        events.drain (f);

        if (overflowed.exchange (false))
            f (DeviceEvent::refresh());
    }

    /** True when events wait to be drained. */
    bool hasWaiting() const noexcept { return events.hasWaiting(); }

    /** Every waiting event, oldest first (consumer thread; allocates). */
    std::vector<DeviceEvent> take()
    {
        std::vector<DeviceEvent> taken;
        drain ([&] (const DeviceEvent& e) { taken.push_back (e); });
        return taken;
    }

private:
    LockFreeQueue<DeviceEvent> events;
    std::atomic<bool> overflowed { false };

    JUCE_DECLARE_NON_COPYABLE (DeviceEventQueue)
};
