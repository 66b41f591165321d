// The device controller as the instrument's input port drives it: a byte
// stream cut into pieces of any size, assembled by the same concatenator the
// system's and JACK's input ports use, then handed to the controller's input
// callback (SysEx dispatch, NRPN, program changes, controllers).
//
// Property: whatever came before, an edit-buffer dump that follows arrives
// whole and becomes the current program.

#include "FuzzSupport.h"
#include "device/MidiCntrState.h"
#include "device/midi/VirtualMidiService.h"
#include "model/ProgramFiles.h"

#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>
#include <string_view>

namespace
{
    MidiCntrState& controller()
    {
        static auto* service = new VirtualMidiService();
        static auto* state = new MidiCntrState (*service, FuzzSupport::scratchFolder());
        return *state;
    }

    void push (juce::MidiDataConcatenator& port, const std::vector<juce::uint8>& piece)
    {
        // The piece in a buffer of exactly its size: reading past it is caught.
        const std::unique_ptr<juce::uint8[]> exact (new juce::uint8[piece.size()]);
        std::copy (piece.begin(), piece.end(), exact.get());
        port.pushMidiData (exact.get(), (int) piece.size(), 0.0, static_cast<juce::MidiInput*> (nullptr),
                           static_cast<juce::MidiInputCallback&> (controller()));
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzedDataProvider input (data, size);
    juce::MidiDataConcatenator port (2048);

    // Pieces of the fuzzer's sizes: the first byte of each says how many follow.
    while (input.remaining_bytes() > 0)
    {
        const auto pieceSize = input.ConsumeIntegralInRange<size_t> (1, 1300);
        const auto piece = input.ConsumeBytes<juce::uint8> (pieceSize);

        if (! piece.empty())
            push (port, piece);
    }

    juce::Random random ((juce::int64) std::hash<std::string_view>() ({ reinterpret_cast<const char*> (data), size }));
    ProgramRecord record;

    for (auto& b : record)
        b = (juce::uint8) random.nextInt (256);

    const auto dump = ProgramFiles::programFileBytes (record);
    const auto* bytes = static_cast<const juce::uint8*> (dump.getData());

    for (size_t at = 0; at < dump.getSize();)
    {
        const auto n = juce::jmin (dump.getSize() - at, (size_t) 1 + (size_t) random.nextInt (400));
        push (port, { bytes + at, bytes + at + n });
        at += n;
    }

    FUZZ_CHECK (controller().currentProgramData() == FuzzSupport::carried (record));
    return 0;
}
