#pragma once

//==============================================================================
/** Told which button of a TextInputCont was pressed, with the two context numbers it was opened with. */
class textmsgListener
{
public:
    /** Destructor. */
    virtual ~textmsgListener() = default;

    /** "OK" was pressed. */
    virtual void okPressed (int contextA, int contextB) = 0;

    /** "NO" was pressed. */
    virtual void noPressed (int contextA, int contextB) = 0;

    /** "Cancel" was pressed. */
    virtual void cancelPressed (int contextA, int contextB) = 0;
};
