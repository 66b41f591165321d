#pragma once

#include "device/midi/JackMidiService.h"
#include "device/midi/SystemMidiService.h"
#include "device/midi/VirtualMidiService.h"
#include "device/simulator/InstrumentSimulator.h"

//==============================================================================
/**
    The MIDI devices one plug-in instance sees: the system's, then the ports of
    a running JACK server, then a simulated instrument, so that everything can
    be tried without the hardware.

    Each instance has its own: its own JACK client (a second instance in one
    host gets the client name with a number, so the user can tell their ports
    apart) and its own simulator.
*/
class PluginMidiServices
{
public:
    PluginMidiServices() = default;

    /** The service the device controller lists and opens its ports through. */
    MidiDeviceService& getService() noexcept    { return devices; }

    /** The JACK part, for its own port names. */
    JackMidiService& getJack() noexcept         { return jack; }

private:
    SystemMidiService system;
    JackMidiService jack { &system };
    VirtualMidiService devices { &jack };
    InstrumentSimulator simulator { devices };

    JUCE_DECLARE_NON_COPYABLE (PluginMidiServices)
};
