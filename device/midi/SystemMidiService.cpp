/*
 * Puts JUCE's system MidiInput and MidiOutput behind the MidiInputPort and MidiOutputPort
 * interfaces. The service lists devices straight from JUCE. It opens them by identifier and wraps
 * each opened device in a port that owns it, so destroying the port closes the device. An empty
 * identifier, a null callback or a device that fails to open yields an empty pointer rather than a
 * port.
 */
#include "SystemMidiService.h"

namespace
{
    // Holds the only pointer to the MidiInput, so the device lives exactly as long as the port.
    class SystemInputPort final : public MidiInputPort
    {
    public:
        explicit SystemInputPort (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}

        void start() override   { input->start(); }
        void stop() override    { input->stop(); }

    private:
        std::unique_ptr<juce::MidiInput> input;
    };

    class SystemOutputPort final : public MidiOutputPort
    {
    public:
        explicit SystemOutputPort (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out)) {}

        void sendMessageNow (const juce::MidiMessage& m) override   { output->sendMessageNow (m); }
        void clearAllPendingMessages() override                     { output->clearAllPendingMessages(); }
        void startBackgroundThread() override                       { output->startBackgroundThread(); }
        void stopBackgroundThread() override                        { output->stopBackgroundThread(); }

        // Queued messages are sent by the output's own background thread, so they go out only
        // after startBackgroundThread has been called.
        void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double sampleRate) override
        {
            output->sendBlockOfMessages (buffer, startMs, sampleRate);
        }

    private:
        std::unique_ptr<juce::MidiOutput> output;
    };
}

//==============================================================================
juce::Array<juce::MidiDeviceInfo> SystemMidiService::getInputDevices()
{
    return juce::MidiInput::getAvailableDevices();
}

juce::Array<juce::MidiDeviceInfo> SystemMidiService::getOutputDevices()
{
    return juce::MidiOutput::getAvailableDevices();
}

std::unique_ptr<MidiInputPort> SystemMidiService::openInput (const juce::String& identifier,
                                                             juce::MidiInputCallback* callback)
{
    // Refused before opening, because JUCE would otherwise open a device that has nowhere to
    // deliver its messages.
    if (identifier.isEmpty() || callback == nullptr)
        return {};

    // openDevice returns null when the device cannot be opened, which falls through to the empty
    // result.
    if (auto input = juce::MidiInput::openDevice (identifier, callback))
        return std::make_unique<SystemInputPort> (std::move (input));

    return {};
}

std::unique_ptr<MidiOutputPort> SystemMidiService::openOutput (const juce::String& identifier)
{
    if (identifier.isEmpty())
        return {};

    if (auto output = juce::MidiOutput::openDevice (identifier))
        return std::make_unique<SystemOutputPort> (std::move (output));

    return {};
}
