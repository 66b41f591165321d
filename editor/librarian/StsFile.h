#pragma once

#include "ProgramList.h"
#include "library/ProgramLibrary.h"

//==============================================================================
/**
    The library page's list: one row per listed program of the library (after
    the category and name filters), numbered by its place in the library. A row
    can be dragged out (onto a bank slot) carrying its program's 1024 bytes.
*/
class StsFile : public ProgramList
{
public:
    /** The description a dragged row carries: "TonvexProgram" with the record's bytes. */
    static constexpr const char* dragType = "TonvexProgram";

    /** Lists the library's visible rows; the library must outlive the list. */
    explicit StsFile (const ProgramLibrary& library);

    /** The description a dragged row of this record carries. */
    static juce::var describe (const ProgramRecord& record);

    /** The record a drag description carries, when it is one of ours. */
    static std::optional<ProgramRecord> programOf (const juce::var& dragDescription);

protected:
    int rowCount() override;
    Row rowAt (int row) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

private:
    const ProgramLibrary& library;
};
