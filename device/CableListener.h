#pragma once

//==============================================================================
/**
    Hears every parameter change the device controller reports: edits made in
    the editor, program selections that the host should know about, and changes
    made on the instrument. The processor is the one implementation.
*/
class CableListener
{
public:
    virtual ~CableListener() = default;

    /** A parameter changed; `final` ends the change gesture at once. */
    virtual void cableValueChanged (int index, int value, bool final, bool applySideEffects, bool postEvent) = 0;
};
