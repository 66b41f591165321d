/*
 * Gathers NRPN controllers into changes; the selection and data MSB are kept between calls, so
 * each later controller 38 completes another change.
 */
#include "NrpnAssembler.h"
#include "device/midi/MidiProtocol.h"

NrpnAssembler::Change NrpnAssembler::feed (int controller, int value) noexcept
{
    using namespace MidiProtocol;

    switch (controller)
    {
        case nrpnMsb:      selectMsb = value; break;
        case nrpnLsb:      selectLsb = value; break;
        case dataEntryMsb: valueMsb = value; break;

        case dataEntryLsb:
            // Example: 99=1, 98=5, 6=0, 38=80 gives number 133, value 80.
            if (selectMsb != nothingSelected && selectLsb != nothingSelected)
                return { selectMsb * 128 + selectLsb, valueMsb * 128 + value };
            break;

        default: break;
    }

    return {};
}
