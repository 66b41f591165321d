/*
 * Thin wrappers that resolve each file in the data folder through DataFolder and hand reading or
 * writing to the settings block, the port file or BankStore.
 */
#include "DeviceFiles.h"
#include "device/storage/BankStore.h"
#include "device/storage/DataFolder.h"

void DeviceFiles::loadSettings()
{
    settings.sync (DataFolder::file (SettingsBlock::fileName, folder), false);
}

void DeviceFiles::saveSettings()
{
    settings.sync (DataFolder::file (SettingsBlock::fileName, folder), true);
}

void DeviceFiles::syncPortFile (bool write)
{
    portFile.sync (DataFolder::file (PortFile::fileName, folder), write);
}

bool DeviceFiles::hasPortFile() const
{
    return DataFolder::file (PortFile::fileName, folder).existsAsFile();
}

void DeviceFiles::loadBanks (juce::OwnedArray<Bank_Program>& banks)
{
    // The image kept here is what saveBanks compares against, so the banks must be loaded before
    // any save.
    loadedBanks = BankStore::load (banks, folder);
}

void DeviceFiles::saveBanks (const juce::OwnedArray<Bank_Program>& banks)
{
    BankStore::save (banks, loadedBanks, folder);
}

bool DeviceFiles::readLastProgram (ProgramRecord& program)
{
    return BankStore::readLastProgram (program, folder);
}
