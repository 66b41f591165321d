#pragma once

class LibBut;

//==============================================================================
/** Told about clicks on a library button and about the mouse entering and leaving it. */
class LibButListener
{
public:
    /** Destructor. */
    virtual ~LibButListener() = default;

    /** The button was clicked. */
    virtual void libButClicked (LibBut* button, int id) = 0;

    /** The mouse entered the button (its help text may be shown). */
    virtual void libButEntered (LibBut* button, int id) = 0;

    /** The mouse left the button. */
    virtual void libButLeft (LibBut* button, int id) = 0;
};
