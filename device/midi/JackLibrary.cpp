/*
 * Loads libjack at run time and resolves each function it uses into a member pointer. The library
 * counts as loaded only when every required function resolves; otherwise it is closed again. Two
 * functions are optional and may stay null even when the library is loaded. The error and info
 * output of libjack is silenced once loading succeeds.
 */
#include "JackLibrary.h"

namespace
{
    // libjack reports every failed connection attempt on stderr ("cannot connect
    // to server socket"); without a server that is the normal case, not an error
    // worth printing from inside a host.
    void quiet (const char*) {}
}

JackLibrary::JackLibrary (const juce::String& fileName)
{
    if (! library.open (fileName))
        return;

    // Every resolve runs even after one fails, because &= does not short-circuit, so each pointer
    // gets assigned.
    bool complete = true;

    complete &= resolve (clientOpen, "jack_client_open");
    complete &= resolve (clientClose, "jack_client_close");
    complete &= resolve (getClientName, "jack_get_client_name");
    complete &= resolve (activate, "jack_activate");
    complete &= resolve (deactivate, "jack_deactivate");
    complete &= resolve (onInfoShutdown, "jack_on_info_shutdown");
    complete &= resolve (setProcessCallback, "jack_set_process_callback");
    complete &= resolve (setSampleRateCallback, "jack_set_sample_rate_callback");
    complete &= resolve (setPortConnectCallback, "jack_set_port_connect_callback");
    complete &= resolve (getSampleRate, "jack_get_sample_rate");
    complete &= resolve (getBufferSize, "jack_get_buffer_size");
    complete &= resolve (getTime, "jack_get_time");
    complete &= resolve (portRegister, "jack_port_register");
    complete &= resolve (portUnregister, "jack_port_unregister");
    complete &= resolve (portGetBuffer, "jack_port_get_buffer");
    complete &= resolve (portName, "jack_port_name");
    complete &= resolve (portById, "jack_port_by_id");
    complete &= resolve (portConnectedTo, "jack_port_connected_to");
    complete &= resolve (getPorts, "jack_get_ports");
    complete &= resolve (free, "jack_free");
    complete &= resolve (connect, "jack_connect");
    complete &= resolve (disconnect, "jack_disconnect");
    complete &= resolve (midiGetEventCount, "jack_midi_get_event_count");
    complete &= resolve (midiEventGet, "jack_midi_event_get");
    complete &= resolve (midiClearBuffer, "jack_midi_clear_buffer");
    complete &= resolve (midiMaxEventSize, "jack_midi_max_event_size");
    complete &= resolve (midiEventWrite, "jack_midi_event_write");
    complete &= resolve (setErrorFunction, "jack_set_error_function");
    complete &= resolve (setInfoFunction, "jack_set_info_function");
    // Left out of complete: a library without these still loads, and these pointers stay null.
    resolve (getCycleTimes, "jack_get_cycle_times");
    resolve (setXRunCallback, "jack_set_xrun_callback");

    if (! complete)
    {
        // loaded is set only further down, so a partial library leaves it unset.
        library.close();
        return;
    }

    // Installed only once the library is complete, because these pointers may be null before that
    // check.
    setErrorFunction (quiet);
    setInfoFunction (quiet);
    loaded = true;
}

JackLibrary::~JackLibrary() = default;

template <typename Function>
bool JackLibrary::resolve (Function& function, const char* name)
{
    // getFunction yields null for a missing symbol, which resolve reports as false.
    function = reinterpret_cast<Function> (library.getFunction (name));
    return function != nullptr;
}

JackLibrary& JackLibrary::getShared()
{
    // Never unloaded: libjack's own threads may still be winding down while the
    // process exits.
    static auto* shared = new JackLibrary();
    return *shared;
}

juce::String JackLibrary::defaultFileName()
{
   #if JUCE_WINDOWS
    // sizeof (void*) tells a 64-bit process from a 32-bit one, and each needs its matching DLL.
    return sizeof (void*) == 8 ? "libjack64.dll" : "libjack.dll";
   #elif JUCE_MAC
    return "libjack.0.dylib";
   #else
    return "libjack.so.0";
   #endif
}
