#include "PortChoice.h"

PortChoice::PortChoice (MIDI_PORTS_Control& p, DeviceFiles& f)
    : ports (p), files (f)
{
}

void PortChoice::openRemembered()
{
    // The port file is written once ports are chosen, never by a start alone: an
    // instance a host makes only to look at the plug-in leaves the first start to
    // the next one.
    firstStart = ! files.hasPortFile();

    if (! firstStart)
        sync (false);

    ports.sysexBufferSizeOption = files.portFile.option;

    for (const bool isInput : { true, false })
    {
        if (const int k = findPortByName (isInput, files.portFile.settings[isInput ? 0 : 1]); k > 0)
        {
            ports.refreshPortList (isInput);
            ports.openPort (isInput, k - 1);
        }
    }
}

void PortChoice::sync (bool write)
{
    if (write)
        files.portFile.option = ports.sysexBufferSizeOption;

    files.syncPortFile (write);
}

//==============================================================================
int PortChoice::findPortByName (bool isInput, const juce::String& name) const
{
    if (name.length() < 3)
        return 0;

    const auto devices = ports.currentDevices (isInput);

    for (int i = 0; i < devices.size(); ++i)
        if (devices.getReference (i).name == name)
            return i + 1;

    return 0;
}

int PortChoice::findPortByIdentifier (bool isInput, const juce::String& identifier) const
{
    const auto devices = ports.currentDevices (isInput);

    for (int i = 0; i < devices.size(); ++i)
        if (devices.getReference (i).identifier == identifier)
            return i + 1;

    return 0;
}

void PortChoice::rememberChoice (bool isInput, int choice)
{
    const auto devices = ports.currentDevices (isInput);
    const int field = isInput ? 0 : 1;

    if (choice == 0)
        files.portFile.settings.set (field, "NONE");
    else if (juce::isPositiveAndNotGreaterThan (choice, devices.size()))
        files.portFile.settings.set (field, devices.getReference (choice - 1).name);
}

void PortChoice::selectInput (int choice)
{
    select (true, choice);
}

void PortChoice::selectOutput (int choice)
{
    if (select (false, choice) && onOutputOpened != nullptr)
        onOutputOpened();
}

bool PortChoice::select (bool isInput, int choice)
{
    rememberChoice (isInput, choice);

    // The port no longer chosen is let go: a port left open keeps its connection
    // (behind a MIDI server the old device would go on hearing and being heard).
    if (ports.isOpen (isInput))
        ports.closePort (isInput, ports.getOpenIndex (isInput));

    if (choice <= 0)
        return false;

    ports.refreshPortList (isInput);
    ports.openPort (isInput, choice - 1);
    return true;
}
