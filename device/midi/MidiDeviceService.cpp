#include "MidiDeviceService.h"
#include "device/simulator/InstrumentSimulator.h"
#include "JackMidiService.h"
#include "SystemMidiService.h"
#include "VirtualMidiService.h"
#include <atomic>

namespace
{
    std::atomic<MidiDeviceService*> replacementForTesting { nullptr };

    // The plug-in's view of the world: the system's devices, then the ports of
    // a running JACK server, then the simulated instrument, so that everything
    // can be tried without the hardware.
    struct DefaultServices
    {
        SystemMidiService system;
        JackMidiService jack { &system };
        VirtualMidiService devices { &jack };
        InstrumentSimulator simulator { devices };
    };

    DefaultServices& defaultServices()
    {
        static DefaultServices services;
        return services;
    }
}

MidiDeviceService& MidiDeviceService::getDefault()
{
    if (auto* replacement = replacementForTesting.load())
        return *replacement;

    return defaultServices().devices;
}

void MidiDeviceService::setDefaultForTesting (MidiDeviceService* service)
{
    replacementForTesting = service;
}
