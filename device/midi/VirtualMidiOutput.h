#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include "MidiOutputPort.h"

class VirtualMidiConnection;

//==============================================================================
/**
    An open output port of a virtual device. It keeps a queue of timed
    messages ordered by time (messages of equal time in the order they were
    queued) and a sending thread that writes each one down the connection at
    its time, as JUCE's MidiOutput does. Messages that are late go out late
    rather than being dropped: a simulated cable has no reason to lose data.
*/
class VirtualMidiOutput final : public MidiOutputPort
{
public:
    /** Opens the port on the connection; the sending thread is not running yet. */
    explicit VirtualMidiOutput (std::shared_ptr<VirtualMidiConnection> connection);

    /** Stops the sending thread and drops what is still queued. */
    ~VirtualMidiOutput() override;

    /** Writes the message's bytes down the connection on the calling thread. */
    void sendMessageNow (const juce::MidiMessage&) override;

    /** Queues every event of the buffer at start + sample x 1000 / samplesPerSecond ms. */
    void sendBlockOfMessages (const juce::MidiBuffer&, double millisecondCounterToStartAt,
                              double samplesPerSecondForBuffer) override;

    /** Drops every queued message that has not gone out yet. */
    void clearAllPendingMessages() override;

    /** Starts the sending thread (does nothing while it runs). */
    void startBackgroundThread() override;

    /** Stops the sending thread and drops the queue, as JUCE's thread does when it ends. */
    void stopBackgroundThread() override;

    /** The number of messages still waiting in the queue. */
    int getNumPendingMessages();

private:
    void run();
    bool waitForDueMessage (juce::MidiMessage& message);

    std::shared_ptr<VirtualMidiConnection> connection;

    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::multimap<double, juce::MidiMessage> pending;
    bool threadShouldExit = false;

    std::mutex threadControlLock;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (VirtualMidiOutput)
};
