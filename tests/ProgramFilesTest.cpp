// The user's program files: every reader on good, damaged and foreign input,
// every writer read back, the file dialogs' table and choices, and the editor
// layout file.

#include "DeviceRig.h"
#include "LibrarySamples.h"
#include "device/storage/BankStore.h"
#include "device/storage/EditorLayoutFile.h"
#include "library/FileMan.h"
#include "library/ProgramFileIO.h"
#include "library/ProgramLibrary.h"

namespace
{
    using DeviceRig::ScopedDataFolder;
    using namespace LibrarySamples;

    // Concatenates the blocks in order into one new block, to build files with junk, cuts or extra
    // data around real messages.
    juce::MemoryBlock join (std::initializer_list<juce::MemoryBlock> parts)
    {
        juce::MemoryBlock all;

        for (const auto& part : parts)
            all.append (part.getData(), part.getSize());

        return all;
    }

    // A block of n copies of one byte, used as padding, fake data or a lone F0 or F7.
    juce::MemoryBlock filled (size_t n, juce::uint8 value)
    {
        juce::MemoryBlock block (n);
        block.fillWith (value);
        return block;
    }

    // The characters of s without the terminating zero, so headers and markers join with no stray
    // byte.
    juce::MemoryBlock text (const char* s)    { return { s, std::strlen (s) }; }

    // The raw bytes of a record, as they sit after a preset header.
    juce::MemoryBlock recordBytes (const ProgramRecord& r)     { return { r.data(), r.size() }; }

    // Wraps a body in F0 ... F7, so a 1022-byte body becomes a 1024-byte SysEx span.
    juce::MemoryBlock sysexAround (const juce::MemoryBlock& body)
    {
        return join ({ filled (1, 0xf0), body, filled (1, 0xf7) });
    }

    // The records as consecutive program dumps, written for bank 0.
    juce::MemoryBlock dumps (const std::vector<ProgramRecord>& records)
    {
        return ProgramFiles::bankFileBytes (records, 0);
    }

    // The records in the library layout: a 13-byte marker, 1024 bytes per record and a 13-byte end
    // marker, as the writer test checks.
    juce::MemoryBlock library (const std::vector<ProgramRecord>& records)
    {
        return ProgramFiles::libraryFileBytes (records);
    }

    /** The first bytes of a block, to cut a file short. */
    juce::MemoryBlock first (const juce::MemoryBlock& block, size_t n)
    {
        // Clamped to the block's size, so asking for more than there is returns the whole block.
        return { block.getData(), juce::jmin (n, block.getSize()) };
    }

    //==============================================================================
    /** A reader case: the input, whether it is taken, what comes out or why it is refused. */
    struct ReaderCase
    {
        // Label handed to SCOPED_TRACE so a failure names its case.
        const char* what;
        juce::MemoryBlock input;
        std::vector<ProgramRecord> expected;     // taken when not empty
        const char* refusal = nullptr;           // a word of the reason when refused
        const char* note = nullptr;              // a word of a note the reader must add
    };

    using Parser = ProgramFiles::Read (*) (const void*, size_t);

    // Runs each case through one reader: a refused read must fail, name its reason and return no
    // programs; a taken read must return exactly the expected records and carry notes exactly when
    // the case names one.
    void runReaderCases (Parser parse, const std::vector<ReaderCase>& cases)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto read = parse (c.input.getData(), c.input.getSize());

            if (c.refusal != nullptr)
            {
                EXPECT_FALSE (read.ok());
                EXPECT_TRUE (read.error.containsIgnoreCase (c.refusal)) << read.error;
                EXPECT_TRUE (read.programs.empty());
                continue;
            }

            ASSERT_TRUE (read.ok()) << read.error;
            EXPECT_TRUE (read.programs == c.expected) << read.programs.size() << " programs";

            const auto notes = read.notes.joinIntoString ("\n");
            // A note where none was expected fails as surely as a missing one.
            EXPECT_EQ (notes.isEmpty(), c.note == nullptr) << notes;
            EXPECT_TRUE (c.note == nullptr || notes.containsIgnoreCase (c.note)) << notes;
        }
    }
}

//==============================================================================
TEST (ProgramFileReader, TakesTheFirstMessageOfAProgramLength)
{
    const auto one = sampleRecord (7);
    const auto editBuffer = ProgramFiles::programFileBytes (one);
    const auto dump = ProgramFiles::programDump (2, 5, one);
    // 1022 filler bytes between F0 and F7 make a message of the record's 1024-byte length, which
    // the reader keeps whole as a raw record and notes.
    const auto rawSpan = sysexAround (filled (1022, 0x22));

    // Only the first message counts: junk before it is skipped with a note, data after it yields
    // no second program, and a first message of another length, here 20 + 2 = 22 bytes, refuses
    // the file even though a good one follows.
    runReaderCases (ProgramFiles::parseProgramFile, {
        { "an edit-buffer message", editBuffer, { one } },
        { "a program dump", dump, { one } },
        { "junk before, more data after", join ({ text ("abc"), editBuffer, dump }), { one }, nullptr, "skipped" },
        { "a 1024-byte span taken as a raw record", rawSpan, { recordFromBytes (rawSpan.getData(), rawSpan.getSize()) }, nullptr, "raw" },
        { "a message of another length first", join ({ sysexAround (filled (20, 0x11)), editBuffer }), {}, "22 bytes" },
        { "an F0 without its F7", first (editBuffer, 1000), {}, "no end" },
        { "no SysEx at all", filled (2000, 0x41), {}, "No SysEx" },
        { "empty", {}, {}, "empty" },
        { "five bytes", filled (5, 0xf0), {}, "too short" },
    });
}

TEST (ProgramFileReader, SaysWhenTheHeaderIsNotTheInstrumentsButReadsTheData)
{
    auto message = ProgramFiles::programFileBytes (sampleRecord (3));
    // Changes the third header byte; the data is still read, and the note quotes the header bytes
    // as found.
    message[2] = 0x33;

    const auto read = ProgramFiles::parseProgramFile (message.getData(), message.getSize());

    ASSERT_TRUE (read.ok());
    EXPECT_EQ (read.programs.front(), sampleRecord (3));
    EXPECT_TRUE (read.notes.joinIntoString ("").contains ("F0 01 33 03"));
}

TEST (BankFileReader, FindsWholeDumpsWhateverLiesAroundThem)
{
    const auto bank = sampleRecords (99);
    // 99 dumps back to back, the layout the other cases damage.
    const auto clean = dumps (bank);
    const size_t dumpSize = ProgramFormat::programDumpSize;

    // Five 0x33 bytes spliced in after the tenth dump; all 99 programs are still found and the
    // stray bytes noted.
    const auto stray = join ({ first (clean, 10 * dumpSize), filled (5, 0x33),
                               { (const char*) clean.getData() + 10 * dumpSize, clean.getSize() - 10 * dumpSize } });

    const auto last = sampleRecord (500);
    // The first 600 bytes of one dump, with no F7, then a whole dump: only the whole one is read.
    const auto cutShortThenClean = join ({ first (dumps ({ sampleRecord (400) }), 600), dumps ({ last }) });

    // 100 dumps in one file; the reader stops after the 99th and notes what follows.
    auto hundred = bank;
    hundred.push_back (sampleRecord (300));
    std::vector<ProgramRecord> first99 (hundred.begin(), hundred.begin() + 99);
    const auto hundredDumps = join ({ dumps (std::vector<ProgramRecord> (hundred.begin(), hundred.begin() + 99)),
                                      dumps ({ hundred.back() }) });

    // A file with no whole dump is refused, even a valid edit-buffer message or a bank store of
    // its header plus 987 zero bytes; damaged or extra bytes only add notes as long as whole dumps
    // are found.
    runReaderCases (ProgramFiles::parseBankFile, {
        { "99 clean dumps", clean, bank },
        { "5 stray bytes between dumps 10 and 11", stray, bank, nullptr, "5 bytes outside" },
        { "an F0 whose F7 is missing, then a clean dump", cutShortThenClean, { last }, nullptr, "not a whole" },
        { "100 dumps keep the first 99", hundredDumps, first99, nullptr, "after the 99th" },
        { "a single edit-buffer message", ProgramFiles::programFileBytes (bank[0]), {}, "No whole program dump" },
        { "a 1000-byte bank store", join ({ text (BankStore::header), filled (987, 0) }), {}, "No whole program dump" },
        { "empty", {}, {}, "empty" },
    });
}

TEST (LibraryFileReader, TakesTheWholeRecordsAfterTheMarker)
{
    const auto three = sampleRecords (3);
    const auto whole = library (three);

    // The marker must open the file; a tail shorter than a record, with or without an end marker
    // after it, is dropped with a note giving its size, and a missing end marker is only noted.
    // Dumps, bank stores and empty input lack the marker and are refused; a library of no records
    // is taken without notes.
    runReaderCases (ProgramFiles::parseLibraryFile, {
        { "13 + 3 x 1024 + 13 bytes", whole, three },
        { "13 + 3 x 1024 + 500 bytes", join ({ first (whole, 13 + 3 * 1024), filled (500, 7) }), three, nullptr, "500 bytes" },
        { "a partial record before the end marker", join ({ first (whole, 13 + 3 * 1024), filled (1015, 7), text (ProgramFiles::libraryTrailer) }),
          three, nullptr, "1015 bytes" },
        { "no end marker", first (whole, 13 + 3 * 1024), three, nullptr, "end marker" },
        { "an empty library", library ({}), {} },
        { "a bank file", dumps (three), {}, "not a program library" },
        { "a 1000-byte bank store", join ({ text (BankStore::header), filled (987, 0) }), {}, "not a program library" },
        { "empty", {}, {}, "not a program library" },
    });
}

TEST (SysExFileReader, TellsAProgramFromABankByItsDumps)
{
    const auto bank = sampleRecords (99);
    const auto one = ProgramFiles::programFileBytes (bank[4]);
    const auto all = dumps (bank);

    // The same call reads a single edit-buffer message as one program and a file of dumps as the
    // whole bank.
    EXPECT_EQ (ProgramFiles::parseSysExFile (one.getData(), one.getSize()).programs, std::vector<ProgramRecord> { bank[4] });
    EXPECT_EQ (ProgramFiles::parseSysExFile (all.getData(), all.getSize()).programs, bank);
}

TEST (PresetChunkChecks, RefuseWhatIsNotThisPluginsChunk)
{
    // Each chunk is tag, then version, then payload: one record for a program chunk, a bank's
    // bytes plus 1025 more for a bank chunk.
    const auto programHeader = join ({ text (StateChunk::programTag), text (StateChunk::version) });
    const auto bankHeader = join ({ text (StateChunk::bankTag), text (StateChunk::version) });
    const auto preset = join ({ programHeader, recordBytes (sampleRecord (1)) });
    // 102430 bytes in all; a cut at 29 + 101376 drops exactly the trailing 1025 bytes, which is
    // only noted, while a cut at 50000 lands among the entries and is refused.
    const auto presetBank = join ({ bankHeader, filled ((size_t) ProgramFormat::bankBytes + 1025, 1) });

    struct Case { const char* what; Parser check; juce::MemoryBlock input; const char* refusal; const char* note; };
    // A null refusal means the chunk is accepted and a null note means it must come without notes;
    // a wrong tag or the other chunk kind is refused, while trailing bytes or an unknown version
    // are accepted with a note.
    const Case cases[] = {
        { "a 1057-byte preset", ProgramFiles::checkPresetFile, preset, nullptr, nullptr },
        { "a preset with data after it", ProgramFiles::checkPresetFile, join ({ preset, filled (9, 0) }), nullptr, "9 bytes after" },
        { "a preset cut short", ProgramFiles::checkPresetFile, first (preset, 1000), "cut short", nullptr },
        { "a preset of another plug-in", ProgramFiles::checkPresetFile, join ({ text ("CcnK"), filled (2000, 0) }), "not an FX preset", nullptr },
        { "a preset bank given as a preset", ProgramFiles::checkPresetFile, presetBank, "not an FX preset", nullptr },
        { "a 102430-byte preset bank", ProgramFiles::checkPresetBankFile, presetBank, nullptr, nullptr },
        { "a preset bank without its trailing program", ProgramFiles::checkPresetBankFile, first (presetBank, 29 + 101376), nullptr, "cut short" },
        { "a preset bank cut inside the entries", ProgramFiles::checkPresetBankFile, first (presetBank, 50000), "cut short", nullptr },
        { "a preset given as a preset bank", ProgramFiles::checkPresetBankFile, preset, "not an FX preset bank", nullptr },
        { "an unknown version", ProgramFiles::checkPresetFile, join ({ text (StateChunk::programTag), text ("Version200"), recordBytes ({}) }), nullptr, "version" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto read = c.check (c.input.getData(), c.input.getSize());
        const auto notes = read.notes.joinIntoString ("\n");

        // ok exactly when the row gives no refusal.
        EXPECT_EQ (read.ok(), c.refusal == nullptr) << read.error;
        EXPECT_TRUE (c.refusal == nullptr || read.error.containsIgnoreCase (c.refusal)) << read.error;
        EXPECT_EQ (notes.isEmpty(), c.note == nullptr) << notes;
        EXPECT_TRUE (c.note == nullptr || notes.containsIgnoreCase (c.note)) << notes;
    }
}

TEST (ProgramFileReaders, NoteProgramsOutsideTheLibraryCategories)
{
    auto odd = sampleRecords (3);
    // The second record's category byte set to 40, outside the library categories; notes count
    // programs from 1, so it names program 2.
    odd[1][ProgramFormat::categoryOffset] = 40;
    const auto bytes = library (odd);

    const auto read = ProgramFiles::parseLibraryFile (bytes.getData(), bytes.getSize());

    ASSERT_TRUE (read.ok());
    EXPECT_EQ (read.programs, odd);
    // Exactly one note: the other two records raise none.
    ASSERT_EQ (read.notes.size(), 1);
    EXPECT_TRUE (read.notes[0].contains ("program 2 has category byte 40"));
}

TEST (ProgramFileReaders, SurviveEveryCutOfEveryKindOfFile)
{
    // Each cut goes into a buffer of exactly its size, so that a reader looking one
    // byte too far is caught by the address sanitizer build.
    const auto records = sampleRecords (99);
    // A bank chunk filled with 0xf0, so every byte looks like a SysEx start to readers that scan
    // for one.
    const auto presetBank = join ({ text (StateChunk::bankTag), text (StateChunk::version),
                                    filled ((size_t) ProgramFormat::bankBytes + 1025, 0xf0) });
    // One file of each kind: an edit-buffer message, 99 dumps, a library, a program chunk and a
    // bank chunk; each cut is fed to every reader.
    const juce::MemoryBlock files[] = { ProgramFiles::programFileBytes (records[0]), dumps (records), library (records),
                                        join ({ text (StateChunk::programTag), text (StateChunk::version),
                                                recordBytes (records[1]) }),
                                        presetBank };
    // Every reader gets every kind of file, not only its own.
    const Parser parsers[] = { ProgramFiles::parseProgramFile, ProgramFiles::parseBankFile, ProgramFiles::parseLibraryFile,
                               ProgramFiles::parseSysExFile, ProgramFiles::checkPresetFile, ProgramFiles::checkPresetBankFile };
    // Fixed seed, so the random cuts are the same on each run.
    juce::Random random (5);

    for (const auto& whole : files)
    {
        // Fixed cuts around boundaries such as the 13-byte library marker and the end of its first
        // record at 13 + 1024 = 1037, plus the last byte and the whole file; cuts past a short
        // file's end are clamped below.
        std::vector<size_t> cuts { 0, 1, 9, 10, 12, 13, 14, 25, 26, 1024, 1036, 1037, 1176, 1177, 1178, 1179,
                                   whole.getSize() - 1, whole.getSize() };

        for (int i = 0; i < 40; ++i)
            cuts.push_back ((size_t) random.nextInt ((int) whole.getSize()));

        for (auto cut : cuts)
        {
            cut = juce::jmin (cut, whole.getSize());
            const std::vector<juce::uint8> exact ((const juce::uint8*) whole.getData(), (const juce::uint8*) whole.getData() + cut);

            for (auto parse : parsers)
            {
                // Zero bytes arrive as a null pointer with size 0, which every reader must accept.
                const auto read = parse (exact.empty() ? nullptr : exact.data(), exact.size());
                // A refused read never carries programs.
                EXPECT_TRUE (read.ok() || read.programs.empty()) << cut;
                // No reader may report more records than 99 or than the whole 1024-byte blocks in
                // the cut, whichever is larger.
                EXPECT_LE (read.programs.size(), juce::jmax ((size_t) 99, cut / 1024)) << cut;
            }
        }
    }
}

//==============================================================================
TEST (ProgramFileReaders, RefuseFilesThatCannotBeRead)
{
    // Each case below is one way a path cannot be read, made inside a scoped data folder.
    ScopedDataFolder folder;
    const auto base = folder.path();

    // A folder whose name carries the library extension, so the folder check cannot go by the
    // extension.
    const auto dotted = base.getChildFile ("x.p12l");
    dotted.createDirectory();

    const auto empty = base.getChildFile ("empty.p12l");
    empty.create();

    // Sparse: the size is what counts, and the reader must refuse it before reading.
    const auto huge = base.getChildFile ("huge.p12l");
    {
        juce::FileOutputStream out (huge);
        out << ProgramFiles::libraryHeader;
        // One byte written past maxFileSize + 1 leaves a file two bytes over the limit.
        out.setPosition (ProgramFiles::maxFileSize + 1);
        out.writeByte (0);
    }

    const auto goodBank = base.getChildFile ("good.p12b");
    const auto goodBytes = dumps (sampleRecords (99));
    goodBank.replaceWithData (goodBytes.getData(), goodBytes.getSize());

    // A good bank is refused when asked for as a library or a preset, so acceptance depends on the
    // kind asked for.
    struct Case { juce::File file; ProgramFiles::Kind kind; const char* refusal; };
    const Case cases[] = {
        { dotted, ProgramFiles::Kind::library, "is a folder" },
        { base.getChildFile ("missing.p12l"), ProgramFiles::Kind::library, "does not exist" },
        { empty, ProgramFiles::Kind::library, "is empty" },
        { huge, ProgramFiles::Kind::library, "64 MB are refused" },
        { juce::File(), ProgramFiles::Kind::library, "No file" },
        { goodBank, ProgramFiles::Kind::library, "not a program library" },
        { goodBank, ProgramFiles::Kind::preset, "not a program, bank or library file" },
    };

    for (const auto& c : cases)
    {
        const auto read = ProgramFileIO::readPrograms (c.file, c.kind);
        EXPECT_FALSE (read.ok()) << c.file.getFullPathName();
        EXPECT_TRUE (read.error.contains (c.refusal)) << read.error;
    }

    // Read as a bank, the same file gives all 99 programs, so the refusals above come from the
    // kind, not the data.
    EXPECT_EQ (ProgramFileIO::readPrograms (goodBank, ProgramFiles::Kind::bank).programs.size(), 99u);
}

TEST (ProgramFileWriters, WhatIsWrittenReadsBackTheSame)
{
    const auto records = sampleRecords (99);
    const auto oneProgram = ProgramFiles::programFileBytes (records[0]);
    const auto bank = dumps (records);
    const auto lib = library (records);

    // A program file is exactly one edit-buffer message, and a bank file is 99 dumps with nothing
    // between them.
    EXPECT_EQ (oneProgram.getSize(), (size_t) ProgramFormat::editBufferMessageSize);
    EXPECT_EQ (ProgramFiles::parseProgramFile (oneProgram.getData(), oneProgram.getSize()).programs,
               std::vector<ProgramRecord> { records[0] });

    ASSERT_EQ (bank.getSize(), 99u * ProgramFormat::programDumpSize);
    EXPECT_EQ (ProgramFiles::parseBankFile (bank.getData(), bank.getSize()).programs, records);

    // A 13-byte marker, 99 records of 1024 bytes and a 13-byte end marker.
    EXPECT_EQ (lib.getSize(), 13u + 99u * 1024u + 13u);
    EXPECT_EQ (ProgramFiles::parseLibraryFile (lib.getData(), lib.getSize()).programs, records);

    // A library keeps the whole record, including the two bytes SysEx cannot carry.
    auto full = records[5];
    full[1022] = 0x12;
    full[1023] = 0x34;
    const auto kept = library ({ full });
    EXPECT_EQ (ProgramFiles::parseLibraryFile (kept.getData(), kept.getSize()).programs.front(), full);
}

TEST (ProgramFileWriters, BankDumpsNameTheirBankAndProgram)
{
    // A named bank with its slots initialised and slot 17 holding a sample record.
    Bank_Program source ("User Bank 3");
    source.initialiseBank();
    source.storeSlot (17, sampleRecord (17));

    // Bank number 2 goes into every dump header.
    const auto bytes = ProgramFiles::bankFileBytes (source, 2);
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());

    for (int k = 0; k < 99; ++k)
    {
        // Dumps are fixed size and back to back, so dump k starts at k times the dump size.
        const auto* dump = b + (size_t) k * ProgramFormat::programDumpSize;
        const std::vector<juce::uint8> header (dump, dump + 6);
        // The fifth header byte is the bank number given to the writer and the sixth the slot
        // index, 0 to 98.
        EXPECT_EQ (header, (std::vector<juce::uint8> { 0xf0, 0x01, 0x2b, 0x02, 2, (juce::uint8) k })) << k;
        EXPECT_EQ (dump[ProgramFormat::programDumpSize - 1], 0xf7);
    }

    // Loaded into a bank of another name, the dumps restore slot 17 and every other slot; the bank
    // number in the headers does not stop the load.
    Bank_Program reloaded ("User Bank 1");
    reloaded.loadSysExBank (bytes.getData(), bytes.getSize());
    EXPECT_EQ (reloaded.slotRecord (17), sampleRecord (17));
    EXPECT_EQ (reloaded.allSlotData(), source.allSlotData());
}

TEST (ProgramFileWriters, WriteReplacesWholeFilesAndRefusesFolders)
{
    ScopedDataFolder folder;
    // Two folders deep that do not yet exist; the writer must create them.
    const auto target = folder.path().getChildFile ("sub/dir/bank.p12b");

    ASSERT_TRUE (ProgramFileIO::writeFile (target, dumps (sampleRecords (99))).wasOk());
    // Writing 3 dumps over a 99-dump file must leave only the 3, not overwrite the start of the
    // old file.
    ASSERT_TRUE (ProgramFileIO::writeFile (target, dumps (sampleRecords (3))).wasOk());
    EXPECT_EQ (target.getSize(), 3 * ProgramFormat::programDumpSize);

    const auto aFolder = folder.path().getChildFile ("taken.p12l");
    aFolder.createDirectory();
    // A folder in the file's place is refused and left in place.
    const auto refused = ProgramFileIO::writeFile (aFolder, library (sampleRecords (1)));
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (aFolder.isDirectory());
}

//==============================================================================
TEST (FileMan, DialogKindsHaveTheirTitlesAndPatterns)
{
    // Each save kind is its load kind plus 100; each row gives the title and pattern list of its
    // dialog.
    struct Case { int kind; bool save; const char* patterns; const char* title; };
    const Case cases[] = {
        { 1, false, "*.p12p;*.syx", "Load Single Prophet 12 Program" },
        { 3, false, "*.p12b;*.syx", "Load Prophet 12 Program Bank" },
        { 4, false, "*.p12l;*.p12b", "Load Program 12 Library" },
        { 10, false, "*.fxb", "Load FX Preset Bank" },
        { 11, false, "*.fxp", "Load FX Preset" },
        { 101, true, "*.p12p;*.syx", "Save Prophet 12 Program" },
        { 103, true, "*.p12b;*.syx", "Save Prophet 12 Program Bank" },
        { 104, true, "*.p12l", "Save Prophet 12 Program Library" },
        { 110, true, "*.fxb", "Save FX Preset Bank" },
        { 111, true, "*.fxp", "Save FX Preset" },
    };

    for (const auto& c : cases)
    {
        const auto* row = FileMan::dialogKind (c.kind);
        ASSERT_NE (row, nullptr) << c.kind;
        EXPECT_EQ (row->save, c.save) << c.kind;
        EXPECT_EQ (row->title, c.title) << c.kind;
        EXPECT_EQ (FileMan::patternString (c.kind), c.patterns) << c.kind;
    }

    // Kind 2 has no row, and its pattern string falls back to "*".
    EXPECT_EQ (FileMan::dialogKind (2), nullptr);
    EXPECT_EQ (FileMan::patternString (2), "*");
}

TEST (FileMan, SavedNamesGetTheKindsExtensionUnlessTheyHaveOne)
{
    struct Case { const char* chosen; int kind; const char* saved; };
    // The extension is added unless the name already ends in one of the kind's patterns: "a.b"
    // gains .p12p, "a.syx" does not, and a dot in a folder name, after either kind of slash, does
    // not count.
    const Case cases[] = {
        { "/music/song", 101, "/music/song.p12p" },
        { "/music/a.b", 101, "/music/a.b.p12p" },
        { "/music/a.syx", 101, "/music/a.syx" },
        { "/music/x.y/mylib", 104, "/music/x.y/mylib.p12l" },
        { "C:\\music\\x.y\\mylib", 104, "C:\\music\\x.y\\mylib.p12l" },
        { "/music/My Bank", 110, "/music/My Bank.fxb" },
        { "/music/lead.fxp", 111, "/music/lead.fxp" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FileMan::withSaveExtension (c.chosen, c.kind), c.saved) << c.chosen;
}

TEST (FileMan, ChoicesReachTheOperationAndCancelDoesNothing)
{
    ScopedDataFolder folder;
    const auto dottedFolder = folder.path().getChildFile ("x.y");
    // A name without extension inside a dotted folder; the save must append .p12l to the name and
    // not take x.y for its extension.
    juce::File answer = dottedFolder.getChildFile ("mylib");
    std::vector<std::pair<int, juce::File>> asked;
    FileMan files (folder.path());

    // Replaces the native dialog: records each request's kind and initial file and returns answer,
    // with an empty File acting as a cancel.
    files.setChooser ([&] (int kind, const juce::File& initial)
    {
        asked.emplace_back (kind, initial);
        return answer;
    });

    int saved = 0;
    // Asks with kind 104 and the default name as the initial file; the completion must run once
    // with an ok result.
    files.chooseAndSave (FileMan::saveLibrary, "Untitled", library (sampleRecords (2)),
                         [&] (const juce::Result& r) { EXPECT_TRUE (r.wasOk()) << r.getErrorMessage(); ++saved; });

    EXPECT_EQ (saved, 1);
    EXPECT_EQ (ProgramFileIO::readPrograms (dottedFolder.getChildFile ("mylib.p12l"), ProgramFiles::Kind::library).programs,
               sampleRecords (2));
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].first, 104);
    // The initial file is the default name inside a folder next to the data folder.
    EXPECT_EQ (asked[0].second, folder.path().getSiblingFile ("Merrowfold").getChildFile ("Untitled"));

    // A folder chosen in an open dialog is refused with its reason.
    answer = dottedFolder;
    juce::String refusal;
    // An open dialog is asked with an empty initial file, and a chosen folder reaches the callback
    // as a refused read.
    files.chooseAndLoadProgram ([&] (const ProgramFiles::Read& read) { refusal = read.error; });
    EXPECT_TRUE (refusal.contains ("folder")) << refusal;
    EXPECT_EQ (asked.back().second, juce::File());

    // An empty answer is a cancel: neither the load nor the choose callback runs.
    answer = juce::File();
    int called = 0;
    files.chooseAndLoadBank ([&] (const ProgramFiles::Read&) { ++called; });
    files.chooseFile (FileMan::saveProgram, "x", [&] (const juce::File&) { ++called; });
    EXPECT_EQ (called, 0);

    // The chooser belongs to its instance: another one would show the native dialog.
    EXPECT_FALSE (FileMan (folder.path()).isDialogOpen());
}

TEST (FileMan, SavingAProgramAndABankGivesFilesTheLoadersTake)
{
    ScopedDataFolder folder;
    const auto dir = folder.path();
    juce::File answer;
    FileMan files (dir);
    // Every dialog here returns whatever answer holds when it is called.
    files.setChooser ([&] (int, const juce::File&) { return answer; });

    Bank_Program bank ("User Bank 2");
    bank.initialiseBank();
    bank.storeSlot (98, sampleRecord (98));

    answer = dir.getChildFile ("bank");
    // Bank number 1 and no completion; the chosen names lack extensions, so they are saved as
    // bank.p12b and one.p12p, the names loaded below.
    files.saveBankFile (bank, 1, bank.getName(), nullptr);
    answer = dir.getChildFile ("one");
    files.saveProgramFile (ProgramFiles::programFileBytes (sampleRecord (4)), "Sample 4", nullptr);

    std::vector<ProgramRecord> loadedBank, loadedProgram;
    answer = dir.getChildFile ("bank.p12b");
    files.chooseAndLoadBank ([&] (const ProgramFiles::Read& read) { loadedBank = read.programs; });
    answer = dir.getChildFile ("one.p12p");
    files.chooseAndLoadProgram ([&] (const ProgramFiles::Read& read) { loadedProgram = read.programs; });

    // The loaded bank matches the records of the whole bank, the initialised slots as well as slot
    // 98.
    EXPECT_EQ (loadedBank, ProgramFiles::recordsOf (bank));
    EXPECT_EQ (loadedProgram, std::vector<ProgramRecord> { sampleRecord (4) });
}

//==============================================================================
TEST (EditorLayoutFile, StoresEveryValueBigEndian)
{
    EditorLayoutFile layout;
    layout.window = { 300, 200, 1280, 760 };
    layout.panel = { 11, 12, 900, 500 };
    layout.keyboard = { 13, 14, 1100, 120 };
    layout.zoom = 0.75;
    layout.keyboardScale = 1.1;

    // Each value is written as a 16-bit big-endian number: window 300, 200, 1280, 760 gives 01 2c
    // 00 c8 05 00 02 f8.
    const auto bytes = layout.toBytes();
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    ASSERT_EQ (bytes.getSize(), 100u);

    // The first 28 bytes: window, then panel and keyboard with their positions written as zero,
    // then zoom 0.75 as 750 (02 ee) and keyboard scale 1.1 as 1100 (04 4c); the other 72 bytes
    // stay zero.
    const std::vector<juce::uint8> head (b, b + 28);
    EXPECT_EQ (head, (std::vector<juce::uint8> { 0x01, 0x2c, 0x00, 0xc8, 0x05, 0x00, 0x02, 0xf8,
                                                  0, 0, 0, 0, 0x03, 0x84, 0x01, 0xf4,
                                                  0, 0, 0, 0, 0x04, 0x4c, 0x00, 0x78,
                                                  0x02, 0xee, 0x04, 0x4c }));
    EXPECT_TRUE (std::all_of (b + 28, b + 100, [] (juce::uint8 v) { return v == 0; }));

    // Read back, the window comes back whole, the panel and keyboard keep their sizes with
    // positions at 0, 0, and both scales are divided back by 1000.
    const auto back = EditorLayoutFile::fromBytes (b, bytes.getSize());
    ASSERT_TRUE (back.has_value());
    EXPECT_EQ (back->window, layout.window);
    EXPECT_EQ (back->panel, juce::Rectangle<int> (0, 0, 900, 500));
    EXPECT_EQ (back->keyboard, juce::Rectangle<int> (0, 0, 1100, 120));
    EXPECT_DOUBLE_EQ (back->zoom, 0.75);
    EXPECT_DOUBLE_EQ (back->keyboardScale, 1.1);
}

TEST (EditorLayoutFile, ShortFilesAreIgnoredAndOddValuesKeptInRange)
{
    // A default layout's bytes, read below at shorter lengths.
    const auto full = EditorLayoutFile().toBytes();

    // Fewer than the 28 bytes holding the values give no layout; 28 are enough.
    for (size_t size : { 0u, 2u, 27u })
        EXPECT_FALSE (EditorLayoutFile::fromBytes (full.getData(), size).has_value()) << size;

    EXPECT_TRUE (EditorLayoutFile::fromBytes (full.getData(), 28).has_value());

    // Decimal zoom steps survive the truncation to thousandths.
    for (double zoom : { 0.5, 0.57, 0.7, 0.9, 1.15, 1.5 })
    {
        EditorLayoutFile layout;
        layout.zoom = zoom;
        const auto bytes = layout.toBytes();
        EXPECT_DOUBLE_EQ (EditorLayoutFile::fromBytes (bytes.getData(), bytes.getSize())->zoom, zoom);
    }

    EditorLayoutFile offScreen;
    // Out-of-range window values: negative x and y come back as 0 and a width of 70000 as 65535,
    // the largest 16-bit value.
    offScreen.window = { -40, -5, 70000, 600 };
    const auto bytes = offScreen.toBytes();
    EXPECT_EQ (EditorLayoutFile::fromBytes (bytes.getData(), bytes.getSize())->window, juce::Rectangle<int> (0, 0, 65535, 600));
}

TEST (EditorLayoutFile, LivesInTheDataFolder)
{
    ScopedDataFolder folder;
    // An empty data folder holds no layout file, so read gives nothing rather than a default.
    EXPECT_FALSE (EditorLayoutFile::read (folder.path()).has_value());

    EditorLayoutFile layout;
    layout.window = { 10, 20, 1000, 700 };
    layout.zoom = 1.25;
    // write puts the 100 bytes into a fixed file name in the given folder, where read then finds
    // them.
    ASSERT_TRUE (layout.write (folder.path()));

    EXPECT_EQ (folder.file ("pro12ltwh.dat").getSize(), 100);
    const auto back = EditorLayoutFile::read (folder.path());
    ASSERT_TRUE (back.has_value());
    EXPECT_EQ (back->window, layout.window);
    EXPECT_DOUBLE_EQ (back->zoom, 1.25);
}
