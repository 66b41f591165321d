// Every reader of the user's program files on the same bytes: program, bank,
// ".syx" and library files and the FX preset checks.
//
// Properties: a reader either refuses with a reason or takes programs; what it
// took, written again in its own format, reads back as the same programs with
// nothing to note.

#include "FuzzSupport.h"
#include "model/ProgramFiles.h"

namespace
{
    using Read = ProgramFiles::Read;
    using Records = std::vector<ProgramRecord>;

    void checkShape (const Read& read)
    {
        // A refusal takes nothing: nothing half loaded.
        FUZZ_CHECK (read.ok() || read.programs.empty());
    }

    Records carried (Records records)
    {
        for (auto& r : records)
            r = FuzzSupport::carried (r);

        return records;
    }

    /** Writes the programs in a format and reads them back with the format's reader. */
    void checkRoundTrip (const Records& taken, const juce::MemoryBlock& written,
                         Read (*reader) (const void*, size_t), bool throughDumps)
    {
        const auto again = reader (written.getData(), written.getSize());
        FUZZ_CHECK (again.ok());
        FUZZ_CHECK (again.programs == (throughDumps ? carried (taken) : taken));

        for (const auto& note : again.notes)
            FUZZ_CHECK (note.contains ("category") || note.contains ("a bank holds 99"));
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto program = ProgramFiles::parseProgramFile (data, size);
    checkShape (program);

    if (program.ok())
    {
        FUZZ_CHECK (program.programs.size() == 1);
        checkRoundTrip (program.programs, ProgramFiles::programFileBytes (program.programs.front()),
                        ProgramFiles::parseProgramFile, true);
    }

    const auto bank = ProgramFiles::parseBankFile (data, size);
    checkShape (bank);

    if (bank.ok())
    {
        FUZZ_CHECK (! bank.programs.empty() && bank.programs.size() <= (size_t) ProgramFormat::numSlots);
        checkRoundTrip (bank.programs, ProgramFiles::bankFileBytes (bank.programs, 0), ProgramFiles::parseBankFile, true);
    }

    const auto scan = ProgramFiles::scanProgramDumps (data, size);
    FUZZ_CHECK (scan.dumps.getSize() == (size_t) scan.count * (size_t) ProgramFormat::programDumpSize);
    FUZZ_CHECK ((size_t) scan.strayBytes + scan.dumps.getSize() == size);

    const auto library = ProgramFiles::parseLibraryFile (data, size);
    checkShape (library);

    if (library.ok())
        checkRoundTrip (library.programs, ProgramFiles::libraryFileBytes (library.programs),
                        ProgramFiles::parseLibraryFile, false);

    checkShape (ProgramFiles::parseSysExFile (data, size));
    checkShape (ProgramFiles::checkPresetFile (data, size));
    checkShape (ProgramFiles::checkPresetBankFile (data, size));
    return 0;
}
