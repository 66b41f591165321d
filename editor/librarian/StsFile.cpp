/*
 * Lists the library's visible, filtered rows, mapping each list row to a library position through
 * visibleRows. A single dragged row's program is packed into a var that programOf unpacks on the
 * drop side.
 */
#include "StsFile.h"
#include "model/ParDes.h"

StsFile::StsFile (const ProgramLibrary& l)
    : library (l)
{
    connectRows();
}

int StsFile::rowCount()
{
    return library.visibleRows().size();
}

ProgramList::Row StsFile::rowAt (int row)
{
    // With visibleRows {5, 9, 12}, row 2 shows library program 12, numbered 13.
    const int position = library.visibleRows()[row];
    const int category = library.program (position)[ProgramFormat::categoryOffset];
    // Category bytes beyond the known range are shown as their number.
    return { juce::String (position + 1), library.nameOf (position),
             category < ParDes::numCategories ? ParDes::categoryName (category) : juce::String (category) };
}

juce::var StsFile::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    // Only a drag of exactly one valid row carries a program.
    if (rows.size() != 1 || ! juce::isPositiveAndBelow (rows[0], rowCount()))
        return {};

    return describe (library.program (library.visibleRows()[rows[0]]));
}

juce::var StsFile::describe (const ProgramRecord& record)
{
    auto* description = new juce::DynamicObject();
    description->setProperty ("type", dragType);
    description->setProperty ("program", juce::var (juce::MemoryBlock (record.data(), record.size())));
    return juce::var (description);
}

std::optional<ProgramRecord> StsFile::programOf (const juce::var& dragDescription)
{
    if (dragDescription.getProperty ("type", {}).toString() != dragType)
        return std::nullopt;

    // getProperty returns a copy: the bytes live only as long as it does.
    const auto program = dragDescription.getProperty ("program", {});
    const auto* bytes = program.getBinaryData();

    // Anything but exactly recordSize bytes is rejected before recordFromBytes sees it.
    if (bytes == nullptr || bytes->getSize() != (size_t) ProgramFormat::recordSize)
        return std::nullopt;

    return recordFromBytes (bytes->getData(), bytes->getSize());
}
