/*
 * Builds and reads the host state chunks at the fixed offsets declared in StateChunk.h. Each
 * writer starts from a zero-filled block of the final size and copies each part to its offset, so
 * any part not supplied stays zero. Each reader checks the tag and the length before touching any
 * bytes, and returns nothing when either check fails. withBypass appends the bypass switch after a
 * full chunk, and readBypass reads it back.
 */
#include "StateChunk.h"

namespace
{
    const juce::uint8* bytesOf (const void* data) noexcept   { return static_cast<const juce::uint8*> (data); }
}

//==============================================================================
ProgramRecord StateChunk::FullState::entry (int e) const
{
    // An out-of-range index gives an all-zero record. When the entries come from readFull they
    // always hold 101376 bytes, so slice e*1024 fits.
    if (! juce::isPositiveAndBelow (e, ProgramFormat::numSlots))
        return {};

    return recordFromBytes (bytesOf (entries.getData()) + (size_t) e * ProgramFormat::recordSize,
                            (size_t) ProgramFormat::recordSize);
}

juce::MemoryBlock StateChunk::writeFull (const juce::MemoryBlock& entries, const ProgramRecord& program, int presetIndex)
{
    juce::MemoryBlock chunk ((size_t) fullSize, true);
    chunk.copyFrom (bankTag, 0, (size_t) bankTagLength);
    chunk.copyFrom (version, bankTagLength, (size_t) versionLength);
    // Entries longer than 99 records are cut, and shorter ones leave the rest of the area zero.
    chunk.copyFrom (entries.getData(), entriesOffset, juce::jmin (entries.getSize(), (size_t) ProgramFormat::bankBytes));
    chunk.copyFrom (program.data(), programOffset, program.size());
    // Only the low byte is stored: a presetIndex of 300 is written as 44.
    chunk[presetIndexOffset] = (char) (presetIndex & 0xFF);
    return chunk;
}

juce::MemoryBlock StateChunk::writeFull (const std::vector<ProgramRecord>& entries, const ProgramRecord& program, int presetIndex)
{
    juce::MemoryBlock bytes ((size_t) ProgramFormat::bankBytes, true);

    // Records past the 99th are dropped, and record e goes to byte e*1024 of the entries.
    for (size_t e = 0; e < juce::jmin (entries.size(), (size_t) ProgramFormat::numSlots); ++e)
        bytes.copyFrom (entries[e].data(), (int) (e * (size_t) ProgramFormat::recordSize), entries[e].size());

    return writeFull (bytes, program, presetIndex);
}

std::optional<StateChunk::FullState> StateChunk::readFull (const void* data, size_t size)
{
    if (data == nullptr || size < (size_t) programOffset
         || std::memcmp (data, bankTag, (size_t) bankTagLength) != 0)
        return std::nullopt;

    FullState state;
    // The size test above ensures that all 101376 entry bytes are present.
    state.entries.append (bytesOf (data) + entriesOffset, (size_t) ProgramFormat::bankBytes);

    // The program is taken only when all of its 1024 bytes are present (size at least 102429), and
    // the preset index only when the size reaches 102430.
    if (size >= (size_t) presetIndexOffset)
        state.program = recordFromBytes (bytesOf (data) + programOffset, (size_t) ProgramFormat::recordSize);

    if (size >= (size_t) fullSize)
        state.presetIndex = (int) bytesOf (data)[presetIndexOffset];

    return state;
}

juce::MemoryBlock StateChunk::withBypass (const juce::MemoryBlock& fullChunk, bool bypassed)
{
    jassert (fullChunk.getSize() == (size_t) fullSize);
    auto state = fullChunk;
    state.append (bypassTag, (size_t) bypassTagLength);
    // The result is 102443 bytes, which is projectSize, the minimum length readBypass accepts.
    const char flag = bypassed ? 1 : 0;
    state.append (&flag, 1);
    return state;
}

std::optional<bool> StateChunk::readBypass (const void* data, size_t size)
{
    if (data == nullptr || size < (size_t) projectSize)
        return std::nullopt;

    const auto* tail = bytesOf (data) + fullSize;

    // A flag byte other than 0 or 1 counts as no bypass switch.
    if (std::memcmp (tail, bypassTag, (size_t) bypassTagLength) != 0 || tail[bypassTagLength] > 1)
        return std::nullopt;

    return tail[bypassTagLength] == 1;
}

//==============================================================================
juce::MemoryBlock StateChunk::writeProgram (const ProgramRecord& program)
{
    juce::MemoryBlock chunk ((size_t) programChunkSize, true);
    chunk.copyFrom (programTag, 0, (size_t) programTagLength);
    chunk.copyFrom (version, programTagLength, (size_t) versionLength);
    chunk.copyFrom (program.data(), programHeaderSize, program.size());
    return chunk;
}

std::optional<ProgramRecord> StateChunk::readProgram (const void* data, size_t size)
{
    // Bytes past the first 1057 are ignored.
    if (data == nullptr || size < (size_t) programChunkSize || ! startsWithProgramTag (data, size))
        return std::nullopt;

    return recordFromBytes (bytesOf (data) + programHeaderSize, (size_t) ProgramFormat::recordSize);
}

bool StateChunk::startsWithProgramTag (const void* data, size_t size)
{
    // Only the 23 tag bytes are needed here, unlike readProgram, which needs the whole chunk.
    return data != nullptr && size >= (size_t) programTagLength
        && std::memcmp (data, programTag, (size_t) programTagLength) == 0;
}
