#pragma once

class StsBut;

//==============================================================================
/** Told when an StsBut reports a click; the owner tells its buttons apart by address or id. */
class stsbutChangeListener
{
public:
    /** Destructor. */
    virtual ~stsbutChangeListener() = default;

    /** The button was clicked. */
    virtual void stsbutChanged (StsBut* button) = 0;
};
