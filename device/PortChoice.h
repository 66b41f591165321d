#pragma once

#include <functional>

#include "device/DeviceFiles.h"
#include "device/midi/MIDI_PORTS_Control.h"

//==============================================================================
/**
    The choice of the instrument's ports: at start it opens the ports the port
    file remembers; a choice opens the chosen input or output, lets the one
    chosen before go, and is remembered in the port file when it is written.

    Message thread (construction of the controller included).
*/
class PortChoice
{
public:
    /** Chooses among the ports of the port controller and remembers the choice in the files. */
    PortChoice (MIDI_PORTS_Control& ports, DeviceFiles& files);

    /** Called after a new output was opened: whatever is at the other end has not received
        any selection yet. */
    std::function<void()> onOutputOpened;

    /** Reads the port file (when one was ever written) and opens the ports it names. */
    void openRemembered();

    /** True when no port was ever chosen (no port file has been written). */
    bool isFirstStart() const noexcept { return firstStart; }

    /** Finds a device by exact name: 1-based position, 0 for none or a name under 3 characters. */
    int findPortByName (bool isInput, const juce::String& name) const;

    /** Finds a device by its identifier: 1-based position, 0 for none. */
    int findPortByIdentifier (bool isInput, const juce::String& identifier) const;

    /** Chooses the input: 0 = "NONE", k = the k-th device of the system's list. */
    void selectInput (int choice);

    /** Chooses the output: 0 = "NONE", k = the k-th device; the output chosen before is closed. */
    void selectOutput (int choice);

    /** Reads (write = false) or writes (write = true) the port file. */
    void sync (bool write);

    /** The remembered port names and option. */
    const juce::StringArray& getRemembered() const noexcept { return files.portFile.settings; }

private:
    void rememberChoice (bool isInput, int choice);
    /** Lets the old port go and opens the chosen one (0: none); true when one was opened. */
    bool select (bool isInput, int choice);

    MIDI_PORTS_Control& ports;
    DeviceFiles& files;
    bool firstStart = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PortChoice)
};
