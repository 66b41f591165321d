// The readers of the data folder's small files, each given the same bytes as
// its file: the port file, the settings block, the editor layout and the
// last-program file. The bank store has a target of its own: its inputs are
// 800 KB, and they would slow the small readers' runs a hundredfold.
//
// Properties: what a reader took, written again, reads back the same; the
// settings block always ends with a channel of 1..16.

#include "FuzzSupport.h"
#include "device/storage/BankStore.h"
#include "device/storage/DataFolder.h"
#include "device/storage/EditorLayoutFile.h"
#include "device/storage/PortFile.h"
#include "device/storage/SettingsBlock.h"
#include "model/StateChunk.h"

namespace
{
    const juce::File& folder()                  { return FuzzSupport::scratchFolder(); }
    juce::File dataFile (const char* name)      { return DataFolder::file (name, folder()); }

    void write (const juce::File& file, const uint8_t* data, size_t size)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithData (data, size);
    }

    bool holdsNoMarker (const juce::StringArray& settings)
    {
        for (int i = 0; i < 3; ++i)
            for (auto c : settings[i])
                if (c >= 0x0F && c <= 0x12)
                    return false;

        return true;
    }

    void checkPortFile (const uint8_t* data, size_t size)
    {
        PortFile read;
        read.parse ({ data, size });
        FUZZ_CHECK (read.settings.size() == 4);

        const auto bytes = read.toBytes();
        FUZZ_CHECK (bytes.getSize() >= 4 && static_cast<const juce::uint8*> (bytes.getData())[bytes.getSize() - 1] == 0x12);

        // Names that hold no marker byte come back as they were; an empty input name is
        // the format's "no field" (its marker at byte 0) and comes back as "NONE".
        if (holdsNoMarker (read.settings) && read.settings[0].isNotEmpty())
        {
            PortFile again;
            again.parse (bytes);
            FUZZ_CHECK (again.settings == read.settings);
        }

        // The file itself: read from disk (a file of 2 bytes or fewer is written anew).
        write (dataFile (PortFile::fileName), data, size);
        PortFile fromDisk;
        fromDisk.sync (dataFile (PortFile::fileName), false);
        FUZZ_CHECK (size <= 2 || fromDisk.settings == read.settings);
    }

    void checkSettingsBlock (const uint8_t* data, size_t size)
    {
        const auto file = dataFile (SettingsBlock::fileName);
        write (file, data, size);

        SettingsBlock block;
        block.sync (file, false);
        FUZZ_CHECK (block.channel() >= 1 && block.channel() <= 16);

        if (size >= (size_t) SettingsBlock::size)
            for (int i = 0; i < SettingsBlock::size; ++i)
                FUZZ_CHECK (i == SettingsBlock::channelByte || block.get (i) == data[i]);

        block.loadDelays();
        block.sync (file, true);

        SettingsBlock again;
        again.sync (file, false);
        FUZZ_CHECK (std::memcmp (again.data(), block.data(), (size_t) SettingsBlock::size) == 0);
    }

    void checkLayout (const uint8_t* data, size_t size)
    {
        const auto layout = EditorLayoutFile::fromBytes (data, size);
        FUZZ_CHECK (layout.has_value() == (size >= (size_t) EditorLayoutFile::usedSize));

        if (! layout.has_value())
            return;

        const auto bytes = layout->toBytes();
        const auto again = EditorLayoutFile::fromBytes (bytes.getData(), bytes.getSize());
        FUZZ_CHECK (again.has_value());
        FUZZ_CHECK (again->window == layout->window);
        FUZZ_CHECK (again->panel == layout->panel.withPosition (0, 0));
        FUZZ_CHECK (again->keyboard == layout->keyboard.withPosition (0, 0));
        FUZZ_CHECK (again->zoom == layout->zoom && again->keyboardScale == layout->keyboardScale);

        write (dataFile (EditorLayoutFile::fileName), data, size);
        const auto fromDisk = EditorLayoutFile::read (folder());
        FUZZ_CHECK (fromDisk.has_value() == (size <= 4096));
    }

    void checkLastProgram (const uint8_t* data, size_t size)
    {
        write (BankStore::lastProgramFile (folder()), data, size);
        ProgramRecord program {};
        const bool taken = BankStore::readLastProgram (program, folder());

        FUZZ_CHECK (taken == (size >= (size_t) StateChunk::programChunkSize
                              && StateChunk::startsWithProgramTag (data, size)));

        if (taken)
            FUZZ_CHECK (std::memcmp (program.data(), data + StateChunk::programHeaderSize, program.size()) == 0);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    checkPortFile (data, size);
    checkSettingsBlock (data, size);
    checkLayout (data, size);
    checkLastProgram (data, size);
    return 0;
}
