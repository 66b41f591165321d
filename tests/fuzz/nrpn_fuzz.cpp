// The NRPN assembler fed any sequence of controllers (numbers and values
// 0..127, as MIDI carries them).
//
// Property: whatever came before, a whole NRPN (99, 98, 6, 38) that follows
// completes exactly its number and value, and nothing but controller 38 ever
// completes a change.

#include "FuzzSupport.h"
#include "device/NrpnAssembler.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzedDataProvider input (data, size);
    NrpnAssembler assembler;

    while (input.remaining_bytes() > 6)
    {
        // Mostly the four NRPN controllers, so that sequences get interleaved.
        const int controller = input.ConsumeBool() ? std::array<int, 4> { 99, 98, 6, 38 }[input.ConsumeIntegralInRange (0, 3)]
                                                   : input.ConsumeIntegralInRange (0, 127);
        const int value = input.ConsumeIntegralInRange (0, 127);
        const auto change = assembler.feed (controller, value);

        FUZZ_CHECK (! change.isComplete() || controller == 38);
        FUZZ_CHECK (! change.isComplete() || (change.number < 128 * 128 && change.value < 128 * 128));
    }

    const int msb = input.ConsumeIntegralInRange (0, 127), lsb = input.ConsumeIntegralInRange (0, 127);
    const int valueMsb = input.ConsumeIntegralInRange (0, 127), valueLsb = input.ConsumeIntegralInRange (0, 127);

    FUZZ_CHECK (! assembler.feed (99, msb).isComplete());
    FUZZ_CHECK (! assembler.feed (98, lsb).isComplete());
    FUZZ_CHECK (! assembler.feed (6, valueMsb).isComplete());
    const auto change = assembler.feed (38, valueLsb);

    FUZZ_CHECK (change.isComplete());
    FUZZ_CHECK (change.number == msb * 128 + lsb);
    FUZZ_CHECK (change.value == valueMsb * 128 + valueLsb);
    return 0;
}
