/*
 * Holds the librarian's program list and what the window shows from it. programs holds the
 * records, and recount rebuilds names and counts alongside it. rows holds the positions that pass
 * the category and name filters, and the selection is kept both as a row and as a position.
 * Loading takes two steps: a menu choice stages deduplicated records, then finishLoad and
 * answerAppend replace or extend the library. Saving to the shared data-folder file takes a
 * cross-process lock and merges with the file against fileBase, then records fileStamp so that
 * dataFolderFileChangedElsewhere can spot other writers.
 */
#include "ProgramLibrary.h"
#include "device/MidiCntrState.h"
#include "device/storage/DataFolder.h"
#include "library/FileMan.h"
#include "library/LibraryMerge.h"
#include "device/PresetBankState.h"
#include "library/ProgramFileIO.h"
#include "model/DSI_Program.h"

#include <optional>
#include <string_view>
#include <unordered_set>

namespace
{
    std::string_view bytesOf (const ProgramRecord& record)
    {
        return { reinterpret_cast<const char*> (record.data()), record.size() };
    }

    juce::Result refusedFrom (const ProgramFiles::Read& read)
    {
        return read.ok() ? juce::Result::ok() : juce::Result::fail (read.error);
    }
}

//==============================================================================
ProgramLibrary::ProgramLibrary (const juce::File& folder)
    : applicationDataFolder (folder)
{
}

const ProgramRecord& ProgramLibrary::program (int position) const
{
    // The assert only fires in debug builds; callers check the range themselves.
    jassert (juce::isPositiveAndBelow (position, size()));
    return programs[(size_t) position];
}

juce::File ProgramLibrary::dataFolderFile() const
{
    return DataFolder::file (fileName, applicationDataFolder);
}

//==============================================================================
juce::Result ProgramLibrary::loadFile (const juce::File& source)
{
    const auto read = ProgramFileIO::readPrograms (source, ProgramFiles::Kind::library);

    if (! read.ok())
        return refusedFrom (read);

    // fileBase and fileStamp are updated only for the data-folder file, since merges compare
    // against that file alone.
    replaceWith (read.programs);
    file = source;
    modified = false;

    if (source == dataFolderFile())
        rememberFileState (read.programs);

    // Mode 0 turns category filtering off but keeps the category; the rows are rebuilt and the
    // selection is cleared.
    setFilter (0, filterCategory);
    return juce::Result::ok();
}

juce::Result ProgramLibrary::loadDataFolderFile()
{
    // A missing data-folder file is not an error; the library stays as it is.
    if (! dataFolderFile().exists())
        return juce::Result::ok();

    return loadFile (dataFolderFile());
}

juce::Result ProgramLibrary::saveFile (const juce::File& target)
{
    // An empty library is refused, so an existing file is never overwritten with nothing.
    if (programs.empty())
        return juce::Result::fail ("The library is empty; nothing was written.");

    const auto result = ProgramFileIO::writeFile (target, ProgramFiles::libraryFileBytes (programs));

    if (result.wasOk())
    {
        file = target;
        modified = false;

        if (target == dataFolderFile())
            rememberFileState (programs);
    }

    return result;
}

juce::Result ProgramLibrary::saveDataFolderFile()
{
    const auto target = dataFolderFile();

    // One instance at a time reads, merges and writes; other processes wait here too.
    juce::InterProcessLock lock ("TonvexLibrary" + juce::String::toHexString (target.getFullPathName().hashCode64()));
    const juce::InterProcessLock::ScopedLockType hold (lock);

    if (! hold.isLocked())
        return juce::Result::fail ("The library file is in use by another program; it was not written.");

    // Only a library file that reads counts as the others' version: a file that is missing
    // or damaged never makes this library drop what it had.
    auto theirs = fileBase;

    if (target.existsAsFile())
        if (auto read = ProgramFileIO::readPrograms (target, ProgramFiles::Kind::library); read.ok())
            theirs = std::move (read.programs);

    // Example: fileBase {A, B}, programs {A, B, C} and a file holding {A}. The other side removed
    // B, so merged is {A, C}.
    auto merged = LibraryMerge::merge (fileBase, programs, theirs);

    // The merged list is taken only when the other side's changes altered it; takeMerged marks the
    // library modified and keeps the selection on its program.
    if (merged != programs)
        takeMerged (merged);

    // When the merged list already equals the existing file (for example, only the other side
    // changed), nothing is written and the file's content becomes the new base.
    if (merged == theirs && target.existsAsFile())
    {
        rememberFileState (std::move (theirs));
        modified = false;
        return juce::Result::ok();
    }

    // On a failed write, fileBase and modified stay as they were, so the next save merges against
    // the same base.
    const auto result = ProgramFileIO::writeFile (target, ProgramFiles::libraryFileBytes (merged));

    if (result.wasOk())
    {
        rememberFileState (std::move (merged));
        modified = false;
    }

    return result;
}

bool ProgramLibrary::dataFolderFileChangedElsewhere() const
{
    const auto target = dataFolderFile();
    // A missing file never counts as changed elsewhere.
    return target.existsAsFile() && ! (stampOf (target) == fileStamp);
}

ProgramLibrary::FileStamp ProgramLibrary::stampOf (const juce::File& file)
{
    // JUCE gives modification times in whole seconds on Linux: too coarse for two instances.
    std::error_code error;
    const std::filesystem::path path (file.getFullPathName().toStdString());
    FileStamp stamp;
    stamp.time = std::filesystem::last_write_time (path, error);
    // An error from either filesystem call yields a default FileStamp instead of a partial one.
    stamp.size = error ? -1 : (juce::int64) std::filesystem::file_size (path, error);
    return error ? FileStamp() : stamp;
}

void ProgramLibrary::rememberFileState (std::vector<ProgramRecord> content)
{
    fileBase = std::move (content);
    // The stamp is read after the content is stored and after this instance's own write, so that
    // write does not look like another's.
    fileStamp = stampOf (dataFolderFile());
}

void ProgramLibrary::takeMerged (std::vector<ProgramRecord> merged)
{
    // The selection follows its program when another instance's change moved it.
    const auto selected = juce::isPositiveAndBelow (selectedProgram, size()) ? std::optional<ProgramRecord> (programs[(size_t) selectedProgram])
                                                                               : std::nullopt;
    replaceWith (std::move (merged));
    modified = true;
    rebuildRows();

    if (selected.has_value())
        if (const auto found = std::find (programs.begin(), programs.end(), *selected); found != programs.end())
            selectRow (rows.indexOf ((int) (found - programs.begin())));
}

//==============================================================================
std::vector<LibraryMenuItem> ProgramLibrary::loadMenu (MidiCntrState& controller)
{
    // Banks below numBanks / 2 are labelled "Load From Bank", the rest by name alone, with a
    // separator between the two halves.
    std::vector<LibraryMenuItem> items { { fromLibraryFile, "From Library File" },
                                         { fromProgramBankFile, "From Program Bank File" },
                                         {} };

    for (int b = 0; b < MidiCntrState::numBanks; ++b)
    {
        const auto& name = controller.getBank (b).getName();
        const bool userBank = b < MidiCntrState::numBanks / 2;

        if (b == MidiCntrState::numBanks / 2)
            items.push_back ({});

        items.push_back ({ fromFirstBank + b, userBank ? "Load From Bank " + name : name });
    }

    items.push_back ({});
    items.push_back ({ fromPresetBank, "Import from FX Preset Bank" });
    return items;
}

int ProgramLibrary::dialogKindFor (int menuId)
{
    if (menuId == fromLibraryFile)
        return FileMan::loadLibrary;

    return menuId == fromProgramBankFile ? FileMan::loadBank : 0;
}

juce::Result ProgramLibrary::stageMenuChoice (int menuId, MidiCntrState& controller, const juce::File& chosen)
{
    // Staging is cleared first, so a failed choice leaves nothing to append.
    staged.clear();

    if (menuId == fromLibraryFile)
        return stageFile (chosen);

    if (menuId == fromProgramBankFile)
        return stageBankFile (chosen);

    if (menuId == fromPresetBank)
    {
        stageBank (controller.getProgramBank());
        return juce::Result::ok();
    }

    // Bank ids are fromFirstBank + b; anything outside that range fails without staging.
    if (! juce::isPositiveAndBelow (menuId - fromFirstBank, MidiCntrState::numBanks))
        return juce::Result::fail ("Unknown load choice " + juce::String (menuId) + ".");

    stageBank (controller.getBank (menuId - fromFirstBank));
    return juce::Result::ok();
}

juce::Result ProgramLibrary::stageFile (const juce::File& source)
{
    staged.clear();
    const auto content = ProgramFileIO::readFile (source);

    if (! content.ok())
        return juce::Result::fail (content.error);

    const auto* data = content.data.getData();
    const auto size = content.data.getSize();

    // The library dialog offers bank files too: a file without the library's marker
    // that holds program dumps is read as a bank.
    auto read = ProgramFiles::parseLibraryFile (data, size);

    if (! read.ok())
    {
        // A file without the library marker is refused unless it holds program dumps, which are
        // then parsed as a bank.
        if (ProgramFiles::scanProgramDumps (data, size).count == 0)
            return juce::Result::fail ("\"" + source.getFileName() + "\" is neither a program library nor a program bank file.");

        read = ProgramFiles::parseBankFile (data, size);
    }

    // Whatever the read holds is staged, and the read's error, if any, is returned with it.
    stagePrograms (read.programs);
    return refusedFrom (read);
}

juce::Result ProgramLibrary::stageBankFile (const juce::File& source)
{
    staged.clear();
    const auto read = ProgramFileIO::readPrograms (source, ProgramFiles::Kind::bank);

    if (read.ok())
        stagePrograms (read.programs);

    return refusedFrom (read);
}

void ProgramLibrary::stageBank (const Bank_Program& bank)
{
    auto records = ProgramFiles::recordsOf (bank);
    // The records are cut down to the bank's slot count when recordsOf yields more.
    records.resize ((size_t) juce::jmin (bank.numSlots(), (int) records.size()));
    stagePrograms (records);
}

void ProgramLibrary::stagePrograms (const std::vector<ProgramRecord>& records)
{
    // The views point into staged, which is reserved up front and so never moves.
    staged.clear();
    staged.reserve (records.size());
    std::unordered_set<std::string_view> seen;
    seen.reserve (records.size());

    for (const auto& record : records)
    {
        // Only duplicates within the staged set are dropped: A, B, A stages A, B. Records already
        // in the library are not checked here.
        if (seen.count (bytesOf (record)) > 0)
            continue;

        staged.push_back (record);
        seen.insert (bytesOf (staged.back()));
    }
}

LibraryPrompt ProgramLibrary::finishLoad()
{
    if (staged.empty())
        return {};

    // With an empty library, there is no question to ask: the staged records replace it as a NO
    // would.
    if (programs.empty())
    {
        answerAppend (Answer::no);
        return {};
    }

    LibraryPrompt prompt;
    prompt.kind = LibraryPrompt::appendPrograms;
    prompt.text = "Append Programs?";
    prompt.buttons = { "NO", "YES", "CANCEL" };
    return prompt;
}

void ProgramLibrary::answerAppend (Answer answer)
{
    // YES appends, which may duplicate records already present; NO replaces; CANCEL keeps the
    // library and drops the staged records.
    if (answer == Answer::yes)
        programs.insert (programs.end(), staged.begin(), staged.end());
    else if (answer == Answer::no)
        programs = std::move (staged);

    const bool changedLibrary = answer != Answer::cancel;
    staged.clear();

    if (changedLibrary)
    {
        changed();
        // The filter is reset to all programs and the selection is cleared.
        setFilter (0, filterCategory);
    }
}

//==============================================================================
LibraryPrompt ProgramLibrary::requestClear()
{
    if (programs.empty())
    {
        setFilter (0, filterCategory);
        return {};
    }

    LibraryPrompt prompt;
    prompt.kind = LibraryPrompt::saveCurrentLibrary;
    prompt.text = "Save Current Library?";
    prompt.buttons = { "NO", "YES", "CANCEL" };
    return prompt;
}

ProgramLibrary::ClearStep ProgramLibrary::answerClear (Answer answer)
{
    if (answer == Answer::cancel)
        return ClearStep::kept;

    // YES leaves the library untouched; the caller picks a file and then calls saveAndClear.
    if (answer == Answer::yes)
        return ClearStep::chooseSaveFile;

    // NO clears at once and marks the library modified.
    replaceWith ({});
    changed();
    setFilter (0, filterCategory);
    return ClearStep::cleared;
}

juce::Result ProgramLibrary::saveAndClear (const juce::File& target)
{
    // Clearing only after a good save: a failed write must not cost the library.
    const auto result = saveFile (target);

    if (result.wasOk())
        answerClear (Answer::no);

    return result;
}

//==============================================================================
LibraryPrompt ProgramLibrary::requestAddCurrent (const ProgramRecord& current) const
{
    const auto summary = ProgramSummary::of (current);
    LibraryPrompt prompt;

    // contains compares all bytes, so the same sound under another name does not count as
    // existing.
    if (contains (current))
    {
        prompt.kind = LibraryPrompt::programExists;
        prompt.text = summary.name + " " + " Program already exists in the library.";
        prompt.buttons = { "OK" };
        return prompt;
    }

    prompt.kind = LibraryPrompt::programName;
    prompt.text = "Program name:";
    prompt.buttons = { "OK", "CANCEL" };
    prompt.proposedName = summary.name;
    prompt.proposedCategory = summary.category;
    return prompt;
}

int ProgramLibrary::addProgram (const ProgramRecord& current, const juce::String& name, int category)
{
    // An empty name becomes untitledName. The renamed copy is checked again, because it may now
    // equal an existing record; in that case -1 is returned and nothing is added.
    const auto copy = withName (current, name.isNotEmpty() ? name : juce::String (untitledName), category);

    if (contains (copy))
        return -1;

    programs.push_back (copy);
    changed();
    rebuildRows();

    // The new program is last. If the filter hides it, rows.indexOf gives -1 and the selection
    // ends up empty.
    const int position = size() - 1;
    selectRow (rows.indexOf (position));
    return position;
}

LibraryPrompt ProgramLibrary::requestRename() const
{
    if (! juce::isPositiveAndBelow (selectedProgram, size()))
        return {};

    LibraryPrompt prompt;
    prompt.kind = LibraryPrompt::renameProgram;
    prompt.text = "Rename " + nameOf (selectedProgram) + ":";
    prompt.buttons = { "OK", "CANCEL" };
    prompt.proposedName = nameOf (selectedProgram);
    // The raw category byte of the selected program seeds the dialog.
    prompt.proposedCategory = program (selectedProgram)[ProgramFormat::categoryOffset];
    prompt.target = selectedProgram;
    return prompt;
}

void ProgramLibrary::renameProgram (int position, const juce::String& name, int category)
{
    if (! juce::isPositiveAndBelow (position, size()))
        return;

    // An empty name keeps the old one and a negative category keeps the old category; rebuildRows
    // clears the selection.
    programs[(size_t) position] = withName (programs[(size_t) position], name, category);
    changed();
    rebuildRows();
}

LibraryPrompt ProgramLibrary::requestDelete() const
{
    if (! juce::isPositiveAndBelow (selectedProgram, size()))
        return {};

    LibraryPrompt prompt;
    prompt.kind = LibraryPrompt::deleteProgram;
    prompt.text = "Delete " + nameOf (selectedProgram) + " ?";
    prompt.buttons = { "OK", "CANCEL" };
    prompt.target = selectedProgram;
    return prompt;
}

void ProgramLibrary::deleteProgram (int position)
{
    deletePrograms ({ position });
}

void ProgramLibrary::deletePrograms (const juce::Array<int>& positions)
{
    // A mask makes repeated or unordered positions harmless and ignores out-of-range ones; if none
    // are valid, nothing changes and modified is not set.
    std::vector<bool> doomed ((size_t) size(), false);
    bool any = false;

    for (auto p : positions)
        if (juce::isPositiveAndBelow (p, size()))
            doomed[(size_t) p] = any = true;

    if (! any)
        return;

    std::vector<ProgramRecord> kept;
    kept.reserve (programs.size());

    for (size_t p = 0; p < programs.size(); ++p)
        if (! doomed[p])
            kept.push_back (programs[p]);

    programs = std::move (kept);
    changed();
    rebuildRows();
}

bool ProgramLibrary::applySelected (MidiCntrState& controller) const
{
    if (! juce::isPositiveAndBelow (selectedProgram, size()))
        return false;

    // Nothing is applied without a selected program, in which case false is returned.
    PresetBankState::applyProgram (controller, program (selectedProgram));
    return true;
}

ProgramRecord ProgramLibrary::withName (const ProgramRecord& record, const juce::String& name, int category)
{
    DSI_Program copy;
    // The name is rewritten through DSI_Program. The category is applied afterwards on the raw
    // byte, clamped so any value at or above numCategoryValues becomes numCategoryValues - 1.
    copy.setData (record.data(), record.size());

    if (name.isNotEmpty())
        copy.setName (name);

    auto result = recordFromBytes (copy.getData().getData(), copy.getData().getSize());

    if (category >= 0)
        result[ProgramFormat::categoryOffset] = (juce::uint8) juce::jmin (category, numCategoryValues - 1);

    return result;
}

//==============================================================================
void ProgramLibrary::setFilter (int mode, int category)
{
    // Any mode other than 1 means no category filter.
    filterMode = mode == 1 ? 1 : 0;
    filterCategory = category;
    rebuildRows();
}

void ProgramLibrary::setNameFilter (const juce::String& text)
{
    nameFilter = text;
    rebuildRows();
}

const juce::String& ProgramLibrary::nameOf (int position) const
{
    jassert (juce::isPositiveAndBelow (position, size()));
    // names runs parallel to programs and is rebuilt by recount.
    return names[(size_t) position];
}

std::vector<ProgramSummary> ProgramLibrary::visibleSummaries() const
{
    std::vector<ProgramRecord> listed;
    listed.reserve ((size_t) rows.size());

    // Summaries follow row order, so summary i describes row i.
    for (auto position : rows)
        listed.push_back (programs[(size_t) position]);

    return ProgramSummary::of (listed);
}

void ProgramLibrary::selectRow (int row)
{
    const bool listed = juce::isPositiveAndBelow (row, rows.size());
    selectedRow = listed ? row : -1;
    // A row out of range clears both the row and the position.
    selectedProgram = listed ? rows.getUnchecked (row) : -1;
}

int ProgramLibrary::categoryCount (int category) const
{
    // Categories outside 0 to numCategoryValues - 1 report 0.
    return juce::isPositiveAndBelow (category, numCategoryValues) ? counts[(size_t) category] : 0;
}

juce::String ProgramLibrary::sizeText() const
{
    return "Size: " + juce::String (size());
}

ProgramLibrary::Buttons ProgramLibrary::buttons() const
{
    Buttons shown;
    shown.clearAll = shown.save = ! programs.empty();
    // RENAME and DELETE need a selected program; CLEAR ALL and SAVE need a non-empty library.
    shown.rename = shown.remove = juce::isPositiveAndBelow (selectedProgram, size());
    return shown;
}

//==============================================================================
void ProgramLibrary::changed()
{
    modified = true;
    recount();
}

bool ProgramLibrary::listed (int position) const
{
    // Mode 1 compares the raw category byte. The name filter is a case-insensitive substring
    // match, so "bass" lists "Deep BASS 2"; an empty filter lists everything.
    if (filterMode == 1 && programs[(size_t) position][ProgramFormat::categoryOffset] != filterCategory)
        return false;

    return nameFilter.isEmpty() || names[(size_t) position].containsIgnoreCase (nameFilter);
}

void ProgramLibrary::rebuildRows()
{
    rows.clearQuick();
    rows.ensureStorageAllocated (size());

    for (int p = 0; p < size(); ++p)
        if (listed (p))
            rows.add (p);

    // The selection is always cleared, because positions and rows may have moved.
    selectedRow = selectedProgram = -1;
}

void ProgramLibrary::recount()
{
    // counts and names are rebuilt from scratch, so they match programs after every replaceWith or
    // changed.
    counts.fill (0);
    names.clear();
    names.reserve (programs.size());

    for (const auto& record : programs)
    {
        ++counts[record[ProgramFormat::categoryOffset]];
        names.push_back (ProgramSummary::nameOf (record));
    }
}

void ProgramLibrary::replaceWith (std::vector<ProgramRecord> newPrograms)
{
    programs = std::move (newPrograms);
    // rows, modified and the selection are left to the caller.
    recount();
}

bool ProgramLibrary::contains (const ProgramRecord& record) const
{
    // The match is byte-exact across the whole record.
    return std::find (programs.begin(), programs.end(), record) != programs.end();
}

