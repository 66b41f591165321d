// The 7-bit packing and the messages built on it, from any record.
//
// Properties: a record packed and unpacked comes back (but for the two bytes
// no dump carries); every packed byte is 7-bit; the dumps the plug-in writes
// are recognised by its own dispatcher as what they are.

#include "FuzzSupport.h"
#include "device/midi/SysExMessages.h"
#include "model/DSI_Program.h"
#include "model/ProgramFiles.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzedDataProvider input (data, size);
    const int bank = input.ConsumeIntegralInRange (0, 7), slot = input.ConsumeIntegralInRange (0, 98);
    const auto record = FuzzSupport::recordFrom (input);

    const auto packed = packProgram (record);

    for (auto b : packed)
        FUZZ_CHECK (b < 0x80);

    FUZZ_CHECK (unpackProgram (packed.data()) == FuzzSupport::carried (record));

    // Unpacking any 1171 bytes stays in the record and is stable from then on.
    auto raw = input.ConsumeRemainingBytes<juce::uint8>();
    raw.resize ((size_t) ProgramFormat::packedSize);
    const auto any = unpackProgram (raw.data());
    FUZZ_CHECK (unpackProgram (packProgram (any).data()) == any);

    const auto dump = ProgramFiles::programDump (bank, slot, record);
    const auto parsed = SysExMessages::parse (static_cast<const juce::uint8*> (dump.getData()), (int) dump.getSize(), 8, 99);
    FUZZ_CHECK (parsed.kind == SysExMessages::Parsed::Kind::programDump);
    FUZZ_CHECK (parsed.bank == bank && parsed.program == slot);
    FUZZ_CHECK (unpackProgram (parsed.data) == FuzzSupport::carried (record));

    const auto editBuffer = ProgramFiles::programFileBytes (record);
    const auto parsedEdit = SysExMessages::parse (static_cast<const juce::uint8*> (editBuffer.getData()), (int) editBuffer.getSize(), 8, 99);
    FUZZ_CHECK (parsedEdit.kind == SysExMessages::Parsed::Kind::editBufferDump);
    FUZZ_CHECK (unpackProgram (parsedEdit.data) == FuzzSupport::carried (record));

    // The program object's own loader takes both messages.
    DSI_Program program;
    FUZZ_CHECK (program.loadMessage (dump.getData(), dump.getSize()));
    FUZZ_CHECK (recordFromBytes (program.getData().getData(), program.getData().getSize()) == FuzzSupport::carried (record));
    return 0;
}
