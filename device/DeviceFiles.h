#pragma once

#include "device/storage/PortFile.h"
#include "device/storage/SettingsBlock.h"
#include "model/Bank_Program.h"

//==============================================================================
/**
    The device controller's files in the data folder: the settings block, the
    port file, the bank store and the last-program file. It holds the settings
    and port choices as loaded and writes them back on request.

    Message thread (construction and destruction of the controller included).
*/
class DeviceFiles
{
public:
    /** Reads the settings block (a missing file is written from the defaults). */
    void loadSettings();

    /** Writes the settings block. */
    void saveSettings();

    /** Reads (write = false) or writes (write = true) the port file. */
    void syncPortFile (bool write);

    /** Fills the eight banks from the bank store (or initialises them). */
    void loadBanks (juce::OwnedArray<Bank_Program>& banks);

    /** Writes the eight banks to the bank store. */
    void saveBanks (const juce::OwnedArray<Bank_Program>& banks);

    /** Reads the last-program file; false when there is none or it is too short. */
    bool readLastProgram (ProgramRecord& program);

    SettingsBlock settings;
    PortFile portFile;
};
