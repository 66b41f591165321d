#pragma once

class MidiCntrState;

//==============================================================================
/** Told that the device controller queued an event for the editor. */
class MidiCntrStateListener
{
public:
    virtual ~MidiCntrStateListener() = default;

    /** An event was queued; called on the thread that posted it. */
    virtual void midiCntrStateChanged (MidiCntrState* controller) = 0;
};
