#pragma once

//==============================================================================
/** Told when a window tool button (WinMovCan) is clicked: 120 minimise, 121 full screen, 122 hide. */
class winToolListener
{
public:
    /** Destructor. */
    virtual ~winToolListener() = default;

    /** A tool zone was pressed and released. */
    virtual void winToolClicked (int code) = 0;
};
