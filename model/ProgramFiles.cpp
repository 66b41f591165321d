/*
 * Reads program files, bank files, SysEx files and libraries into program records, and answers
 * each with a Read holding the programs, notes on anything odd, or only an error text when the
 * file is refused. FX preset files and preset banks are only checked for tag, version and size,
 * and yield no programs. parseSysExFile picks the bank or single-program path by counting whole
 * dumps. The bank path runs scanProgramDumps, then loads the found dumps through a scratch
 * Bank_Program. Every parser that yields programs ends with noteOddCategories. The writers produce
 * edit-buffer messages, program dumps, bank files of up to 99 dumps and libraries framed by the
 * header and trailer markers.
 */
#include "ProgramFiles.h"
#include "model/DSI_Program.h"
#include "model/ParDes.h"

namespace
{
    using Bytes = const juce::uint8*;

    constexpr juce::uint8 sysexStart = 0xf0, sysexEnd = 0xf7;
    constexpr juce::uint8 maker = 0x01, moduleModel = 0x2b, keyboardModel = 0x2a;
    constexpr juce::uint8 programDumpCommand = 0x02, editBufferCommand = 0x03;

    // Shorter than this, no program file or bank file can hold anything.
    constexpr size_t minimumMessageFileSize = 10;

    // A damaged file can have thousands of odd spots; the first few tell the story.
    constexpr int maxListedSpots = 8;

    // Adds the plural "s" for any count but one: (1, "byte") gives "1 byte", (0, "byte") gives "0
    // bytes".
    juce::String count (juce::int64 n, const juce::String& thing)
    {
        return juce::String (n) + " " + thing + (n == 1 ? "" : "s");
    }

    // A group size of 1 puts a space between bytes, giving texts such as "F0 01 2B 02".
    juce::String hexBytes (Bytes bytes, int n)
    {
        return juce::String::toHexString (bytes, n, 1).toUpperCase();
    }

    // The size test keeps memcmp from reading past the end of short data.
    bool startsWith (Bytes bytes, size_t size, const char* text, size_t length)
    {
        return size >= length && std::memcmp (bytes, text, length) == 0;
    }

    // Reads bytes 1..3, so the message must hold at least four bytes. Either model byte is
    // accepted, so dumps from both model bytes pass.
    bool isProgramMessageHeader (Bytes message, juce::uint8 command)
    {
        return message[1] == maker && (message[2] == moduleModel || message[2] == keyboardModel)
            && message[3] == command;
    }

    // A refused Read carries no programs and no notes, only the reason.
    ProgramFiles::Read refuse (const juce::String& reason)
    {
        ProgramFiles::Read read;
        read.error = reason;
        return read;
    }

    // parseProgramFile and parseBankFile pass 0 for null data, so a missing buffer reads as an
    // empty file.
    juce::String tooShortForMessages (size_t size)
    {
        return size == 0 ? juce::String ("The file is empty.")
                         : "The file holds only " + count ((juce::int64) size, "byte") + ": too short for a program.";
    }

    //==============================================================================
    void noteChunkVersion (ProgramFiles::Read& read, Bytes bytes, size_t size, size_t tagLength)
    {
        // Callers have already matched the tag, so size is at least tagLength and the subtraction
        // cannot wrap. A version mismatch only adds a note.
        if (! startsWith (bytes + tagLength, size - tagLength, StateChunk::version, (size_t) StateChunk::versionLength))
            read.notes.add ("The header's version is not \"" + juce::String (StateChunk::version) + "\"; the file was read anyway.");
    }

    void noteChunkSize (ProgramFiles::Read& read, size_t size, size_t expected)
    {
        // Only surplus bytes are noted here; too few bytes are refused or noted by the callers
        // before this runs.
        if (size > expected)
            read.notes.add (count ((juce::int64) (size - expected), "byte") + " after the chunk were ignored.");
    }

    //==============================================================================
    void noteDumpHeaders (ProgramFiles::Read& read, const ProgramFiles::DumpScan& scan)
    {
        juce::StringArray foreign;
        // scanProgramDumps lays the dumps end to end, so dump k begins at k times programDumpSize.
        // Dumps are numbered from 1 in the note.
        const auto* dumps = static_cast<Bytes> (scan.dumps.getData());

        for (int k = 0; k < scan.count; ++k)
        {
            const auto* dump = dumps + (size_t) k * (size_t) ProgramFormat::programDumpSize;

            if (! isProgramMessageHeader (dump, programDumpCommand))
                foreign.add ("dump " + juce::String (k + 1) + " starts " + hexBytes (dump, 4));
        }

        // The list is cut to the first eight, without saying how many more there were.
        if (foreign.size() > maxListedSpots)
            foreign.removeRange (maxListedSpots, foreign.size());

        if (! foreign.isEmpty())
            read.notes.add (foreign.joinIntoString ("; ") + ": not a program dump header (F0 01 2B 02); the data was read anyway.");
    }

    void noteBankShape (ProgramFiles::Read& read, const ProgramFiles::DumpScan& scan)
    {
        // brokenStarts holds the offset of each F0 that did not open a whole dump. Up to eight are
        // listed, and "..." follows when there are more.
        if (! scan.brokenStarts.isEmpty())
        {
            juce::StringArray at;

            for (int i = 0; i < juce::jmin (maxListedSpots, scan.brokenStarts.size()); ++i)
                at.add (juce::String (scan.brokenStarts[i]));

            read.notes.add ("A message starting at byte " + at.joinIntoString (", ")
                            + (scan.brokenStarts.size() > maxListedSpots ? ", ..." : "")
                            + " is not a whole 1178-byte program dump (cut short?); it was skipped.");
        }

        // strayBytes also counts the F0 of each broken start, since those bytes are skipped one at
        // a time as well.
        if (scan.strayBytes > 0)
            read.notes.add (count (scan.strayBytes, "byte") + " outside the program dumps were skipped.");

        // Exactly numSlots dumps adds no note; fewer or more each get one.
        if (scan.count < ProgramFormat::numSlots)
            read.notes.add ("The file holds " + count (scan.count, "program dump") + "; a bank holds 99.");
        else if (scan.count > ProgramFormat::numSlots)
            read.notes.add ("The file holds " + count (scan.count, "program dump")
                            + "; a bank holds 99: the dumps after the 99th were ignored.");
    }
}

//==============================================================================
// Programs whose category byte names no library category still load (the list
// shows them uncategorised), but a check should say so.
void ProgramFiles::noteOddCategories (Read& read)
{
    juce::StringArray odd;

    for (size_t k = 0; k < read.programs.size(); ++k)
    {
        // Only the category byte at categoryOffset is checked. With 26 categories, values 0..25
        // pass and 26 or more are listed.
        const int category = read.programs[k][ProgramFormat::categoryOffset];

        if (category >= ParDes::numCategories)
            odd.add ("program " + juce::String (k + 1) + " has category byte " + juce::String (category));
    }

    if (odd.isEmpty())
        return;

    // With 12 odd programs, the first 8 are listed, followed by " and 4 more".
    const auto more = odd.size() > maxListedSpots ? odd.size() - maxListedSpots : 0;
    odd.removeRange (maxListedSpots, odd.size());
    read.notes.add (odd.joinIntoString ("; ") + (more > 0 ? " and " + juce::String (more) + " more" : juce::String())
                    + ": not a library category (0.." + juce::String (ParDes::numCategories - 1) + ").");
}

ProgramFiles::Kind ProgramFiles::kindOf (const juce::File& file)
{
    // The extension includes its dot and is compared in lower case, so "X.P12B" is a bank.
    const auto extension = file.getFileExtension().toLowerCase();

    if (extension == ".p12p") return Kind::program;
    if (extension == ".p12b") return Kind::bank;
    if (extension == ".syx")  return Kind::sysex;
    if (extension == ".p12l") return Kind::library;
    if (extension == ".fxp")  return Kind::preset;
    if (extension == ".fxb")  return Kind::presetBank;
    return Kind::unknown;
}

//==============================================================================
ProgramFiles::Read ProgramFiles::parseProgramFile (const void* data, size_t size)
{
    // Anything under ten bytes is refused before the search for F0.
    if (data == nullptr || size < minimumMessageFileSize)
        return refuse (tooShortForMessages (data == nullptr ? 0 : size));

    const auto* bytes = static_cast<Bytes> (data);
    const auto* end = bytes + size;
    // Only the first F0 and the first F7 after it are used; any later messages in the file are
    // ignored.
    const auto* start = std::find (bytes, end, sysexStart);

    if (start == end)
        return refuse ("No SysEx message (F0 ... F7) was found in the file.");

    const auto* stop = std::find (start, end, sysexEnd);

    if (stop == end)
        return refuse ("The SysEx message starting at byte " + juce::String (start - bytes) + " has no end (F7).");

    // The length counts both F0 and F7: an F0 at 0 and an F7 at 1177 give 1178.
    const auto length = (size_t) (stop - start + 1);
    DSI_Program program;

    // loadMessage decides which lengths it accepts. The note below shows that a 1024-byte message
    // is also taken, as a raw record.
    if (! program.loadMessage (start, length))
        return refuse ("The first SysEx message is " + count ((juce::int64) length, "byte")
                       + " long; a program is 1176 (edit buffer) or 1178 (program dump) bytes.");

    Read read;
    read.programs.push_back (recordFromBytes (program.getData().getData(), program.getData().getSize()));

    if (start > bytes)
        read.notes.add (count (start - bytes, "byte") + " before the message were skipped.");

    if (stop + 1 < end)
        read.notes.add (count (end - stop - 1, "byte") + " after the message were ignored.");

    // The command looked for follows the length: an edit-buffer-sized message must carry the
    // edit-buffer command, and any other length must carry the program-dump command.
    if (length == (size_t) ProgramFormat::recordSize)
        read.notes.add ("The message is 1024 bytes long and was taken as a raw program record.");
    else if (! isProgramMessageHeader (start, length == (size_t) ProgramFormat::editBufferMessageSize ? editBufferCommand
                                                                                                     : programDumpCommand))
        read.notes.add ("The message starts " + hexBytes (start, 4) + ", not as a program message; its data was read anyway.");

    noteOddCategories (read);
    return read;
}

// A dump is recognised only by an F0 with an F7 exactly programDumpSize - 1 bytes later; the bytes
// between are not inspected. After a match the scan jumps past the whole dump. Every other byte
// counts as stray. For two dumps with three bytes between them, count is 2 and strayBytes is 3.
ProgramFiles::DumpScan ProgramFiles::scanProgramDumps (const void* data, size_t size)
{
    DumpScan scan;

    if (data == nullptr)
        return scan;

    const auto* bytes = static_cast<Bytes> (data);
    const auto last = (size_t) ProgramFormat::programDumpSize - 1;
    // Room for the whole file, capped at maxFileSize, is reserved up front; the block is cut back
    // to the copied dumps at the end.
    scan.dumps.ensureSize (juce::jmin (size, (size_t) maxFileSize));
    size_t used = 0;

    for (size_t i = 0; i < size;)
    {
        if (bytes[i] == sysexStart && i + last < size && bytes[i + last] == sysexEnd)
        {
            scan.dumps.copyFrom (bytes + i, used, (size_t) ProgramFormat::programDumpSize);
            used += (size_t) ProgramFormat::programDumpSize;
            ++scan.count;
            i += (size_t) ProgramFormat::programDumpSize;
            continue;
        }

        if (bytes[i] == sysexStart)
            scan.brokenStarts.add ((juce::int64) i);

        ++scan.strayBytes;
        ++i;
    }

    scan.dumps.setSize (used);
    return scan;
}

ProgramFiles::Read ProgramFiles::parseBankFile (const void* data, size_t size)
{
    if (data == nullptr || size < minimumMessageFileSize)
        return refuse (tooShortForMessages (data == nullptr ? 0 : size));

    const auto scan = scanProgramDumps (data, size);

    // Broken starts and stray bytes alone do not make a bank; at least one whole dump is needed.
    if (scan.count == 0)
        return refuse ("No whole program dump (1178 bytes from F0 to F7) was found in the file.");

    // The dumps go through a bank of their own exactly as they would into one of
    // the instrument's banks, so a file reads the same wherever it is loaded.
    Bank_Program scratch ("File");
    // The concatenated dumps found by the scan are handed over, not the raw file, so stray bytes
    // never reach the bank.
    scratch.loadSysExBank (scan.dumps.getData(), scan.dumps.getSize());

    Read read;

    // Only the first numSlots dumps become programs; noteBankShape reports the rest as ignored.
    for (int k = 0; k < juce::jmin (scan.count, ProgramFormat::numSlots); ++k)
        read.programs.push_back (scratch.slotRecord (k));

    // Notes come in this order: file shape, foreign headers, odd categories.
    noteBankShape (read, scan);
    noteDumpHeaders (read, scan);
    noteOddCategories (read);
    return read;
}

ProgramFiles::Read ProgramFiles::parseLibraryFile (const void* data, size_t size)
{
    const auto* bytes = static_cast<Bytes> (data);

    // The header is compared over libraryMarkerLength bytes. Passing this test guarantees size is
    // at least one marker, so body below cannot wrap.
    if (data == nullptr || ! startsWith (bytes, size, libraryHeader, libraryMarkerLength))
        return refuse ("The file is not a program library (it does not start with \"" + juce::String (libraryHeader) + "\").");

    Read read;
    const auto body = size - (size_t) libraryMarkerLength;
    // The trailer counts only when the data after the header holds a full marker and the last
    // marker-length bytes match it.
    const bool hasTrailer = body >= (size_t) libraryMarkerLength
                         && startsWith (bytes + size - libraryMarkerLength, libraryMarkerLength, libraryTrailer, libraryMarkerLength);
    const auto usable = hasTrailer ? body - (size_t) libraryMarkerLength : body;
    // A header, two records and a trailer give usable 2048, two programs and a rest of 0. A
    // library with no records reads as empty, with no error.
    const auto numPrograms = usable / (size_t) ProgramFormat::recordSize;
    const auto rest = usable % (size_t) ProgramFormat::recordSize;

    read.programs.resize (numPrograms);

    for (size_t k = 0; k < numPrograms; ++k)
        std::memcpy (read.programs[k].data(), bytes + libraryMarkerLength + k * (size_t) ProgramFormat::recordSize,
                     (size_t) ProgramFormat::recordSize);

    if (! hasTrailer)
        read.notes.add ("The end marker \"" + juce::String (libraryTrailer) + "\" is missing (the file may have been cut short).");

    if (rest > 0)
        read.notes.add (count ((juce::int64) rest, "byte") + " after the last whole program were ignored.");

    noteOddCategories (read);
    return read;
}

ProgramFiles::Read ProgramFiles::parseSysExFile (const void* data, size_t size)
{
    // Two or more whole dumps take the bank path. One or none goes to the single-message path,
    // which also accepts an edit buffer.
    if (scanProgramDumps (data, size).count > 1)
        return parseBankFile (data, size);

    return parseProgramFile (data, size);
}

// The Read never holds programs. No error means the file looks like a whole preset chunk of this
// plug-in.
ProgramFiles::Read ProgramFiles::checkPresetFile (const void* data, size_t size)
{
    const auto* bytes = static_cast<Bytes> (data);
    const auto tagLength = (size_t) StateChunk::programTagLength;

    if (data == nullptr || ! startsWith (bytes, size, StateChunk::programTag, tagLength))
        return refuse ("The file is not an FX preset of this plug-in.");

    // A file shorter than the full program chunk is refused; a longer one is only noted.
    if (size < (size_t) StateChunk::programChunkSize)
        return refuse ("The FX preset holds " + count ((juce::int64) size, "byte") + " of "
                       + juce::String (StateChunk::programChunkSize) + " (cut short).");

    Read read;
    noteChunkVersion (read, bytes, size, tagLength);
    noteChunkSize (read, size, (size_t) StateChunk::programChunkSize);
    return read;
}

ProgramFiles::Read ProgramFiles::checkPresetBankFile (const void* data, size_t size)
{
    const auto* bytes = static_cast<Bytes> (data);
    const auto tagLength = (size_t) StateChunk::bankTagLength;
    constexpr auto entriesEnd = (size_t) StateChunk::programOffset;

    if (data == nullptr || ! startsWith (bytes, size, StateChunk::bankTag, tagLength))
        return refuse ("The file is not an FX preset bank of this plug-in.");

    // The file must reach at least the end of the 99 entries. A missing or partial current program
    // after them is only noted.
    if (size < entriesEnd)
        return refuse ("The FX preset bank holds " + count ((juce::int64) size, "byte") + " of "
                       + juce::String (StateChunk::fullSize) + " (cut short).");

    Read read;
    noteChunkVersion (read, bytes, size, tagLength);

    if (size < (size_t) StateChunk::fullSize)
        read.notes.add ("The current program after the 99 entries is cut short; the entries are complete.");

    noteChunkSize (read, size, (size_t) StateChunk::fullSize);
    return read;
}

//==============================================================================
juce::MemoryBlock ProgramFiles::programFileBytes (const ProgramRecord& record)
{
    // The record is packed through DSI_Program into an edit-buffer message, the same form
    // parseProgramFile reads back.
    DSI_Program program;
    program.setData (record.data(), record.size());
    return program.packEditBuffer();
}

juce::MemoryBlock ProgramFiles::programDump (int bank, int program, const ProgramRecord& record)
{
    // Bank and program are masked to 7 bits because SysEx data bytes must stay below 0x80; program
    // 130 is sent as 2. The module model byte is written whatever model a record came from.
    const juce::uint8 header[] = { sysexStart, maker, moduleModel, programDumpCommand,
                                   (juce::uint8) (bank & 0x7f), (juce::uint8) (program & 0x7f) };
    const auto packed = packProgram (record);

    juce::MemoryBlock dump ((size_t) ProgramFormat::programDumpSize);
    dump.copyFrom (header, 0, sizeof (header));
    // The packed record goes at programDumpDataOffset, and the last byte is set to F7, so
    // scanProgramDumps recognises the result as a whole dump.
    dump.copyFrom (packed.data(), ProgramFormat::programDumpDataOffset, packed.size());
    dump[ProgramFormat::programDumpSize - 1] = (char) sysexEnd;
    return dump;
}

juce::MemoryBlock ProgramFiles::bankFileBytes (const std::vector<ProgramRecord>& records, int bank)
{
    // The size only reserves capacity; the stream grows as needed.
    juce::MemoryOutputStream out ((size_t) ProgramFormat::numSlots * (size_t) ProgramFormat::programDumpSize);

    // Records after the 99th are dropped, and each record's position in the list becomes its
    // program number in the dump.
    for (size_t k = 0; k < juce::jmin (records.size(), (size_t) ProgramFormat::numSlots); ++k)
        out << programDump (bank, (int) k, records[k]);

    return out.getMemoryBlock();
}

juce::MemoryBlock ProgramFiles::bankFileBytes (const Bank_Program& source, int bank)
{
    return bankFileBytes (recordsOf (source), bank);
}

juce::MemoryBlock ProgramFiles::libraryFileBytes (const std::vector<ProgramRecord>& records)
{
    // The layout is header, records back to back, then trailer, which is the shape
    // parseLibraryFile expects.
    juce::MemoryOutputStream out (records.size() * (size_t) ProgramFormat::recordSize + 2 * libraryMarkerLength);
    out.write (libraryHeader, libraryMarkerLength);

    for (const auto& record : records)
        out.write (record.data(), record.size());

    out.write (libraryTrailer, libraryMarkerLength);
    return out.getMemoryBlock();
}

std::vector<ProgramRecord> ProgramFiles::recordsOf (const Bank_Program& bank)
{
    // Every one of the numSlots slots is copied, so the result always holds exactly 99 records,
    // empty slots included.
    std::vector<ProgramRecord> records ((size_t) ProgramFormat::numSlots);

    for (int s = 0; s < ProgramFormat::numSlots; ++s)
        records[(size_t) s] = bank.slotRecord (s);

    return records;
}
