#pragma once

#include "ProgramList.h"
#include "library/PresetBank.h"

//==============================================================================
/** The preset bank page's list: one row per entry of the plug-in's preset bank. */
class Plugin_File : public ProgramList
{
public:
    /** Lists the preset bank's entries; the bank must outlive the list. */
    explicit Plugin_File (const PresetBank& bank);

protected:
    int rowCount() override;
    Row rowAt (int row) override;

private:
    const PresetBank& bank;
};
