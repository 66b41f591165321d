#include "device/InstrumentFinder.h"

//==============================================================================
/** What the search and the message thread share: the callback, and whether the finder still wants it. */
struct InstrumentFinder::Shared
{
    std::atomic<bool> cancelled { false };
    std::function<void (std::vector<Match>)> done;
};

/** Receives one open input's messages and reports the identity replies it sees with the input's position. */
class InstrumentFinder::InputTap : public juce::MidiInputCallback
{
public:
    InputTap (InstrumentFinder& f, int i) : finder (f), index (i) {}

    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        if (! message.isSysEx() || ! isModuleIdentityReply (message.getRawData(), message.getRawDataSize()))
            return;

        {
            const std::lock_guard<std::mutex> guard (finder.answerLock);
            finder.answeringInputs.push_back (index);
        }

        finder.answerArrived.notify_all();
    }

    InstrumentFinder& finder;
    const int index;
    std::unique_ptr<MidiInputPort> port;
};

//==============================================================================
InstrumentFinder::InstrumentFinder (MidiDeviceService& s)
    : juce::Thread ("Instrument finder"), service (s)
{
}

InstrumentFinder::~InstrumentFinder()
{
    if (shared != nullptr)
        shared->cancelled = true;

    signalThreadShouldExit();
    answerArrived.notify_all();
    stopThread (timeLimitMs);
}

void InstrumentFinder::start (std::function<void (std::vector<Match>)> done)
{
    if (searching || isThreadRunning())
        return;

    if (shared != nullptr)
        shared->cancelled = true;

    shared = std::make_shared<Shared>();
    shared->done = std::move (done);
    searching = true;
    startThread();
}

//==============================================================================
juce::MidiMessage InstrumentFinder::identityRequest()
{
    const juce::uint8 bytes[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };
    return juce::MidiMessage (bytes, (int) sizeof (bytes));
}

bool InstrumentFinder::isModuleIdentityReply (const juce::uint8* d, int size) noexcept
{
    // F0 7E <device> 06 02 <maker> <family lsb> <family msb> <member lsb> <member msb> <4 version bytes> F7
    return d != nullptr && size >= 15 && d[0] == 0xf0 && d[1] == 0x7e && d[3] == 0x06 && d[4] == 0x02
        && d[5] == 0x01 && d[6] == 0x2b && d[7] == 0x00 && d[size - 1] == 0xf7;
}

//==============================================================================
void InstrumentFinder::run()
{
    auto matches = search();
    auto state = shared;

    juce::MessageManager::callAsync ([this, state, matches = std::move (matches)]() mutable
    {
        if (state->cancelled)
            return;

        searching = false;

        if (state->done != nullptr)
            state->done (std::move (matches));
    });
}

std::vector<InstrumentFinder::Match> InstrumentFinder::search()
{
    const auto started = juce::Time::getMillisecondCounter();
    const auto timeLeft = [started] { return (int) timeLimitMs - (int) (juce::Time::getMillisecondCounter() - started); };

    const auto inputDevices = service.getInputDevices();
    const auto outputDevices = service.getOutputDevices();

    std::vector<std::unique_ptr<InputTap>> taps;

    for (int i = 0; i < inputDevices.size(); ++i)
    {
        auto tap = std::make_unique<InputTap> (*this, i);
        tap->port = service.openInput (inputDevices.getReference (i).identifier, tap.get());

        if (tap->port != nullptr)
        {
            tap->port->start();
            taps.push_back (std::move (tap));
        }
    }

    std::vector<Match> matches;

    // Ports behind a MIDI server are connected a moment after they open: a request sent at
    // once could be lost, and so could an answer.
    wait (settleMs);

    // One output at a time, so that an answer tells which output reached the instrument.
    for (int o = 0; o < outputDevices.size() && ! taps.empty() && ! threadShouldExit() && timeLeft() > 0; ++o)
    {
        const auto& outputInfo = outputDevices.getReference (o);
        auto output = service.openOutput (outputInfo.identifier);

        if (output == nullptr)
            continue;

        wait (settleMs);

        std::unique_lock<std::mutex> lock (answerLock);
        answeringInputs.clear();
        lock.unlock();

        output->sendMessageNow (identityRequest());

        lock.lock();
        const auto turnEnds = std::chrono::steady_clock::now()
                            + std::chrono::milliseconds (juce::jmin (answerWindowMs, juce::jmax (0, timeLeft())));
        answerArrived.wait_until (lock, turnEnds, [this] { return ! answeringInputs.empty() || threadShouldExit(); });

        // An instrument reached through several inputs answers on each of them at about the same time.
        if (! answeringInputs.empty())
            answerArrived.wait_for (lock, std::chrono::milliseconds (30), [this] { return threadShouldExit(); });

        std::vector<int> answered = answeringInputs;
        lock.unlock();

        std::sort (answered.begin(), answered.end());
        answered.erase (std::unique (answered.begin(), answered.end()), answered.end());

        for (int i : answered)
        {
            const auto& inputInfo = inputDevices.getReference (i);
            matches.push_back ({ { inputInfo.name, inputInfo.identifier }, { outputInfo.name, outputInfo.identifier } });
        }
    }

    for (auto& tap : taps)
        tap->port->stop();

    taps.clear();
    return matches;
}
