#pragma once

//==============================================================================
/**
    An open MIDI input port. It delivers what arrives to the callback it was
    opened with, on a thread of its own, between start() and stop().
    Destroying the port closes it.
*/
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;

    /** Starts delivering incoming messages to the callback. */
    virtual void start() = 0;

    /** Stops delivering; once this returns the callback is no longer running. */
    virtual void stop() = 0;

    /** True once the connection under the port has gone away for good (its device
        vanished or the server stopped); such a port delivers nothing more. */
    virtual bool isLinkLost() const noexcept { return false; }
};
