#pragma once

#include <juce_core/juce_core.h>

// Only the declarations: the library itself is loaded at run time, so that the
// plug-in loads on machines without JACK and simply lists no JACK ports there.
#include <jack/jack.h>
#include <jack/midiport.h>

//==============================================================================
/**
    The JACK client library, loaded at run time, with the functions the MIDI
    ports use. A library that is missing, or lacks one of the required
    functions, counts as not loaded: then none of the functions may be called.
*/
class JackLibrary
{
public:
    /** Loads the library from the given file (by default the system's JACK library). */
    explicit JackLibrary (const juce::String& fileName = defaultFileName());

    /** Unloads the library; every client opened through it must be closed by then. */
    ~JackLibrary();

    /** True when the library and every required function were found. */
    bool isLoaded() const noexcept     { return loaded; }

    /** The library shared by the whole process, loaded on first use and never unloaded. */
    static JackLibrary& getShared();

    /** The file name of the JACK client library on this platform. */
    static juce::String defaultFileName();

    //==============================================================================
    decltype (&::jack_client_open) clientOpen = nullptr;
    decltype (&::jack_client_close) clientClose = nullptr;
    decltype (&::jack_get_client_name) getClientName = nullptr;
    decltype (&::jack_activate) activate = nullptr;
    decltype (&::jack_deactivate) deactivate = nullptr;
    decltype (&::jack_on_info_shutdown) onInfoShutdown = nullptr;
    decltype (&::jack_set_process_callback) setProcessCallback = nullptr;
    decltype (&::jack_set_sample_rate_callback) setSampleRateCallback = nullptr;
    decltype (&::jack_set_port_connect_callback) setPortConnectCallback = nullptr;
    decltype (&::jack_set_xrun_callback) setXRunCallback = nullptr;   // may be missing
    decltype (&::jack_get_sample_rate) getSampleRate = nullptr;
    decltype (&::jack_get_buffer_size) getBufferSize = nullptr;
    decltype (&::jack_get_time) getTime = nullptr;
    decltype (&::jack_port_register) portRegister = nullptr;
    decltype (&::jack_port_unregister) portUnregister = nullptr;
    decltype (&::jack_port_get_buffer) portGetBuffer = nullptr;
    decltype (&::jack_port_name) portName = nullptr;
    decltype (&::jack_port_by_id) portById = nullptr;
    decltype (&::jack_port_connected_to) portConnectedTo = nullptr;
    decltype (&::jack_get_ports) getPorts = nullptr;
    decltype (&::jack_free) free = nullptr;
    decltype (&::jack_connect) connect = nullptr;
    decltype (&::jack_disconnect) disconnect = nullptr;
    decltype (&::jack_midi_get_event_count) midiGetEventCount = nullptr;
    decltype (&::jack_midi_event_get) midiEventGet = nullptr;
    decltype (&::jack_midi_clear_buffer) midiClearBuffer = nullptr;
    decltype (&::jack_midi_max_event_size) midiMaxEventSize = nullptr;
    decltype (&::jack_midi_event_write) midiEventWrite = nullptr;
    decltype (&::jack_set_error_function) setErrorFunction = nullptr;
    decltype (&::jack_set_info_function) setInfoFunction = nullptr;

    /** Optional: older libraries lack it, and the period start is then taken as "now". */
    decltype (&::jack_get_cycle_times) getCycleTimes = nullptr;

private:
    template <typename Function>
    bool resolve (Function& function, const char* name);

    juce::DynamicLibrary library;
    bool loaded = false;

    JUCE_DECLARE_NON_COPYABLE (JackLibrary)
};
