#include "TonvexAudioProcessor.h"
#include "host/EditorFactory.h"
#include "host/HostParameter.h"
#include "device/PresetBankState.h"
#include "device/storage/DataFolder.h"
#include "device/PluginMidiServices.h"
#include "model/DSI_Program.h"

namespace
{
    // A gesture of the instrument's edits ends this long after its last value.
    constexpr juce::uint32 gestureTimeoutMs = 200;

    // The message thread reports the instrument's edits itself when no block ran for this long.
    constexpr juce::uint32 audioSilentMs = 100;
    constexpr int reportTimerMs = 20;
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

    /** True on the host's own UI thread. A host that offers the plug-in no run loop (on Linux,
        one whose editor is closed) leaves JUCE's messages to a thread JUCE started itself,
        and must not be called from there: gestures and values then wait for the audio thread. */
    bool onHostUiThread()
    {
        return juce::MessageManager::existsAndIsCurrentThread() && juce::Thread::getCurrentThread() == nullptr;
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
    controllerValues[(size_t) (firstControllerHostIndex + MidiProtocol::volume)] = defaultVolume;
    clockBuffer.ensureSize (2048);

    for (int h = 0; h < numHostParameters; ++h)
    {
        auto* parameter = new HostParameter (*this, h);
        hostParameters.add (parameter);
        addParameter (parameter);
    }

    history = std::make_unique<EditHistory> (controller.getTable(),
        [this] (int index, int value) { applyEdit ({ ProgramEdit::Origin::undo, index, value }); },
        [this] (const ProgramRecord& record) { applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::undo, record)); });
    history->reset (controller.currentProgramData(), currentSlot());
    controller.setEditEntry (this);
    startTimer (reportTimerMs);
}

TonvexAudioProcessor::~TonvexAudioProcessor()
{
    stopTimer();

    // The instrument's edits stop arriving before the entry they go to is taken down.
    auto& ports = controller.getPorts();
    ports.closePort (true, ports.getOpenIndex (true));
    controller.setEditEntry (nullptr);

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
    return createPluginEditor (*this);
}

//==============================================================================
void TonvexAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    juce::ignoreUnused (maximumExpectedSamplesPerBlock);
    controller.setSampleRate ((int) sampleRate);

    if (getLatencySamples() != 0)
        setLatencySamples (0);

    // The host never runs these while a block is processed.
    clock.sendClock = controller.isClockOn();
    controller.clearToHostBuffer();
}

void TonvexAudioProcessor::releaseResources()
{
    clock.sendClock = controller.isClockOn();
    controller.clearToHostBuffer();
}

void TonvexAudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    const int numSamples = audio.getNumSamples();
    const int rate = (int) getSampleRate();

    if (rate != controller.getSampleRate())
        controller.setSampleRate (rate);

    // The instrument's edits reach the host within this block, whatever the message thread does.
    reportInstrumentEdits (true);
    reportDueValues();
    lastAudioReportMs = juce::Time::getMillisecondCounter();

    if (auto& ports = controller.getPorts(); ports.isOpen (false))
    {
        clock.process (hostPosition, clockBuffer, numSamples, (double) rate);

        if (! clockBuffer.isEmpty())
        {
            if (controller.isClockOn())
                ports.sendBlock (clockBuffer, controller.currentDelay(), (double) rate);

            clockBuffer.clear();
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
    const bool wasPlaying = hostPosition.isPlaying;
    hostPosition.resetToDefault();

    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            hostPosition = toCurrentPositionInfo (*position);

    // The editor's keyboard lets go of its notes when the transport stops.
    if (wasPlaying && ! hostPosition.isPlaying)
        controller.postEvent (DeviceEvent::transportStopped());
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
    // JUCE's VST3 wrapper keeps the bypass switch with the project only for plug-ins that
    // leave the switch to it; this one has its own, so the state carries it.
    const auto state = StateChunk::withBypass (PresetBankState::saveFull (controller), bypass.get());
    destData.append (state.getData(), state.getSize());
}

void TonvexAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The host's parameter values follow by themselves: they are read from the
    // current program, which the restore replaces.
    const auto size = (size_t) juce::jmax (0, sizeInBytes);

    // A project of an earlier build has no switch: it opens as it was saved then, active.
    if (PresetBankState::restoreFull (controller, data, size))
        bypass.setValueNotifyingHost (StateChunk::readBypass (data, size).value_or (false) ? 1.0f : 0.0f);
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

    if (hostIndex == firstControllerHostIndex + MidiProtocol::volume)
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

int TonvexAudioProcessor::scaledHostValue (int hostIndex, float normalisedValue) const
{
    if (juce::isPositiveAndBelow (hostIndex, numProgramHostParameters))
        return scaledProgramValue (controller.getTable().parameterOfHost (hostIndex), normalisedValue);

    const float scale = hostIndex == pitchBendHostIndex ? 16383.0f : 127.0f;
    return roundHalfEven ((double) (scale * normalisedValue));
}

juce::uint32 TonvexAudioProcessor::programGenerationOf (int hostIndex) const noexcept
{
    // A program's values stand until the program is replaced; controllers belong to none.
    return juce::isPositiveAndBelow (hostIndex, numProgramHostParameters)
               ? controller.getProgramBank().currentReplacements() : 0;
}

void TonvexAudioProcessor::setParameter (int hostIndex, float newValue)
{
    if (! juce::isPositiveAndBelow (hostIndex, numHostParameters))
        return;

    const int value = scaledHostValue (hostIndex, newValue);

    // The host handing back what the plug-in reported (or an old value while the instrument
    // is still turning that knob) changes nothing and goes nowhere.
    if (echoes.isEcho (hostIndex, value, programGenerationOf (hostIndex), juce::Time::getMillisecondCounter()))
        return;

    if (hostIndex < numProgramHostParameters)
    {
        const int parameter = controller.getTable().parameterOfHost (hostIndex);

        if (value != controller.getValue (parameter))
        {
            echoes.accepted (hostIndex);
            applyEdit ({ ProgramEdit::Origin::host, parameter, value });
        }

        return;
    }

    if (value == controllerValues[(size_t) hostIndex].load())
        return;

    echoes.accepted (hostIndex);
    applyEdit (ProgramEdit::controllerValue (ProgramEdit::Origin::host, hostIndex, value));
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

    if (controllerNumber == MidiProtocol::volume)    return "VOLUME";
    if (controllerNumber == MidiProtocol::modWheel)  return "MOD WHEEL";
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
int TonvexAudioProcessor::currentSlot() const noexcept
{
    return controller.getCurrentBank() * MidiCntrState::numSlots + controller.getCurrentProgram();
}

void TonvexAudioProcessor::applyEdit (const ProgramEdit& edit)
{
    switch (edit.kind)
    {
        case ProgramEdit::Kind::parameter:  applyParameterEdit (edit); break;
        case ProgramEdit::Kind::program:    applyProgramEdit (edit); break;
        case ProgramEdit::Kind::controller: applyControllerEdit (edit); break;
    }
}

void TonvexAudioProcessor::applyParameterEdit (const ProgramEdit& edit)
{
    if (! juce::isPositiveAndBelow (edit.index, ParameterTable::numParameters))
        return;

    const int before = controller.commitEdit (edit);
    const auto& table = controller.getTable();

    // The host knows its own automation; the instrument's edits reach it through its queue.
    if (edit.origin != ProgramEdit::Origin::host && edit.origin != ProgramEdit::Origin::instrument)
    {
        const int maximum = table.parameterMax (edit.index);
        reportEdit (table.hostIndexOf (edit.index), maximum > 0 ? (float) edit.value / (float) maximum : 0.0f, edit.endsGesture());
    }

    if (edit.index < ParameterTable::numProgramParameters)
        queueNote ({ edit.origin, false, edit.index, before, edit.value, currentSlot(), juce::Time::getMillisecondCounter() });
}

void TonvexAudioProcessor::applyProgramEdit (const ProgramEdit& edit)
{
    if (! edit.isWholeProgram())
        return;

    const auto before = controller.currentProgramData();
    controller.commitEdit (edit);

    // Undo and compare bring back values the host had seen; other whole programs leave the
    // host's parameters to their next reading, so automation never records a program change.
    if (edit.origin == ProgramEdit::Origin::undo || edit.origin == ProgramEdit::Origin::compare)
        reportProgram (before, *edit.program);

    queueNote ({ edit.origin, true, 0, 0, 0, currentSlot(), 0, *edit.program });
}

void TonvexAudioProcessor::applyControllerEdit (const ProgramEdit& edit)
{
    const int hostIndex = edit.index;

    if (! isControllerSide (hostIndex))
        return;

    controllerValues[(size_t) hostIndex] = edit.value;
    controller.commitEdit (edit);

    if (edit.origin != ProgramEdit::Origin::host)
        reportEdit (hostIndex, (float) edit.value / (float) hostParameterMaximum (hostIndex), edit.endsGesture());
}

void TonvexAudioProcessor::reportEdit (int hostIndex, float normalisedValue, bool endsGesture)
{
    if (! juce::isPositiveAndBelow (hostIndex, numHostParameters))
        return;

    // Only the host's own thread may call it; elsewhere the next block hands it the value.
    if (! onHostUiThread())
    {
        reportDue[(size_t) hostIndex] = true;
        return;
    }

    beginGesture (hostIndex);
    reportValue (hostIndex, normalisedValue);

    if (endsGesture)
        endGesture (hostIndex);
    else
        holdGesture (hostIndex);
}

void TonvexAudioProcessor::reportProgram (const ProgramRecord& before, const ProgramRecord& after)
{
    const auto& table = controller.getTable();

    for (int i = 0; i < ParameterTable::numProgramParameters; ++i)
    {
        const int h = table.hostIndexOf (i);

        if (before[(size_t) i] != after[(size_t) i] && juce::isPositiveAndBelow (h, numProgramHostParameters))
            reportEdit (h, getParameter (h), true);
    }
}

void TonvexAudioProcessor::queueNote (const EditNote& note)
{
    if (! editNotes.push (note))
        editNotesLost = true;

    // The message thread's own edits are steps at once; automation and the instrument's
    // edits wait for the timer, so a host calling from any thread never records there.
    const bool ownEdit = note.origin != ProgramEdit::Origin::host && note.origin != ProgramEdit::Origin::instrument;

    if (ownEdit && juce::MessageManager::existsAndIsCurrentThread())
        takeEditNotes();
}

void TonvexAudioProcessor::takeEditNotes()
{
    EditNote note;

    while (editNotes.pop (note))
        recordNote (note);

    // Steps were lost: what is known for sure is the program as it is now.
    if (editNotesLost.exchange (false))
    {
        comparing = false;
        history->reset (controller.currentProgramData(), currentSlot());
    }
}

void TonvexAudioProcessor::recordNote (const EditNote& note)
{
    using Origin = ProgramEdit::Origin;

    // Another program starts a new history (and ends compare).
    if (note.slot != history->getSlot())
    {
        comparing = false;
        history->reset (note.wholeProgram ? note.program : controller.currentProgramData(), note.slot);
        return;
    }

    // A change while comparing keeps the stored program as the starting point of the edits.
    if (comparing && note.origin != Origin::compare)
    {
        comparing = false;
        history->reset (history->getKnown(), note.slot);
    }

    switch (note.origin)
    {
        case Origin::host:
        case Origin::undo:
        case Origin::compare:
        case Origin::audition:
            if (note.wholeProgram)
                history->adopt (note.program);
            else
                history->adoptValue (note.index, note.after);
            return;

        case Origin::editor:
        case Origin::instrument:
        case Origin::program:
            break;
    }

    if (note.wholeProgram)
        history->recordProgram (note.program);
    else if (note.origin == Origin::instrument)
        history->recordTurn (note.index, note.before, note.after, note.timeMs);
    else
        history->recordParameter (note.index, note.before, note.after);
}

void TonvexAudioProcessor::beginEditGesture()
{
    takeEditNotes();
    history->beginGesture();
}

void TonvexAudioProcessor::endEditGesture()
{
    takeEditNotes();
    history->endGesture();
}

bool TonvexAudioProcessor::undo()
{
    setComparing (false);
    takeEditNotes();
    return history->undo();
}

bool TonvexAudioProcessor::redo()
{
    setComparing (false);
    takeEditNotes();
    return history->redo();
}

void TonvexAudioProcessor::setComparing (bool shouldCompare)
{
    takeEditNotes();

    if (shouldCompare == comparing)
        return;

    if (shouldCompare)
    {
        editedWhileComparing = controller.currentProgramData();
        comparing = true;
        const auto stored = controller.getBank (controller.getCurrentBank()).slotRecord (controller.getCurrentProgram());
        applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::compare, stored));
    }
    else
    {
        comparing = false;
        applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::compare, editedWhileComparing));
    }
}

//==============================================================================
void TonvexAudioProcessor::reportInstrumentEdits (bool onAudioThread)
{
    controller.hostEvents().drain ([this, onAudioThread] (const DeviceEvent& e) { reportInstrumentEdit (e, onAudioThread); });
}

void TonvexAudioProcessor::reportInstrumentEdit (const DeviceEvent& event, bool onAudioThread)
{
    int hostIndex = -1;
    auto touch = touchedHeld;

    if (event.kind == DeviceEvent::Kind::parameter)
    {
        // The controller has applied the value and told the editor: only the host is left.
        hostIndex = controller.getTable().hostIndexOf (event.index);

        if (! juce::isPositiveAndBelow (hostIndex, numProgramHostParameters))
            return;

        if (event.index == ParameterTable::programNumberIndex)
            touch = touchedFinal;
    }
    else if (event.kind == DeviceEvent::Kind::hostValue && isControllerSide (event.index))
    {
        // A value the instrument played belongs to the host's controller-side
        // parameter; it never touches the current program.
        hostIndex = event.index;
        controllerValues[(size_t) hostIndex] = event.value;
    }
    else
    {
        return;
    }

    // From the audio thread the value goes out at once (the format passes it to the host
    // with this block); the gesture around it follows on the message thread, which reports
    // the value again inside it. Until the gesture ends, the host's echoes are kept out.
    echoes.holdForInstrument (hostIndex, juce::Time::getMillisecondCounter() + gestureTimeoutMs);

    if (onAudioThread)
        reportValue (hostIndex, getParameter (hostIndex));

    auto previous = touched[(size_t) hostIndex].load();

    while (previous < touch && ! touched[(size_t) hostIndex].compare_exchange_weak (previous, touch))
    {
    }
}

void TonvexAudioProcessor::reportDueValues()
{
    for (int h = 0; h < numHostParameters; ++h)
        if (reportDue[(size_t) h].load (std::memory_order_relaxed) && reportDue[(size_t) h].exchange (false))
            reportValue (h, getParameter (h));
}

void TonvexAudioProcessor::wrapTouchedInGestures (bool callHost)
{
    for (int h = 0; h < numHostParameters; ++h)
    {
        if (touched[(size_t) h].load (std::memory_order_relaxed) == untouched)
            continue;

        const auto touch = touched[(size_t) h].exchange (untouched);

        // Where the host may not be called, the audio thread has handed it the value.
        if (! callHost)
            continue;

        beginGesture (h);
        reportValue (h, getParameter (h));

        if (touch == touchedFinal)
            endGesture (h);
        else
            holdGesture (h);
    }
}

void TonvexAudioProcessor::reportValue (int hostIndex, float normalisedValue)
{
    if (auto* parameter = hostParameters[hostIndex])
    {
        normalisedValue = juce::jlimit (0.0f, 1.0f, normalisedValue);
        echoes.reported (hostIndex, scaledHostValue (hostIndex, normalisedValue), programGenerationOf (hostIndex));
        parameter->sendValueChangedMessageToListeners (normalisedValue);
    }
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
    gestureEndDue[(size_t) hostIndex] = 0;

    // A host that took its run loop back has ended the gesture itself.
    if (onHostUiThread())
        hostParameters.getUnchecked (hostIndex)->endChangeGesture();
}

void TonvexAudioProcessor::holdGesture (int hostIndex)
{
    // 0 means "not held": a due time that wraps to 0 is taken as 1 ms later.
    gestureEndDue[(size_t) hostIndex] = juce::jmax ((juce::uint32) 1, juce::Time::getMillisecondCounter() + gestureTimeoutMs);
}

void TonvexAudioProcessor::endDueGestures (juce::uint32 nowMs)
{
    for (int h = 0; h < numHostParameters; ++h)
    {
        const auto due = gestureEndDue[(size_t) h];

        if (due != 0 && (juce::int32) (nowMs - due) >= 0)
            endGesture (h);
    }
}

void TonvexAudioProcessor::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();
    const bool hostThread = onHostUiThread();

    // While no audio runs (a stopped host, a test without blocks) the host's own thread
    // takes the instrument's edits itself.
    if (hostThread && (juce::int32) (now - lastAudioReportMs.load()) > (juce::int32) audioSilentMs)
        reportInstrumentEdits (false);

    wrapTouchedInGestures (hostThread);
    endDueGestures (now);
    takeEditNotes();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TonvexAudioProcessor();
}
