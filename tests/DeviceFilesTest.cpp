// The device controller's files in the data folder: port file, settings block,
// bank store and last-program file, read at start and written at tear-down.

#include "DeviceRig.h"
#include "device/storage/BankStore.h"

using namespace DeviceRig;

namespace
{
    // Builds a block of one byte per value by appending the first byte of each int as it sits in
    // memory; every caller passes values from 0 to 255.
    juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (auto v : values)
            block.append (&v, 1);
        return block;
    }

    // The size comes from strlen, so the terminating NUL is left out and an embedded NUL would cut
    // the text short. That is why the NUL case below builds its block with an explicit size of 11
    // instead.
    juce::MemoryBlock text (const char* s) { return juce::MemoryBlock (s, std::strlen (s)); }

    /** A record no factory program has, to tell where a bank came from. */
    ProgramRecord marked (juce::uint8 mark)
    {
        // fill sets every element to mark, so two records compare equal only when they were made
        // with the same mark. A bank slot that matches one of these was therefore stored from this
        // test and did not come from a factory bank.
        ProgramRecord record {};
        record.fill (mark);
        return record;
    }
}

//==============================================================================
TEST (PortFile, ParsesTheFieldsItFinds)
{
    // Each case gives the raw file bytes, the four strings parse must produce, the option it must
    // leave behind, and a label that is printed on failure.
    struct Case { juce::MemoryBlock content; juce::StringArray settings; int option; const char* what; };
    // Fields end with the bytes 0x0F, 0x10, 0x11 and 0x12, in that order. A field that is not
    // present reads as "NONE", or "0" for the fourth field, and the option keeps its earlier 7.
    // The fourth field is read as a number: leading blanks are skipped, a sign is accepted and
    // trailing junk is ignored, so "  -12x" gives -12. "abc" has no digits, so it gives the
    // setting "0" and leaves the option at 7.
    const Case cases[] = {
        { text ("In A\x0FOut B\x10\x11" "1\x12"), { "In A", "Out B", "", "1" }, 1, "all four fields, empty reserved name" },
        { text ("XYZ\x0F"),                        { "XYZ", "NONE", "NONE", "0" }, 7, "input only: the option keeps its value" },
        { text ("A\x0F" "B\x10" "C\x11" "abc\x12"), { "A", "B", "C", "0" }, 7, "no digits" },
        { text ("A\x0F" "B\x10" "C\x11" "  -12x\x12"), { "A", "B", "C", "-12" }, -12, "blanks, sign, trailing junk" },
        { text ("Caf\xC3\xA9 \xE2\x99\xAB\x0F" "B\x10" "C\x11" "0\x12"), juce::StringArray { juce::String (juce::CharPointer_UTF8 ("Caf\xC3\xA9 \xE2\x99\xAB")), "B", "C", "0" }, 7, "UTF-8 name" },
        { text ("Caf\xE9\x0F" "In \xE2\x82\x10" "C\x11" "0\x12"), juce::StringArray { juce::String (juce::CharPointer_UTF8 ("Caf\xC3\xA9")), juce::String (juce::CharPointer_UTF8 ("In \xC3\xA2\xC2\x82")), "C", "0" }, 7, "not UTF-8 (one byte a character, a sequence cut short): byte by byte" },
        { juce::MemoryBlock ("In\0\xFC\x0F" "B\x10" "C\x11" "0\x12", 11), { "In", "B", "C", "0" }, 7, "a name ends at a NUL byte" },
        { text ("\xC1\x91 x\x0F" "\xED\xA0\x80\x10" "\xF4\x90\x80\x80\x11" "0\x12"),
          juce::StringArray { juce::String (juce::CharPointer_UTF8 ("\xC3\x81\xC2\x91 x")), juce::String (juce::CharPointer_UTF8 ("\xC3\xAD\xC2\xA0\xC2\x80")),
                              juce::String (juce::CharPointer_UTF8 ("\xC3\xB4\xC2\x90\xC2\x80\xC2\x80")), "0" }, 7,
          "an overlong form, a surrogate, a code point past U+10FFFF: byte by byte" },
    };

    for (const auto& c : cases)
    {
        PortFile file;
        // The option is preset to 7 so that each case shows whether parse overwrote it or left it
        // alone.
        file.option = 7;
        file.parse (c.content);
        EXPECT_EQ (file.settings, c.settings) << c.what;
        EXPECT_EQ (file.option, c.option) << c.what;

        // What was read is written back whole.
        const auto bytes = file.toBytes();
        PortFile again;
        // Parsing the written bytes again must give the same strings, including names that were
        // decoded byte by byte, so toBytes writes nothing that parse reads back differently.
        again.parse (bytes);
        EXPECT_EQ (again.settings, file.settings) << c.what;
    }
}

TEST (PortFile, NamesWithAnyCharactersComeBackAsTheyWere)
{
    ScopedDataFolder folder;
    // Both names contain multi-byte UTF-8 characters, so a file that stored them one byte per
    // character would not read back equal.
    const juce::String input = juce::CharPointer_UTF8 ("M\xC3\xBCller Interface \xE2\x84\x96" "2");
    const juce::String output = juce::CharPointer_UTF8 ("\xE6\x97\xA5\xE6\x9C\xAC MIDI");

    PortFile written;
    written.settings.set (0, input);
    written.settings.set (1, output);
    written.option = 1;
    // With true, sync writes this object's fields to the file. With false, as below, it loads them
    // from the file.
    written.sync (folder.file (PortFile::fileName), true);

    PortFile read;
    read.sync (folder.file (PortFile::fileName), false);
    EXPECT_EQ (read.settings[0], input);
    EXPECT_EQ (read.settings[1], output);
    EXPECT_EQ (read.option, 1);
}

TEST (PortFile, MissingOrTooShortFilesAreWrittenFresh)
{
    // The fresh content is three "NONE" names and option "0", each closed by its terminator: 17
    // bytes in all.
    const auto fresh = text ("NONE\x0FNONE\x10NONE\x11" "0\x12");

    // One round has no file at all and the other has a file only 2 bytes long. Both must end up as
    // the same fresh file.
    for (const bool present : { false, true })
    {
        ScopedDataFolder folder;

        if (present)
            folder.write (PortFile::fileName, text ("ab"));

        PortFile file;
        // A load that finds no usable file writes the defaults back instead of keeping the 2
        // bytes, so the file is never left as a partial input name.
        file.sync (folder.file (PortFile::fileName), false);
        EXPECT_EQ (folder.read (PortFile::fileName), fresh) << (present ? "2-byte file" : "no file");
    }
}

//==============================================================================
TEST (SettingsBlock, FreshFileHoldsTheDefaultsAndTheLatencyPart)
{
    ScopedDataFolder folder;
    SettingsBlock block;
    // With no file in the folder, a load still leaves a full default block on disk.
    block.sync (folder.file (SettingsBlock::fileName), false);

    const auto written = folder.read (SettingsBlock::fileName);
    // 400 bytes is the whole block. Anything shorter is treated as missing, as the next test shows
    // with 399 bytes.
    ASSERT_EQ (written.getSize(), 400u);
    EXPECT_EQ (juce::MemoryBlock (written.getData(), 4), bytes ({ 255, 255, 255, 100 }));
    EXPECT_EQ (block.channel(), 1);

    // Seven delays are kept, one for each sample-rate entry chosen by the rate index further down.
    // All of them are 0 in a fresh block.
    const auto delays = block.loadDelays();
    EXPECT_EQ (delays, juce::Array<int> ({ 0, 0, 0, 0, 0, 0, 0 }));
    // The fixed bytes at offsets 68 and 196 of a fresh block are pinned byte for byte, so a change
    // to the default layout shows up here.
    EXPECT_EQ (juce::MemoryBlock (block.data() + 68, 4), bytes ({ 0, 0, 1, 77 }));
    EXPECT_EQ (juce::MemoryBlock (block.data() + 196, 4), bytes ({ 0, 0, 1, 146 }));
}

TEST (SettingsBlock, ShortFilesGiveTheDefaultsAndChannelsStayInRange)
{
    ScopedDataFolder folder;

    // The file is one byte short of the full 400 and zero-filled, with byte 6 set to 5. Because it
    // is too short, the whole file is ignored and not read in part.
    juce::MemoryBlock shortFile (399, true);
    static_cast<juce::uint8*> (shortFile.getData())[6] = 5;
    folder.write (SettingsBlock::fileName, shortFile);

    SettingsBlock block;
    block.sync (folder.file (SettingsBlock::fileName), false);
    // Byte 0 reads 255, the default, and not the 0 stored in the short file: nothing was taken
    // from it.
    EXPECT_EQ (block.get (0), 255);
    EXPECT_EQ (block.channel(), 1);

    juce::MemoryBlock badChannel (400, true);
    // At full size the file is read, but the value 17 at byte 6 does not become a channel outside
    // the range: channel() stays 1.
    static_cast<juce::uint8*> (badChannel.getData())[6] = 17;
    folder.write (SettingsBlock::fileName, badChannel);
    block.sync (folder.file (SettingsBlock::fileName), false);
    EXPECT_EQ (block.channel(), 1);
}

TEST (SettingsBlock, ControllerKeepsItsOptionsFromOneRunToTheNext)
{
    SimulatedRig rig;

    {
        // The controller loads the settings block from the folder when it is constructed and
        // writes it when it is destroyed at the closing brace.
        MidiCntrState controller { rig.service, rig.folder.path() };
        EXPECT_FALSE (controller.isClockOn());
        EXPECT_TRUE (controller.thruHostToOut.load());
        EXPECT_TRUE (controller.isTotalRecallOn());     // a fresh block, or one of an older build
        controller.setMidiChannel (9);
        controller.setClockOn (true);
        controller.setTotalRecallOn (false);
        // Seven values, one for each rate entry; the second one, 12, is the delay used at 48 kHz
        // further down.
        controller.setDelays (0, { 1, 12, 3, 4, 5, 6, 7 });
    }

    // A raw byte of the written block is checked, so the on-disk layout is pinned and not only the
    // round trip.
    EXPECT_EQ (static_cast<const juce::uint8*> (rig.folder.read (SettingsBlock::fileName).getData())[12], 1);

    // A second controller on the same folder must load what the first one wrote when it was torn
    // down.
    MidiCntrState controller { rig.service, rig.folder.path() };
    EXPECT_EQ (controller.getMidiChannel(), 9);
    EXPECT_TRUE (controller.isClockOn());
    EXPECT_FALSE (controller.isTotalRecallOn());
    EXPECT_EQ (controller.getDelays(), juce::Array<int> ({ 1, 12, 3, 4, 5, 6, 7 }));

    controller.setSampleRate (48000);
    // 48000 Hz selects the second entry, whose delay is 12.
    EXPECT_EQ (controller.currentDelay(), 12);
    controller.setSampleRate (96001);   // not a known rate: the 44.1 kHz entry
    EXPECT_EQ (controller.getRateIndex(), 0);
    EXPECT_EQ (controller.currentDelay(), 1);
}

TEST (SettingsBlock, TwoInstancesKeepEachOthersSettingsWhicheverClosesLast)
{
    // Two plug-ins in one host share the data folder; each writes what it changed, and the
    // one closed last must not write back the other's options as it loaded them.
    for (const bool firstClosesFirst : { true, false })
    {
        SCOPED_TRACE (firstClosesFirst ? "first closes first" : "second closes first");
        // A new rig in each round gives each order its own empty data folder.
        SimulatedRig rig;

        {
            auto first = std::make_unique<MidiCntrState> (rig.service, rig.folder.path());
            auto second = std::make_unique<MidiCntrState> (rig.service, rig.folder.path());
            // The first instance changes only the clock, and the second changes only total recall
            // and the channel. Because the two sets do not overlap, a whole-block write by either
            // one would erase the other's change.
            first->setClockOn (true);
            second->setTotalRecallOn (false);
            second->setMidiChannel (7);

            // With firstClosesFirst, first is destroyed before second. Otherwise second goes
            // first, and the later first.reset() destroys first; when first was already reset,
            // that call does nothing.
            if (firstClosesFirst)
                first.reset();

            second.reset();
            first.reset();
        }

        MidiCntrState reopened { rig.service, rig.folder.path() };
        // All three changes survive in both orders, so neither teardown writes back options it
        // only loaded.
        EXPECT_TRUE (reopened.isClockOn());
        EXPECT_FALSE (reopened.isTotalRecallOn());
        EXPECT_EQ (reopened.getMidiChannel(), 7);
    }
}

TEST (SettingsBlock, DelaysFromADamagedFileStayInTheLatencySlidersRange)
{
    RecordingRig rig;
    // The flush hook is cleared while no controller exists, because the lambda set further down
    // refers to controller. It is cleared again before controller leaves scope, since the rig
    // outlives it.
    rig.service.flush = nullptr;

    SettingsBlock damaged;
    damaged.setDefaults();
    // storeDelays writes the out-of-range values straight into the block, so the controller meets
    // them only when it loads the file.
    damaged.storeDelays (0, { -40, 5000, 20, 1000, 0, -1, 7 });
    rig.folder.write (SettingsBlock::fileName, juce::MemoryBlock (damaged.data(), SettingsBlock::size));

    MidiCntrState controller { rig.service, rig.folder.path() };
    rig.service.flush = [&] { controller.getPorts().flush(); };
    // Delays are clamped into 0..1000 when loaded: -40 and -1 become 0, 5000 becomes 1000, and
    // 1000 stays 1000.
    EXPECT_EQ (controller.getDelays(), juce::Array<int> ({ 0, 1000, 20, 1000, 0, 0, 7 }));

    // A delay of 0 or less is none: nothing is scheduled before the time it is sent.
    rig.service.take();
    const double before = juce::Time::getMillisecondCounterHiRes();
    const juce::uint8 note[] = { 0x90, 60, 100 };
    // Sample 48 at 48000 Hz is 1 ms into the block, and the delay of -40 adds nothing to that.
    controller.getPorts().sendAt (note, 3, 48, -40, 48000.0);
    controller.sendParameterNrpn (1, 60, -40);

    const auto calls = rig.service.take();
    // Five calls: the note, plus the four controller messages of one NRPN.
    ASSERT_EQ (calls.size(), 5u);
    EXPECT_GE (calls[0].startMs, before + 1.0 - 0.5);    // sample 48 of 48 kHz: 1 ms on
    // No call may be scheduled more than 0.5 ms before the moment the sends started.
    for (const auto& call : calls)
        EXPECT_GE (call.startMs, before - 0.5);

    rig.service.flush = nullptr;
}

//==============================================================================
TEST (BankStore, MissingShortOrPartialStoresFallBackToTheFactoryPrograms)
{
    Bank_Program factory1 ("f1"), factory2 ("f2");
    factory1.loadFactoryBank (0);
    factory2.loadFactoryBank (1);

    struct Case { int size; int banksFromFile; };
    // The cases are: no file; 1000 bytes, which is too short for even one bank; the 13-byte
    // header, two whole banks and 50 bytes of a third, so only two banks are read; and a full
    // file, which gives all eight.
    const Case cases[] = { { -1, 0 }, { 1000, 0 }, { 13 + 2 * ProgramFormat::bankBytes + 50, 2 }, { BankStore::fileSize, 8 } };

    for (const auto& c : cases)
    {
        ScopedDataFolder folder;

        if (c.size >= 0)
        {
            juce::MemoryBlock store ((size_t) c.size, false);
            // Filling with 0x33 makes every slot read from the file equal to marked (0x33).
            store.fillWith (0x33);
            folder.write (BankStore::fileName, store);
        }

        juce::OwnedArray<Bank_Program> banks;
        for (int b = 0; b < 8; ++b)
            banks.add (new Bank_Program ("b"));

        BankStore::load (banks, folder.path());

        for (int b = 0; b < 8; ++b)
        {
            // Banks with b % 4 equal to 0 take factory bank 0 and the rest take factory bank 1.
            // Only banks with b % 4 below 2 are checked against them. Example for the two-bank
            // case: banks 0 and 1 come from the file, bank 4 matches factory bank 0, bank 5
            // matches factory bank 1, and banks 2, 3, 6 and 7 are not compared.
            const auto& expected = (b % 4 == 0) ? factory1 : factory2;
            // Slot 98 is the last of the 99 slots, so a bank that was read only in part would fail
            // here first.
            const auto record = banks[b]->slotRecord (98);

            if (b < c.banksFromFile)
                EXPECT_EQ (record, marked (0x33)) << "size " << c.size << " bank " << b;
            else if (b % 4 < 2)
                EXPECT_EQ (record, expected.slotRecord (98)) << "size " << c.size << " bank " << b;
        }
    }
}

TEST (BankStore, BanksSurviveTearDownAndStart)
{
    SimulatedRig rig;

    {
        MidiCntrState controller { rig.service, rig.folder.path() };
        controller.storeProgram (true, 3, 42, marked (0x21));
        controller.storeProgram (true, 7, 98, marked (0x42));
    }

    const auto store = rig.folder.read (BankStore::fileName);
    ASSERT_EQ ((int) store.getSize(), BankStore::fileSize);
    // The store opens with a 13-byte marker and closes with its mirror image. These are the same
    // 13 bytes that the partial-store case counts as the header.
    EXPECT_EQ (0, std::memcmp (store.getData(), "Proph12 Data>", 13));
    EXPECT_EQ (0, std::memcmp (static_cast<const char*> (store.getData()) + BankStore::fileSize - 13, "<Proph12 Data", 13));

    MidiCntrState controller { rig.service, rig.folder.path() };
    EXPECT_EQ (controller.getBank (3).slotRecord (42), marked (0x21));
    EXPECT_EQ (controller.getBank (7).slotRecord (98), marked (0x42));
}

TEST (BankStore, TwoInstancesKeepEachOthersEditsWhicheverClosesFirst)
{
    // Two plug-ins in one host share the data folder. Each stores programs of
    // its own; the one closed last must not write back the other's slots as it
    // loaded them.
    for (const bool firstClosesFirst : { true, false })
    {
        SCOPED_TRACE (firstClosesFirst ? "first closes first" : "second closes first");
        SimulatedRig rig;

        {
            auto first = std::make_unique<MidiCntrState> (rig.service, rig.folder.path());
            auto second = std::make_unique<MidiCntrState> (rig.service, rig.folder.path());
            first->storeProgram (true, 0, 5, marked (0x11));
            first->storeProgram (true, 2, 40, marked (0x12));
            // The second instance writes another slot of bank 0, so merging whole banks would lose
            // one of the two edits; only merging slot by slot keeps both.
            second->storeProgram (true, 0, 6, marked (0x21));   // same bank, another slot
            second->storeProgram (true, 3, 98, marked (0x22));

            if (firstClosesFirst)
                first.reset();

            second.reset();
            first.reset();
        }

        MidiCntrState reopened { rig.service, rig.folder.path() };
        EXPECT_EQ (reopened.getBank (0).slotRecord (5), marked (0x11));
        EXPECT_EQ (reopened.getBank (2).slotRecord (40), marked (0x12));
        EXPECT_EQ (reopened.getBank (0).slotRecord (6), marked (0x21));
        EXPECT_EQ (reopened.getBank (3).slotRecord (98), marked (0x22));
    }
}

TEST (BankStore, AFolderInPlaceOfTheStoreIsLeftAloneAndNothingCrashes)
{
    SimulatedRig rig;
    // A directory sits where the bank store file should be, so neither the load nor the teardown
    // write can use it.
    rig.folder.file (BankStore::fileName).createDirectory();

    {
        MidiCntrState controller { rig.service, rig.folder.path() };
        // With no store read, bank 4 starts with the same programs as bank 0, matching the b % 4
        // rule above.
        EXPECT_EQ (controller.getBank (4).slotRecord (0), controller.getBank (0).slotRecord (0));
    }

    // The teardown write is refused and does not replace the directory.
    EXPECT_TRUE (rig.folder.file (BankStore::fileName).isDirectory());
}

//==============================================================================
TEST (LastProgramFile, OnlyTheTonvexChunkIsTaken)
{
    auto record = marked (0x11);
    juce::MemoryOutputStream good;
    // The 33-byte tag comes first and the record's bytes follow it. The second case keeps only the
    // first 500 bytes of this.
    good.write ("Prophet12TonvexSettingsVersion100", 33);
    good.write (record.data(), record.size());

    struct Case { juce::MemoryBlock content; bool taken; const char* what; };
    const Case cases[] = {
        { good.getMemoryBlock(), true, "the chunk" },
        { juce::MemoryBlock (good.getData(), 500), false, "cut short" },
        { text ("Prophet12OtherSettings  and more text"), false, "another tag" },
    };

    for (const auto& c : cases)
    {
        SimulatedRig rig;
        const auto file = BankStore::lastProgramFile (rig.folder.path());
        // The last-program file may live in a subfolder that a fresh rig does not have yet.
        file.getParentDirectory().createDirectory();
        file.replaceWithData (c.content.getData(), c.content.getSize());

        MidiCntrState controller { rig.service, rig.folder.path() };
        EXPECT_EQ (controller.currentProgramData() == record, c.taken) << c.what;

        if (c.taken)
        {
            // A chunk that is taken becomes preset index 0 and is placed in slot 0 of the program
            // bank.
            EXPECT_EQ (controller.presetIndex.load(), 0);
            EXPECT_EQ (controller.getProgramBank().slotRecord (0), record);
        }
    }
}

//==============================================================================
TEST (DataFolder, WritingReplacesTheWholeFileOrNothing)
{
    ScopedDataFolder folder;
    const auto target = folder.file ("x.dat");

    EXPECT_TRUE (DataFolder::writeAtomically (target, "first version", 13));
    // The shorter second write must replace the file whole, leaving no tail of the first version
    // behind.
    EXPECT_TRUE (DataFolder::writeAtomically (target, "second", 6));
    EXPECT_EQ (target.loadFileAsString(), "second");

    // A folder where the file should be: refused, the folder untouched.
    const auto blocked = folder.file ("y.dat");
    blocked.createDirectory();
    // When a directory already has the target's name, the write returns false and does not remove
    // it.
    EXPECT_FALSE (DataFolder::writeAtomically (blocked, "data", 4));
    EXPECT_TRUE (blocked.isDirectory());

    // No temporary files left behind.
    EXPECT_EQ (DataFolder::base (folder.path()).getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}
