/*
 * Runs the preset-bank librarian over the controller's program bank. The menu builders hand out
 * LibraryMenuItem ids, and dialogKindFor tells the window which file dialog an id needs.
 * runLoadChoice and runSaveChoice then dispatch the id and the chosen file to the load and save
 * routines. Preset loads go through readChecked, which reads the file and runs a format check
 * before anything is restored. Loads, fills, renames and stores end in entriesChanged, which fires
 * the host-facing callback.
 */
#include "PresetBank.h"
#include "device/PresetBankState.h"
#include "library/FileMan.h"
#include "library/ProgramFileIO.h"
#include "library/ProgramLibrary.h"

namespace
{
    // The load menu splits its bank items into two halves at numBanks / 2.
    constexpr int numBanks = MidiCntrState::numBanks;

    juce::Result failure (const ProgramFiles::Read& read)
    {
        return juce::Result::fail (read.error);
    }

    /** The file's bytes once the check has passed, or the reason it did not. */
    template <typename Check>
    ProgramFiles::Read readChecked (const juce::File& file, Check check, juce::MemoryBlock& bytes)
    {
        // Any read failure (no file, folder, missing, empty, too large, unreadable) is handed on
        // as the Read's error, and bytes is left as it was.
        auto content = ProgramFileIO::readFile (file);

        if (! content.ok())
        {
            ProgramFiles::Read refused;
            refused.error = content.error;
            return refused;
        }

        // bytes is filled before the check runs, but the caller must test the returned Read before
        // using bytes.
        bytes = std::move (content.data);
        return check (bytes.getData(), bytes.getSize());
    }
}

//==============================================================================
PresetBank::PresetBank (MidiCntrState& c)
    : controller (c)
{
}

// Fetched from the controller on every call rather than held, so it always reflects the
// controller's current bank.
Bank_Program& PresetBank::entries() const
{
    return controller.getProgramBank();
}

void PresetBank::entriesChanged()
{
    // Hosts show the entries as their program list: they must read the names again.
    if (onHostProgramsChanged != nullptr)
        onHostProgramsChanged();
}

int PresetBank::numEntries() const
{
    return entries().numSlots();
}

juce::String PresetBank::entryName (int entry) const
{
    return entries().slotName (entry);
}

int PresetBank::currentEntry() const
{
    return juce::jmax (0, controller.presetIndex.load());
}

//==============================================================================
std::vector<LibraryMenuItem> PresetBank::loadMenu() const
{
    // The empty braces are default items, which are separators (id -1): two preset-file items, a
    // separator, the program-bank item, then another separator.
    std::vector<LibraryMenuItem> items {
        { singlePresetItem, "Load Single Preset File" },
        { presetBankItem, "Load Preset Bank File" },
        {},
        { programBankItem, "Load Program Bank From File" },
        {}
    };

    for (int b = 0; b < numBanks; ++b)
    {
        // With numBanks 8, the separator goes before bank 4, between the fourth and fifth bank
        // items.
        if (b == numBanks / 2)
            items.push_back ({});

        // Ids run from firstBankItem up, so id 103 is bank 3; runLoadChoice subtracts
        // firstBankItem to get the bank back.
        items.push_back ({ firstBankItem + b, "Load From " + controller.getBank (b).getName() });
    }

    return items;
}

std::vector<LibraryMenuItem> PresetBank::saveMenu()
{
    // Non-const because a negative presetIndex is written back to the controller as 0 before the
    // entry is named.
    if (controller.presetIndex < 0)
        controller.presetIndex = 0;

    return {
        { savePresetItem, "Save " + entryName (controller.presetIndex) + " " + " Preset as" },
        { savePresetBankItem, "Save Preset Bank as" }
    };
}

int PresetBank::dialogKindFor (int menuId)
{
    switch (menuId)
    {
        case singlePresetItem:   return FileMan::loadPreset;
        case presetBankItem:     return FileMan::loadPresetBank;
        case programBankItem:    return FileMan::loadBank;
        case savePresetItem:     return FileMan::savePreset;
        case savePresetBankItem: return FileMan::savePresetBank;
        // 0 means no file dialog; the bank items (100 and up) land here and run without a file.
        default:                  return 0;
    }
}

juce::String PresetBank::suggestedFileName (int menuId) const
{
    // The single-preset save proposes the current entry's name, the bank save a fixed name, and
    // anything else an empty name.
    if (menuId == savePresetItem)
        return entryName (currentEntry()) + " ";

    return menuId == savePresetBankItem ? presetBankFileName : "";
}

juce::Result PresetBank::runLoadChoice (int menuId, const juce::File& chosen)
{
    switch (menuId)
    {
        case singlePresetItem: return loadPresetFile (chosen);
        case presetBankItem:   return loadPresetBankFile (chosen);
        case programBankItem:  return loadProgramBankFile (chosen);
        default:                  break;
    }

    // Ids not matched above must fall in the bank range: 107 loads bank 7, while 108 or 12 fails
    // and changes nothing.
    if (! juce::isPositiveAndBelow (menuId - firstBankItem, numBanks))
        return juce::Result::fail ("Unknown load choice " + juce::String (menuId) + ".");

    // Bank choices ignore the chosen file.
    fillFromBank (menuId - firstBankItem);
    return juce::Result::ok();
}

juce::Result PresetBank::runSaveChoice (int menuId, const juce::File& chosen)
{
    if (menuId == savePresetItem)
        return savePresetFile (chosen);

    if (menuId == savePresetBankItem)
        return savePresetBankFile (chosen);

    return juce::Result::fail ("Unknown save choice " + juce::String (menuId) + ".");
}

//==============================================================================
juce::Result PresetBank::loadPresetFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // checkPresetFile runs before restoreProgram, so a refused file leaves the controller and its
    // entries unchanged.
    const auto read = readChecked (file, ProgramFiles::checkPresetFile, bytes);

    if (! read.ok())
        return failure (read);

    PresetBankState::restoreProgram (controller, bytes.getData(), bytes.getSize());
    entriesChanged();
    return juce::Result::ok();
}

juce::Result PresetBank::loadPresetBankFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    const auto read = readChecked (file, ProgramFiles::checkPresetBankFile, bytes);

    if (! read.ok())
        return failure (read);

    PresetBankState::restoreFull (controller, bytes.getData(), bytes.getSize());
    entriesChanged();
    return juce::Result::ok();
}

juce::Result PresetBank::loadProgramBankFile (const juce::File& file)
{
    // Program bank files go through the shared reader with the bank parser instead of a preset
    // check.
    const auto read = ProgramFileIO::readPrograms (file, ProgramFiles::Kind::bank);

    if (! read.ok())
        return failure (read);

    fillFromPrograms (read.programs);
    return juce::Result::ok();
}

void PresetBank::fillFromBank (int bank)
{
    // An out-of-range bank does nothing and sends no notification.
    if (! juce::isPositiveAndBelow (bank, numBanks))
        return;

    const auto data = controller.getBank (bank).allSlotData();
    entries().setAllSlotData (data.getData(), data.getSize());
    entriesChanged();
}

void PresetBank::fillFromPrograms (const std::vector<ProgramRecord>& records)
{
    // Only the first numSlots records are stored; with 10 records, entries 0 to 9 are replaced and
    // the rest stay as they were.
    for (size_t e = 0; e < juce::jmin (records.size(), (size_t) ProgramFormat::numSlots); ++e)
        entries().storeSlot ((int) e, records[e]);

    entriesChanged();
}

juce::Result PresetBank::savePresetFile (const juce::File& file)
{
    return ProgramFileIO::writeFile (file, presetBytes());
}

juce::Result PresetBank::savePresetBankFile (const juce::File& file)
{
    return ProgramFileIO::writeFile (file, presetBankBytes());
}

juce::MemoryBlock PresetBank::presetBytes()
{
    return PresetBankState::saveProgram (controller);
}

juce::MemoryBlock PresetBank::presetBankBytes()
{
    return PresetBankState::saveFull (controller);
}

//==============================================================================
void PresetBank::apply (int entry)
{
    // Out-of-range entries are ignored. presetIndex is set before loadPreset so that the
    // controller loads the new entry. No notification is sent from here.
    if (! juce::isPositiveAndBelow (entry, numEntries()))
        return;

    controller.presetIndex = entry;
    controller.loadPreset();
}

bool PresetBank::applyProgram (const ProgramRecord& record)
{
    // Always reports success.
    PresetBankState::applyProgram (controller, record);
    return true;
}

LibraryPrompt PresetBank::renamePrompt (int entry) const
{
    // An out-of-range entry yields a default prompt of kind none, so the window asks nothing.
    if (! juce::isPositiveAndBelow (entry, numEntries()))
        return {};

    LibraryPrompt prompt;
    prompt.kind = LibraryPrompt::renameProgram;
    prompt.text = "Rename " + entryName (entry) + " " + ":";
    prompt.buttons = { "OK", "CANCEL" };
    prompt.proposedName = entryName (entry);
    prompt.proposedCategory = entries().slotCategory (entry);
    prompt.target = entry;
    return prompt;
}

void PresetBank::rename (int entry, const juce::String& text, int category)
{
    if (! juce::isPositiveAndBelow (entry, numEntries()))
        return;

    // withName keeps the old name when text is empty, and writes the category whenever it is zero
    // or more.
    entries().storeSlot (entry, ProgramLibrary::withName (entries().slotRecord (entry), text, category));
    entriesChanged();
}

void PresetBank::storeCurrent (int entry, const juce::String& name)
{
    // Bounded by ProgramFormat::numSlots rather than numEntries.
    if (! juce::isPositiveAndBelow (entry, ProgramFormat::numSlots))
        return;

    const auto current = entries().currentData();
    // Passing the current program's own category byte keeps its category unchanged.
    entries().storeSlot (entry, ProgramLibrary::withName (current, name, current[ProgramFormat::categoryOffset]));
    // apply makes the stored entry the host's program first, then a single entriesChanged covers
    // both changes.
    apply (entry);
    entriesChanged();
}

//==============================================================================
PresetBank::Buttons PresetBank::buttons (int selectedRow) const
{
    Buttons shown;
    // SAVE needs at least one entry; RENAME also needs the selected row in range, so -1 hides it.
    shown.save = numEntries() > 0;
    shown.rename = shown.save && juce::isPositiveAndBelow (selectedRow, numEntries());
    return shown;
}
