#pragma once

#include <juce_core/juce_core.h>
#include <array>

//==============================================================================
/**
    The instrument's 1024-byte program record and the 7-bit packing that carries
    it inside SysEx dumps.

    A record holds one byte per program parameter (0..511 layer A, 512..1023
    layer B). In a dump every group of seven record bytes travels as eight
    bytes: first a byte collecting their top bits, then their low seven bits.
    146 full groups cover bytes 0..1021; the last two bytes form a short group
    of three that the instrument sends but never reads back.
*/
namespace ProgramFormat
{
    constexpr int recordSize = 1024;
    constexpr int packedSize = 1171;
    constexpr int editBufferMessageSize = 1176;
    constexpr int programDumpSize = 1178;

    constexpr int layerSize = 512;
    constexpr int nameOffset = 402;
    constexpr int nameLength = 16;
    constexpr int splitPointOffset = 424;
    constexpr int layerModeOffset = 425;
    constexpr int categoryOffset = 426;
    constexpr int arpOnA = 296;
    constexpr int arpOnB = 808;

    constexpr int numSlots = 99;
    constexpr int bankBytes = numSlots * recordSize;

    /** Where the packed bytes start in an edit-buffer message (F0 01 2B 03). */
    constexpr int editBufferDataOffset = 4;
    /** Where the packed bytes start in a program dump (which adds bank and program). */
    constexpr int programDumpDataOffset = 6;

    static_assert (bankBytes == 101376, "a bank is 99 records");
    static_assert (editBufferMessageSize == editBufferDataOffset + packedSize + 1, "F0 .. F7 framing");
    static_assert (programDumpSize == programDumpDataOffset + packedSize + 1, "F0 .. F7 framing");
}

using ProgramRecord = std::array<juce::uint8, ProgramFormat::recordSize>;
using PackedProgram = std::array<juce::uint8, ProgramFormat::packedSize>;

/** Packs a record into the 1171 bytes of 7-bit data that a dump carries. */
PackedProgram packProgram (const ProgramRecord& record);

/** Unpacks exactly 1171 packed bytes; bytes 1022 and 1023 of the result are always 0. */
ProgramRecord unpackProgram (const juce::uint8* packed);

/** A record made of the first 1024 bytes given, with missing bytes 0. */
ProgramRecord recordFromBytes (const void* bytes, size_t size);

/** The instrument's init program ("Basic Program"), built once. */
const ProgramRecord& initProgram();
