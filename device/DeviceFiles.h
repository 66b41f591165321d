#pragma once

#include "device/storage/PortFile.h"
#include "device/storage/SettingsBlock.h"
#include "model/Bank_Program.h"

//==============================================================================
/**
    The device controller's files in its data folder: the settings block, the
    port file, the bank store and the last-program file. It holds the settings
    and port choices as loaded and writes them back on request; at tear-down
    only the banks this instance changed are written into the store.

    Message thread (construction and destruction of the controller included).
*/
class DeviceFiles
{
public:
    /** Files under the "Merrowfold" folder of this application-data folder. */
    explicit DeviceFiles (const juce::File& applicationDataFolder) : folder (applicationDataFolder) {}

    /** Reads the settings block (a missing file is written from the defaults). */
    void loadSettings();

    /** Writes the settings block. */
    void saveSettings();

    /** Reads (write = false) or writes (write = true) the port file. */
    void syncPortFile (bool write);

    /** True once a port file was written (ports were chosen at least once). */
    bool hasPortFile() const;

    /** Fills the eight banks from the bank store (or initialises them) and remembers them as loaded. */
    void loadBanks (juce::OwnedArray<Bank_Program>& banks);

    /** Writes the banks that differ from what was loaded into the bank store. */
    void saveBanks (const juce::OwnedArray<Bank_Program>& banks);

    /** Reads the last-program file; false when there is none or it is too short. */
    bool readLastProgram (ProgramRecord& program);

    SettingsBlock settings;
    PortFile portFile;

private:
    const juce::File folder;
    juce::MemoryBlock loadedBanks;
};
