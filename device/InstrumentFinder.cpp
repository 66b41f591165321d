#include "device/InstrumentFinder.h"
#include "device/simulator/InstrumentSimulator.h"
#include <algorithm>

//==============================================================================
/** Receives one open input's messages and notes the identity replies it sees with the input's position. */
class InstrumentFinder::InputTap : public juce::MidiInputCallback
{
public:
    InputTap (InstrumentFinder& f, int i) : finder (f), index (i) {}

    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        if (! message.isSysEx() || ! isModuleIdentityReply (message.getRawData(), message.getRawDataSize()))
            return;

        const std::lock_guard<std::mutex> guard (finder.answerLock);
        finder.answeringInputs.push_back (index);
    }

    InstrumentFinder& finder;
    const int index;
    std::unique_ptr<MidiInputPort> port;
};

//==============================================================================
InstrumentFinder::InstrumentFinder (MidiDeviceService& s) : service (s) {}

InstrumentFinder::~InstrumentFinder()
{
    stopTimer();
    closeAll();
}

double InstrumentFinder::now() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

void InstrumentFinder::start (std::function<void (std::vector<Match>)> callback)
{
    if (searching)
        return;

    searching = true;
    done = std::move (callback);
    matches.clear();
    outputIndex = -1;

    inputDevices = service.getInputDevices();
    outputDevices = service.getOutputDevices();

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

    // Ports behind a MIDI server are connected a moment after they open: a request sent at
    // once could be lost, and so could an answer.
    startedMs = now();
    step = Step::settleInputs;
    stepEndsMs = startedMs + settleMs;
    startTimer (10);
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
void InstrumentFinder::timerCallback()
{
    const double t = now();

    if (t - startedMs > timeLimitMs || taps.empty())
    {
        finish();
        return;
    }

    switch (step)
    {
        case Step::settleInputs:
        case Step::openOutput:
            if (t >= stepEndsMs)
                openNextOutput();
            break;

        case Step::settleOutput:
            if (t >= stepEndsMs)
            {
                {
                    const std::lock_guard<std::mutex> guard (answerLock);
                    answeringInputs.clear();
                }

                output->sendMessageNow (identityRequest());
                step = Step::listen;
                stepEndsMs = t + answerWindowMs;
            }
            break;

        case Step::listen:
        {
            bool answered = false;

            {
                const std::lock_guard<std::mutex> guard (answerLock);
                answered = ! answeringInputs.empty();
            }

            // An instrument reached through several inputs answers on each at about the same
            // time: a short grace after the first answer catches the others.
            if (answered && stepEndsMs - t > 30.0)
                stepEndsMs = t + 30.0;

            if (t >= stepEndsMs)
                endTurn();
            break;
        }
    }
}

void InstrumentFinder::openNextOutput()
{
    // One output at a time, so that an answer tells which output reached the instrument.
    while (++outputIndex < outputDevices.size())
    {
        output = service.openOutput (outputDevices.getReference (outputIndex).identifier);

        if (output != nullptr)
        {
            step = Step::settleOutput;
            stepEndsMs = now() + settleMs;
            return;
        }
    }

    finish();
}

void InstrumentFinder::endTurn()
{
    std::vector<int> answered;

    {
        const std::lock_guard<std::mutex> guard (answerLock);
        answered = answeringInputs;
    }

    std::sort (answered.begin(), answered.end());
    answered.erase (std::unique (answered.begin(), answered.end()), answered.end());

    const auto& outputInfo = outputDevices.getReference (outputIndex);

    for (int i : answered)
    {
        const auto& inputInfo = inputDevices.getReference (i);
        matches.push_back ({ { inputInfo.name, inputInfo.identifier }, { outputInfo.name, outputInfo.identifier } });
    }

    output.reset();
    step = Step::openOutput;
    stepEndsMs = now();
}

void InstrumentFinder::closeAll()
{
    output.reset();

    for (auto& tap : taps)
        tap->port->stop();

    taps.clear();
}

void InstrumentFinder::finish()
{
    stopTimer();
    closeAll();
    searching = false;

    // The callback may start another search or delete this finder: it runs from a copy.
    auto callback = std::exchange (done, nullptr);
    auto result = std::exchange (matches, {});

    if (callback != nullptr)
        callback (std::move (result));
}

//==============================================================================
bool InstrumentFinder::isSimulator (const Match& match) noexcept
{
    return match.input.name.startsWith (InstrumentSimulator::deviceName)
        && match.output.name.startsWith (InstrumentSimulator::deviceName);
}

const InstrumentFinder::Match* InstrumentFinder::firstStartChoice (const std::vector<Match>& matches) noexcept
{
    // The simulated instrument is always there, so a real instrument beside it must still be
    // found: the simulator counts only when nothing else answered.
    const Match* real = nullptr;
    const Match* simulated = nullptr;
    int numReal = 0, numSimulated = 0;

    for (auto& match : matches)
    {
        if (isSimulator (match)) { simulated = &match; ++numSimulated; }
        else                     { real = &match; ++numReal; }
    }

    if (numReal > 0)
        return numReal == 1 ? real : nullptr;

    return numSimulated == 1 ? simulated : nullptr;
}
