#include "TonvexAudioProcessor.h"
#include "editor/TonvexAudioProcessorEditor.h"
#include "host/HostParameter.h"
#include "device/PresetBankState.h"
#include "device/storage/DataFolder.h"
#include "device/midi/PluginMidiServices.h"
#include "model/DSI_Program.h"

namespace
{
    constexpr int gestureTimeoutMs = 200;
    constexpr int defaultVolume = 100;   // controller 7 before the host sets it
    constexpr int pitchBendCentre = 8192;

    /** Rounds to the nearest integer, ties to the even one, whatever rounding mode the host set. */
    int roundHalfEven (double v) noexcept
    {
        const double lower = std::floor (v);
        const double fraction = v - lower;
        auto result = (juce::int64) lower;

        if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0))
            ++result;

        return (int) result;
    }

    bool isControllerSide (int h) noexcept
    {
        return h >= TonvexAudioProcessor::firstControllerHostIndex && h < TonvexAudioProcessor::numHostParameters;
    }

    juce::AudioPlayHead::CurrentPositionInfo toCurrentPositionInfo (const juce::AudioPlayHead::PositionInfo& p)
    {
        juce::AudioPlayHead::CurrentPositionInfo info;
        info.bpm = p.getBpm().orFallback (120.0);
        info.timeInSamples = p.getTimeInSamples().orFallback (0);
        info.timeInSeconds = p.getTimeInSeconds().orFallback (0.0);
        info.ppqPosition = p.getPpqPosition().orFallback (0.0);
        info.ppqPositionOfLastBarStart = p.getPpqPositionOfLastBarStart().orFallback (0.0);
        info.isPlaying = p.getIsPlaying();
        info.isRecording = p.getIsRecording();
        info.isLooping = p.getIsLooping();

        if (const auto loop = p.getLoopPoints())
        {
            info.ppqLoopStart = loop->ppqStart;
            info.ppqLoopEnd = loop->ppqEnd;
        }

        if (const auto sig = p.getTimeSignature())
        {
            info.timeSigNumerator = sig->numerator;
            info.timeSigDenominator = sig->denominator;
        }

        return info;
    }
}

//==============================================================================
TonvexAudioProcessor::TonvexAudioProcessor()
    : TonvexAudioProcessor (std::make_unique<PluginMidiServices>(), nullptr, DataFolder::applicationData())
{
}

TonvexAudioProcessor::TonvexAudioProcessor (MidiDeviceService& midiService, const juce::File& applicationDataFolder)
    : TonvexAudioProcessor (nullptr, &midiService, applicationDataFolder)
{
}

TonvexAudioProcessor::TonvexAudioProcessor (std::unique_ptr<PluginMidiServices> ownServices,
                                            MidiDeviceService* midiService,
                                            const juce::File& applicationDataFolder)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::mono(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      ownMidiServices (std::move (ownServices)),
      controller (midiService != nullptr ? *midiService : ownMidiServices->getService(), applicationDataFolder)
{
    hostPosition.resetToDefault();
    controllerValues[(size_t) (firstControllerHostIndex + 7)] = defaultVolume;
    pendingGestureEnds.ensureStorageAllocated (numHostParameters);
    clockBuffer.ensureSize (2048);

    for (int h = 0; h < numHostParameters; ++h)
    {
        auto* parameter = new HostParameter (*this, h);
        hostParameters.add (parameter);
        addParameter (parameter);
    }

    controller.addCableListener (this);
    controller.addChangeListener (this);
}

TonvexAudioProcessor::~TonvexAudioProcessor()
{
    stopTimer();
    controller.removeChangeListener (this);
    controller.removeCableListener (this);

    for (int h = 0; h < numHostParameters; ++h)
        endGesture (h);
}

//==============================================================================
const juce::String TonvexAudioProcessor::getName() const   { return "Prophet 12 Tonvex"; }
double TonvexAudioProcessor::getTailLengthSeconds() const  { return 0.0; }
bool TonvexAudioProcessor::acceptsMidi() const             { return true; }
bool TonvexAudioProcessor::producesMidi() const            { return true; }
bool TonvexAudioProcessor::isMidiEffect() const            { return false; }
bool TonvexAudioProcessor::hasEditor() const               { return true; }

bool TonvexAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // One configuration only: a mono input and a stereo output.
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::mono()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* TonvexAudioProcessor::createEditor()
{
    return new TonvexAudioProcessorEditor (*this);
}

//==============================================================================
void TonvexAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    controller.setSampleRate ((int) sampleRate);
    controller.setBlockSize (maximumExpectedSamplesPerBlock);

    if (getLatencySamples() != 0)
        setLatencySamples (0);

    {
        const juce::SpinLock::ScopedLockType sl (clockLock);
        clock.sendClock = controller.isClockOn();
    }

    controller.clearToHostBuffer();
}

void TonvexAudioProcessor::releaseResources()
{
    {
        const juce::SpinLock::ScopedLockType sl (clockLock);
        clock.sendClock = controller.isClockOn();
    }

    controller.clearToHostBuffer();
}

void TonvexAudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    const int numSamples = audio.getNumSamples();
    const int rate = (int) getSampleRate();

    if ((double) rate != controller.getSampleRate())
        controller.setSampleRate (rate);

    controller.setBlockSize (numSamples);

    {
        const juce::SpinLock::ScopedLockType sl (clockLock);
        auto& ports = controller.getPorts();

        if (ports.isOpen (false))
        {
            clock.process (hostPosition, clockBuffer, numSamples, controller.getSampleRate());

            if (! clockBuffer.isEmpty())
            {
                if (controller.isClockOn())
                    ports.sendBlock (clockBuffer, controller.currentDelay(), (double) (int) controller.getSampleRate());

                clockBuffer.clear();
            }
        }
    }

    controller.routeBlock (midi, numSamples, rate);

    // The plug-in makes no sound: outputs without an input stay silent.
    for (int ch = getTotalNumInputChannels(); ch < audio.getNumChannels(); ++ch)
        audio.clear (ch, 0, numSamples);

    updateHostPosition();
}

void TonvexAudioProcessor::updateHostPosition()
{
    // The clock of the next block reads this: clock generation runs one block
    // behind the host's report.
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
        {
            hostPosition = toCurrentPositionInfo (*position);
            return;
        }

    hostPosition.resetToDefault();
}

//==============================================================================
int TonvexAudioProcessor::getNumPrograms()  { return numHostPrograms; }

int TonvexAudioProcessor::getCurrentProgram()
{
    if (controller.presetIndex < 0)
        controller.presetIndex = 0;

    return controller.presetIndex;
}

void TonvexAudioProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, numHostPrograms))
        return;

    controller.presetIndex = index;
    controller.loadPreset();
}

const juce::String TonvexAudioProcessor::getProgramName (int index)
{
    if (! juce::isPositiveAndBelow (index, numHostPrograms))
        return {};

    // Hosts refuse programs without a name.
    const auto name = controller.getProgramBank().slotName (index);
    return name.isNotEmpty() ? name : "Program " + juce::String (index + 1);
}

void TonvexAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (! juce::isPositiveAndBelow (index, numHostPrograms))
        return;

    auto& bank = controller.getProgramBank();
    DSI_Program program;
    const auto record = bank.slotRecord (index);
    program.setData (record.data(), record.size());
    program.setName (newName);
    bank.storeSlot (index, program.getData().getData(), program.getData().getSize());
    setCurrentProgram (index);
}

//==============================================================================
void TonvexAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto chunk = PresetBankState::saveFull (controller);
    destData.append (chunk.getData(), chunk.getSize());
}

void TonvexAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The host's parameter values follow by themselves: they are read from the
    // current program, which the restore replaces.
    PresetBankState::restoreFull (controller, data, (size_t) juce::jmax (0, sizeInBytes));
}

void TonvexAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    const auto chunk = PresetBankState::saveProgram (controller);
    destData.append (chunk.getData(), chunk.getSize());
}

void TonvexAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    PresetBankState::restoreProgram (controller, data, (size_t) juce::jmax (0, sizeInBytes));
}

//==============================================================================
int TonvexAudioProcessor::hostParameterMaximum (int hostIndex) const
{
    if (hostIndex == pitchBendHostIndex)
        return 16383;

    if (isControllerSide (hostIndex))
        return 127;

    if (juce::isPositiveAndBelow (hostIndex, numProgramHostParameters))
        return controller.getTable().parameterMax (controller.getTable().parameterOfHost (hostIndex));

    return 0;
}

float TonvexAudioProcessor::hostParameterDefault (int hostIndex) const
{
    if (hostIndex == pitchBendHostIndex)
        return (float) pitchBendCentre / (float) hostParameterMaximum (hostIndex);

    if (hostIndex == firstControllerHostIndex + 7)
        return (float) defaultVolume / (float) hostParameterMaximum (hostIndex);

    if (! juce::isPositiveAndBelow (hostIndex, numProgramHostParameters))
        return 0.0f;

    // "Program No.", the sliders and their latches rest at 0; so does a parameter whose
    // range holds a single value (the init program may store another byte there).
    const auto& table = controller.getTable();
    const int parameter = table.parameterOfHost (hostIndex);
    const int maximum = table.parameterMax (parameter);

    if (parameter >= ParameterTable::numProgramParameters || maximum <= 0)
        return 0.0f;

    return juce::jlimit (0.0f, 1.0f, (float) initProgram()[(size_t) parameter] / (float) maximum);
}

int TonvexAudioProcessor::scaledProgramValue (int parameter, float normalisedValue) const
{
    const float maximum = (float) controller.getTable().parameterMax (parameter);
    return roundHalfEven ((double) (maximum * normalisedValue));
}

int TonvexAudioProcessor::getControllerValue (int hostIndex) const noexcept
{
    return isControllerSide (hostIndex) ? controllerValues[(size_t) hostIndex].load() : 0;
}

void TonvexAudioProcessor::setParameter (int hostIndex, float newValue)
{
    if (juce::isPositiveAndBelow (hostIndex, numProgramHostParameters))
    {
        const int parameter = controller.getTable().parameterOfHost (hostIndex);
        const int value = scaledProgramValue (parameter, newValue);

        if (value != controller.getValue (parameter))
            controller.setParameterFromHost (parameter, value);

        return;
    }

    if (! isControllerSide (hostIndex))
        return;

    const float scale = hostIndex == pitchBendHostIndex ? 16383.0f : 127.0f;
    const int value = roundHalfEven ((double) (scale * newValue));

    if (value == controllerValues[(size_t) hostIndex].exchange (value))
        return;

    applyControllerParameter (hostIndex, value);
}

void TonvexAudioProcessor::applyControllerParameter (int hostIndex, int value)
{
    const int channel = controller.getMidiChannel();
    auto& ports = controller.getPorts();

    if (hostIndex < firstKeyPressureHostIndex)
    {
        const int number = hostIndex - firstControllerHostIndex;
        ports.sendController (channel, number, value);

        if (number == 1)
            controller.postEvent (ChangeEvents::controller (channel, 1, value));
    }
    else if (hostIndex < pitchBendHostIndex)
    {
        ports.sendPolyPressure (channel, hostIndex - firstKeyPressureHostIndex, value);
    }
    else if (hostIndex == pitchBendHostIndex)
    {
        ports.sendPitchBend (channel, value);
        controller.postEvent (ChangeEvents::pitchBend (channel, value));
    }
    else
    {
        ports.sendChannelPressure (channel, value);
    }
}

float TonvexAudioProcessor::getParameter (int hostIndex)
{
    if (isControllerSide (hostIndex))
        return (float) controllerValues[(size_t) hostIndex] / (float) hostParameterMaximum (hostIndex);

    if (! juce::isPositiveAndBelow (hostIndex, numProgramHostParameters))
        return 0.0f;

    const int parameter = controller.getTable().parameterOfHost (hostIndex);
    const int maximum = controller.getTable().parameterMax (parameter);
    return maximum > 0 ? juce::jlimit (0.0f, 1.0f, (float) controller.getValue (parameter) / (float) maximum) : 0.0f;
}

const juce::String TonvexAudioProcessor::getParameterName (int hostIndex)
{
    const int controllerNumber = hostIndex - firstControllerHostIndex;

    if (controllerNumber == 7)  return "VOLUME";
    if (controllerNumber == 1)  return "MOD WHEEL";
    if (hostIndex == pitchBendHostIndex)      return "PITCHBEND";
    if (hostIndex == channelPressureHostIndex) return "CHANNELPRESS";

    if (isControllerSide (hostIndex))
        return hostIndex < firstKeyPressureHostIndex ? "CC# " + juce::String (controllerNumber)
                                                     : "AT# " + juce::String (hostIndex - firstKeyPressureHostIndex);

    if (! juce::isPositiveAndBelow (hostIndex, numProgramHostParameters))
        return {};

    const auto& table = controller.getTable();
    const int parameter = table.parameterOfHost (hostIndex);

    if (parameter < ParameterTable::numLayerParameters)
        return "A " + table.parameterName (parameter);

    if (parameter < ParameterTable::numProgramParameters)
        return "B " + table.parameterName (parameter);

    return table.parameterName (parameter);
}

const juce::String TonvexAudioProcessor::getParameterText (int hostIndex)
{
    if (isControllerSide (hostIndex))
        return juce::String (controllerValues[(size_t) hostIndex].load());

    if (! juce::isPositiveAndBelow (hostIndex, numProgramHostParameters))
        return {};

    const int parameter = controller.getTable().parameterOfHost (hostIndex);
    const int maximum = controller.getTable().parameterMax (parameter);
    return hostParameterText (hostIndex, maximum > 0 ? (float) controller.getValue (parameter) / (float) maximum : 0.0f);
}

juce::String TonvexAudioProcessor::hostParameterText (int hostIndex, float normalisedValue)
{
    if (isControllerSide (hostIndex))
        return juce::String (roundHalfEven ((double) ((float) hostParameterMaximum (hostIndex) * normalisedValue)));

    if (! juce::isPositiveAndBelow (hostIndex, numProgramHostParameters))
        return {};

    const auto& table = controller.getTable();
    const int parameter = table.parameterOfHost (hostIndex);
    const int value = scaledProgramValue (parameter, normalisedValue);

    if (parameter < ParameterTable::numProgramParameters)
        return ParDes::displayText (table.displayType (parameter), value);

    switch (parameter)
    {
        case ParameterTable::programNumberIndex:  return slotText (value);
        case ParameterTable::sliderLatch1Index:
        case ParameterTable::sliderLatch2Index:   return value != 0 ? "ON" : "OFF";
        default:                                  return juce::String (value);
    }
}

juce::String TonvexAudioProcessor::slotText (int slot)
{
    if (! juce::isPositiveAndNotGreaterThan (slot, MidiCntrState::maxSlot))
        return {};

    const int bank = slot / MidiCntrState::numSlots, program = slot % MidiCntrState::numSlots;
    const auto name = controller.getBank (bank).slotName (program);
    const juce::String prefix = bank < 4 ? "U " + juce::String (bank + 1) : "F " + juce::String (bank - 3);
    return prefix + ": P " + juce::String (program + 1) + " " + name;
}

//==============================================================================
void TonvexAudioProcessor::cableValueChanged (int index, int value, bool final, bool applySideEffects, bool postEvent)
{
    if (index < 0 || index >= ParameterTable::numParameters)
        return;

    if (index < ParameterTable::numProgramParameters)
        controller.setValue (index, value);

    const int maximum = controller.getTable().parameterMax (index);
    const int hostIndex = controller.getTable().hostIndexOf (index);
    const bool reported = juce::isPositiveAndBelow (hostIndex, numProgramHostParameters);

    if (reported)
    {
        beginGesture (hostIndex);
        reportValue (hostIndex, maximum > 0 ? (float) value / (float) maximum : 0.0f);
    }

    if (applySideEffects)
    {
        switch (index)
        {
            case ParameterTable::programNumberIndex:
                controller.setValue (index, value);
                controller.selectProgram (controller.getCurrentBank() * MidiCntrState::numSlots
                                              + controller.getCurrentProgram(), true, false);
                break;

            case ParameterTable::slider1Index:
            case ParameterTable::slider2Index:
            case ParameterTable::sliderPressureIndex:
            case ParameterTable::sliderLatch1Index:
            case ParameterTable::sliderLatch2Index:
                controller.setParameterFromHost (index, value);
                break;

            default:
                controller.sendParameterNrpn (index, value, 0, 0.0);
                break;
        }
    }

    if (reported)
    {
        if (final)
        {
            endGesture (hostIndex);
        }
        else
        {
            pendingGestureEnds.addIfNotAlreadyThere ((juce::uint16) hostIndex);
            startTimer (gestureTimeoutMs);
        }
    }

    if (postEvent)
        controller.postEvent (ChangeEvents::parameterChange (index, value));
}

void TonvexAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    for (const auto code : controller.takeDeferredNotifications())
        cableValueChanged ((int) (code >> 16) & 0x7FF, (int) (code & 0xFFFF), true, true, true);

    for (const auto code : controller.takeReceivedChanges())
        cableValueChanged ((int) (code >> 16), (int) (code & 0xFFFF), false, false, true);

    for (const auto code : controller.takeReceivedControllerValues())
        reportControllerValue ((int) (code >> 16), (int) (code & 0xFFFF));
}

void TonvexAudioProcessor::reportControllerValue (int hostIndex, int value)
{
    // A value the instrument played belongs to the host's controller-side
    // parameter; it never touches the current program.
    if (! isControllerSide (hostIndex))
        return;

    controllerValues[(size_t) hostIndex] = value;
    beginGesture (hostIndex);
    reportValue (hostIndex, (float) value / (float) hostParameterMaximum (hostIndex));
    pendingGestureEnds.addIfNotAlreadyThere ((juce::uint16) hostIndex);
    startTimer (gestureTimeoutMs);
}

void TonvexAudioProcessor::reportValue (int hostIndex, float normalisedValue)
{
    if (auto* parameter = hostParameters[hostIndex])
        parameter->sendValueChangedMessageToListeners (juce::jlimit (0.0f, 1.0f, normalisedValue));
}

void TonvexAudioProcessor::beginGesture (int hostIndex)
{
    if (! juce::isPositiveAndBelow (hostIndex, numHostParameters) || gestureOpen[(size_t) hostIndex])
        return;

    gestureOpen[(size_t) hostIndex] = true;
    hostParameters.getUnchecked (hostIndex)->beginChangeGesture();
}

void TonvexAudioProcessor::endGesture (int hostIndex)
{
    if (! juce::isPositiveAndBelow (hostIndex, numHostParameters) || ! gestureOpen[(size_t) hostIndex])
        return;

    gestureOpen[(size_t) hostIndex] = false;
    hostParameters.getUnchecked (hostIndex)->endChangeGesture();
}

void TonvexAudioProcessor::timerCallback()
{
    for (const auto hostIndex : pendingGestureEnds)
        endGesture (hostIndex);

    pendingGestureEnds.clearQuick();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TonvexAudioProcessor();
}
