#pragma once

//==============================================================================
/** The editor's second channel from the device controller. */
class stateListener
{
public:
    virtual ~stateListener() = default;

    /** An event was queued; called on the thread that posted it. */
    virtual void stateQueued() = 0;

    /** Act on a code at once. */
    virtual void stateEvent (int code) = 0;
};
