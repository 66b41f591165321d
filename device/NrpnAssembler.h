#pragma once

//==============================================================================
/**
    Assembles the NRPN controllers the instrument sends (99, 98, 6, 38) into
    complete (number, value) changes. A change is complete when controller 38
    arrives; data entry without a selection (or with a selection of 127/127 or
    more) names no number.

    One thread feeds it (the MIDI input thread).
*/
class NrpnAssembler
{
public:
    struct Change
    {
        int number = -1;   // -1: nothing complete
        int value = 0;

        bool isComplete() const noexcept { return number >= 0; }
    };

    /** Takes one controller; returns the change it completes, if any. Controllers
        other than 99, 98, 6 and 38 are ignored. */
    Change feed (int controller, int value) noexcept;

private:
    static constexpr int nothingSelected = 255;
    int selectMsb = nothingSelected, selectLsb = nothingSelected, valueMsb = 0;
};
