#include "DeviceFiles.h"
#include "device/storage/BankStore.h"
#include "device/storage/DataFolder.h"

void DeviceFiles::loadSettings()
{
    settings.sync (DataFolder::file (SettingsBlock::fileName), false);
}

void DeviceFiles::saveSettings()
{
    settings.sync (DataFolder::file (SettingsBlock::fileName), true);
}

void DeviceFiles::syncPortFile (bool write)
{
    portFile.sync (DataFolder::file (PortFile::fileName), write);
}

void DeviceFiles::loadBanks (juce::OwnedArray<Bank_Program>& banks)
{
    BankStore::load (banks);
}

void DeviceFiles::saveBanks (const juce::OwnedArray<Bank_Program>& banks)
{
    BankStore::save (banks);
}

bool DeviceFiles::readLastProgram (ProgramRecord& program)
{
    return BankStore::readLastProgram (program);
}
