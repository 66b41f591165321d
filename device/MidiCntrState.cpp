#include "MidiCntrState.h"
#include "device/storage/BankStore.h"
#include "device/storage/DataFolder.h"
#include "model/DSI_Program.h"
#include "model/GlobalSettings.h"

namespace
{
    // Editor events pile up while no editor drains them. Past this many the old
    // ones say nothing a full refresh would not, so they are replaced by one.
    constexpr int maxQueuedEvents = 1 << 16;

    // Instrument messages older than this are dropped if the host has not taken them.
    constexpr juce::uint32 toHostKeepMs = 500;

    constexpr int firstControllerHostIndex = 624;
    constexpr int firstKeyPressureHostIndex = 752;
    constexpr int pitchBendHostIndex = 880;
    constexpr int channelPressureHostIndex = 881;

    const char* const bankNames[] = { "User Bank 1", "User Bank 2", "User Bank 3", "User Bank 4",
                                      "Factory Bank 1", "Factory Bank 2", "Factory Bank 3", "Factory Bank 4" };

    bool isNrpnController (int controller) noexcept
    {
        return controller == 6 || controller == 32 || controller == 38 || controller == 98 || controller == 99;
    }
}

//==============================================================================
MidiCntrState::MidiCntrState (MidiDeviceService& service, const juce::File& folder)
    : midiService (service), applicationDataFolder (folder)
{
    settings.sync (DataFolder::file (SettingsBlock::fileName, applicationDataFolder), false);
    midiChannel = settings.channel();
    totalRecallOn = settings.get (SettingsBlock::totalRecallOffByte) == 0;

    for (auto* name : bankNames)
        banks.add (new Bank_Program (name));

    loadedBanks = BankStore::load (banks, applicationDataFolder);

    programBank = std::make_unique<Bank_Program> ("Program Bank");
    programBank->loadFactoryBank (0);
    programBank->setCurrent (initProgram());

    eventQueue.ensureStorageAllocated (maxQueuedEvents + 1);
    spareEvents.ensureStorageAllocated (maxQueuedEvents + 1);
    receivedChanges.ensureStorageAllocated (1024);
    receivedControllerValues.ensureStorageAllocated (1024);
    toHostBuffer.ensureSize (8192);

    openRememberedPorts();
    readLastProgramFile();

    // A first start connects by itself when exactly one instrument answers; the result needs
    // the message thread, which a command-line tool may not have.
    if (firstStart && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        findInstrument ([this] (std::vector<InstrumentFinder::Match> matches)
        {
            if (matches.size() == 1)
                connectTo (matches.front());
        });
}

MidiCntrState::~MidiCntrState()
{
    finder.reset();

    // The input port delivers on a thread of its own into the banks and the
    // current program: it is closed before anything it writes to goes away.
    ports->closePort (true, ports->getOpenIndex (true));

    saveSettings();
    BankStore::save (banks, loadedBanks, applicationDataFolder);
    banks.clear();
    ports.reset();
}

//==============================================================================
void MidiCntrState::openRememberedPorts()
{
    ports = std::make_unique<MIDI_PORTS_Control> (midiService, *this);
    firstStart = ! DataFolder::file (PortFile::fileName, applicationDataFolder).existsAsFile();
    syncPortFile (0);
    ports->sysexBufferSizeOption = portFile.option;

    if (const int k = findPortByName (true, portFile.settings[0]); k > 0)
    {
        ports->refreshPortList (true);
        ports->openPort (true, k - 1);
    }

    if (const int k = findPortByName (false, portFile.settings[1]); k > 0)
    {
        ports->refreshPortList (false);
        ports->openPort (false, k - 1);
    }

    clockOn = settings.get (SettingsBlock::clockByte) == 1;
    thruHostToOut = settings.get (SettingsBlock::thruHostToOutByte) == 1;
    thruInToHost = settings.get (SettingsBlock::thruInToHostByte) == 1;
    // Host MIDI always goes through to the instrument, whatever was stored.
    thruHostToOut = true;

    const auto delays = settings.loadDelays();

    for (int i = 0; i < SettingsBlock::numDelays; ++i)
        delayTable[(size_t) i] = delays[i];

    delayMode = 0;
}

void MidiCntrState::readLastProgramFile()
{
    ProgramRecord program;

    if (BankStore::readLastProgram (program, applicationDataFolder))
    {
        if (presetIndex < 0)
            presetIndex = 0;

        programBank->storeSlot (presetIndex, program);
        programBank->setCurrent (program);
        postEvent (ChangeEvents::refresh);
    }
}

void MidiCntrState::saveSettings()
{
    settings.sync (DataFolder::file (SettingsBlock::fileName, applicationDataFolder), true);
}

void MidiCntrState::syncPortFile (int mode)
{
    if (mode == 1)
        portFile.option = ports->sysexBufferSizeOption;

    portFile.sync (DataFolder::file (PortFile::fileName, applicationDataFolder), mode == 1);
}

//==============================================================================
int MidiCntrState::findPortByName (bool isInput, const juce::String& name) const
{
    if (name.length() < 3)
        return 0;

    const auto devices = ports->currentDevices (isInput);

    for (int i = 0; i < devices.size(); ++i)
        if (devices.getReference (i).name == name)
            return i + 1;

    return 0;
}

void MidiCntrState::selectInputPort (int choice)
{
    const auto devices = ports->currentDevices (true);

    if (choice == 0)
        portFile.settings.set (0, "NONE");
    else if (juce::isPositiveAndNotGreaterThan (choice, devices.size()))
        portFile.settings.set (0, devices.getReference (choice - 1).name);

    if (ports->isOpen (true))
        ports->closePort (true, ports->getOpenIndex (true));

    if (choice > 0)
    {
        ports->refreshPortList (true);
        ports->openPort (true, choice - 1);
    }
}

void MidiCntrState::selectOutputPort (int choice)
{
    const auto devices = ports->currentDevices (false);

    if (choice == 0)
        portFile.settings.set (1, "NONE");
    else if (juce::isPositiveAndNotGreaterThan (choice, devices.size()))
        portFile.settings.set (1, devices.getReference (choice - 1).name);

    // "NONE" is only remembered for the next start: the open output stays in use.
    if (choice > 0)
    {
        ports->refreshPortList (false);
        ports->openPort (false, choice - 1);
    }
}

void MidiCntrState::findInstrument (std::function<void (std::vector<InstrumentFinder::Match>)> done)
{
    findWaiters.push_back (std::move (done));

    if (finder == nullptr)
        finder = std::make_unique<InstrumentFinder> (ports->getService());

    finder->start ([this] (std::vector<InstrumentFinder::Match> matches)
    {
        for (auto& waiter : std::exchange (findWaiters, {}))
            if (waiter != nullptr)
                waiter (matches);
    });
}

bool MidiCntrState::connectTo (const InstrumentFinder::Match& match)
{
    // The lists may have changed since the search: positions are looked up again.
    const auto positionOf = [this] (bool isInput, const InstrumentFinder::Port& port)
    {
        const auto devices = ports->currentDevices (isInput);

        for (int i = 0; i < devices.size(); ++i)
            if (devices.getReference (i).identifier == port.identifier)
                return i + 1;

        return 0;
    };

    const int input = positionOf (true, match.input), output = positionOf (false, match.output);

    if (input == 0 || output == 0)
        return false;

    selectInputPort (input);
    selectOutputPort (output);
    syncPortFile (1);
    requestGlobals();
    return true;
}

//==============================================================================
void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    const int size = message.getRawDataSize();

    if (size <= 0 || raw[0] == 0xF8)
        return;

    if (raw[0] == 0xF0)
    {
        sysexBuffer.replaceAll (raw, (size_t) size);
        flushSysexBuffer();
        return;
    }

    const int channel = midiChannel;

    if (message.isController())
    {
        const int number = message.getControllerNumber();
        const int value = message.getControllerValue();

        if (isNrpnController (number))
        {
            handleNrpnController (number, value);
            return;
        }

        if (number == 1)
            postEvent (ChangeEvents::controller (channel, 1, value));

        queueControllerValue (firstControllerHostIndex + number, value);
    }
    else if (message.isProgramChange())
    {
        const int program = message.getProgramChangeNumber();

        if (program != currentProgram && program < numSlots)
        {
            currentProgram = program;
            selectProgram (currentBank * numSlots + program, false, true);
        }
    }
    else if (message.isAftertouch())
    {
        queueControllerValue (firstKeyPressureHostIndex + message.getNoteNumber(), message.getAfterTouchValue());
    }
    else if (message.isChannelPressure())
    {
        queueControllerValue (channelPressureHostIndex, message.getChannelPressureValue());
    }
    else if (message.isPitchWheel())
    {
        const int bend = message.getPitchWheelValue();
        postEvent (ChangeEvents::pitchBend (channel, bend));
        queueControllerValue (pitchBendHostIndex, bend);
    }

    forwardToHost (message);
}

void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    if (! sysexBuffer.isEmpty())
    {
        const auto pending = sysexBuffer;
        sysexBuffer.reset();
        handleSysEx (pending);
    }
}

void MidiCntrState::flushSysexBuffer()
{
    const auto size = sysexBuffer.getSize();
    const auto* bytes = static_cast<const juce::uint8*> (sysexBuffer.getData());

    if (size > 0 && bytes[0] == 0xF0 && bytes[size - 1] == 0xF7)
    {
        const auto message = sysexBuffer;
        sysexBuffer.reset();
        handleSysEx (message);
    }
}

void MidiCntrState::forwardToHost (const juce::MidiMessage& message)
{
    addToHostBuffer (message, juce::Time::getMillisecondCounter());
}

void MidiCntrState::addToHostBuffer (const juce::MidiMessage& message, juce::uint32 now)
{
    const juce::ScopedLock sl (controllerLock);

    toHostBuffer.addEvent (message, (int) now);

    // Drop what the host has not taken for too long (a host that stopped
    // processing must not make the buffer grow).
    const auto oldest = (int) (now - toHostKeepMs);

    if (toHostBuffer.getFirstEventTime() < oldest)
    {
        juce::MidiBuffer kept;
        kept.ensureSize ((size_t) toHostBuffer.data.size());

        for (const auto meta : toHostBuffer)
            if (meta.samplePosition >= oldest)
                kept.addEvent (meta.data, meta.numBytes, meta.samplePosition);

        toHostBuffer.swapWith (kept);
    }
}

void MidiCntrState::handleNrpnController (int controller, int value)
{
    switch (controller)
    {
        case 99: nrpnSelectMsb = value; break;
        case 98: nrpnSelectLsb = value; break;
        case 6:  nrpnValueMsb = value; break;

        case 32:
            // Only a bank that exists is taken; it applies with the next program change.
            if (value < numBanks)
                currentBank = value;
            break;

        case 38:
        {
            nrpnValueLsb = value;
            const int number = nrpnSelectMsb * 128 + nrpnSelectLsb;
            const int index = table.parameterOfNrpn (number);

            if (index != 0 || number == 0)
                queueReceivedChange (index, nrpnValueMsb * 128 + nrpnValueLsb);
            break;
        }

        default: break;
    }
}

void MidiCntrState::queueReceivedChange (int index, int value)
{
    {
        const juce::SpinLock::ScopedLockType sl (changesLock);
        receivedChanges.add (((juce::uint32) index << 16) + (juce::uint32) value);
    }

    sendChangeMessage();
}

void MidiCntrState::queueControllerValue (int hostIndex, int value)
{
    {
        const juce::SpinLock::ScopedLockType sl (changesLock);
        receivedControllerValues.add (((juce::uint32) hostIndex << 16) + (juce::uint32) value);
    }

    sendChangeMessage();
}

juce::Array<juce::uint32> MidiCntrState::takeReceivedChanges()
{
    juce::Array<juce::uint32> taken;
    taken.ensureStorageAllocated (1024);
    const juce::SpinLock::ScopedLockType sl (changesLock);
    taken.swapWith (receivedChanges);
    return taken;
}

juce::Array<juce::uint32> MidiCntrState::takeDeferredNotifications()
{
    juce::Array<juce::uint32> taken;
    const juce::SpinLock::ScopedLockType sl (changesLock);
    taken.swapWith (deferredNotifications);
    return taken;
}

void MidiCntrState::clearToHostBuffer()
{
    const juce::ScopedLock sl (controllerLock);
    toHostBuffer.clear();
}

juce::Array<juce::uint32> MidiCntrState::takeReceivedControllerValues()
{
    juce::Array<juce::uint32> taken;
    taken.ensureStorageAllocated (1024);
    const juce::SpinLock::ScopedLockType sl (changesLock);
    taken.swapWith (receivedControllerValues);
    return taken;
}

//==============================================================================
void MidiCntrState::handleSysEx (const juce::MemoryBlock& message)
{
    const auto* bytes = static_cast<const juce::uint8*> (message.getData());
    const int n = (int) message.getSize();

    if (n > 3 && bytes[1] == 0x7E && bytes[3] == 0x06)
        return; // identity reply: the instrument is there, nothing to store

    if (n < 3 || (bytes[2] != 0x2A && bytes[2] != 0x2B))
        return;

    const int command = n > 3 ? bytes[3] : 0;

    if (command == 0x02)
        handleProgramDump (bytes, n, true);
    else if (command == 0x03)
        handleProgramDump (bytes, n, false);
    else if (command == 0x0F)
        handleGlobalDump (bytes, n);
}

void MidiCntrState::handleProgramDump (const juce::uint8* bytes, int size, bool withLocation)
{
    using namespace ProgramFormat;

    if (! withLocation)
    {
        if (size < editBufferMessageSize)
            return;

        programBank->setCurrent (unpackProgram (bytes + editBufferDataOffset));
        postEvent (ChangeEvents::refresh);
        return;
    }

    if (size < programDumpSize)
        return;

    const int bank = bytes[4], program = bytes[5];

    // A dump that names a bank or slot the instrument does not have is not stored anywhere.
    if (bank >= numBanks || program >= numSlots)
        return;

    const auto record = unpackProgram (bytes + programDumpDataOffset);

    if (receivingBanks)
    {
        banks.getUnchecked (bank)->storeSlot (program, record);

        if (transferInProgress)
            continueBankReception (bank, program);

        return;
    }

    currentBank = bank;
    currentProgram = program;
    banks.getUnchecked (bank)->storeSlot (program, record);
    postEvent (ChangeEvents::bankChanged);
    programBank->setCurrent (record);
    postEvent (ChangeEvents::refresh);
}

void MidiCntrState::continueBankReception (int bank, int program)
{
    postEvent (ChangeEvents::transferProgress (bank, program));

    if (program < numSlots - 1)
    {
        sendRequest (programDumpRequest, bank, program + 1);
        return;
    }

    const int operation = transferOperation;
    const bool finished = (operation == allUserBanks && bank == 3)
                       || (operation == allFactoryBanks && bank == 7)
                       || (operation != allUserBanks && operation != allFactoryBanks)
                       || bank + 1 >= numBanks;

    if (finished)
    {
        postEvent (ChangeEvents::bankChanged);
        postEvent (ChangeEvents::transferEnd);
    }
    else
    {
        sendRequest (programDumpRequest, bank + 1, 0);
    }
}

void MidiCntrState::handleGlobalDump (const juce::uint8* bytes, int size)
{
    // Data bytes run from offset 4 to the byte before the closing F7.
    const int count = juce::jmin (numGlobalBytes, size - 5);

    for (int i = 0; i < count; ++i)
        globalData[(size_t) i] = bytes[4 + i];

    // A recall goes out before the instrument counts as on-line, so whoever sees
    // it on-line finds the dump already sent.
    sendPendingRecall();
    globalsArrived = true;
    postEvent (ChangeEvents::online);
}

void MidiCntrState::startBankReception (int operation, int bank)
{
    transferOperation = operation;
    receivingBanks = true;
    transferInProgress = true;
    sendRequest (programDumpRequest, juce::jlimit (0, numBanks - 1, bank), 0);
}

void MidiCntrState::endBankReception()
{
    transferInProgress = false;
    receivingBanks = false;
    transferOperation = -1;
}

//==============================================================================
void MidiCntrState::requestGlobals()
{
    globalsArrived = false;
    postEvent (ChangeEvents::offline);
    sendRequest (globalRequest, 0, 0);
}

void MidiCntrState::sendRequest (int kind, int bank, int program)
{
    juce::MemoryBlock message;

    switch (kind)
    {
        case programDumpRequest:
        {
            const juce::uint8 bytes[] = { 0xF0, 0x01, 0x2B, 0x05, (juce::uint8) (bank & 0x7F), (juce::uint8) (program & 0x7F), 0xF7 };
            message.append (bytes, sizeof (bytes));
            break;
        }

        case editBufferRequest:
        case globalRequest:
        {
            const juce::uint8 bytes[] = { 0xF0, 0x01, 0x2B, (juce::uint8) (kind == editBufferRequest ? 0x06 : 0x0E), 0xF7 };
            message.append (bytes, sizeof (bytes));
            break;
        }

        default:
            return;
    }

    ports->sendSysEx (message);
}

//==============================================================================
void MidiCntrState::postEvent (juce::uint32 code)
{
    {
        const juce::SpinLock::ScopedLockType sl (eventLock);

        if (eventQueue.size() >= maxQueuedEvents)
            eventQueue.clearQuick(), eventQueue.add (ChangeEvents::refresh);

        eventQueue.add (code);
    }

    const juce::ScopedLock sl (controllerLock);

    for (int i = midiCntrStateListeners.size(); --i >= 0;)
        midiCntrStateListeners.getUnchecked (i)->midiCntrStateChanged (this);
}

void MidiCntrState::postStateEvent (juce::uint32 code)
{
    {
        const juce::SpinLock::ScopedLockType sl (eventLock);
        eventQueue.add (code);
    }

    const juce::ScopedLock sl (controllerLock);

    for (int i = stateListeners.size(); --i >= 0;)
        stateListeners.getUnchecked (i)->stateQueued();
}

juce::Array<juce::uint32> MidiCntrState::takeEvents()
{
    // The queue swaps with a spare of the same reserved size, so posting (from
    // the audio thread too) never has to grow it.
    const juce::ScopedLock taking (takeEventsLock);

    {
        const juce::SpinLock::ScopedLockType sl (eventLock);
        eventQueue.swapWith (spareEvents);
    }

    juce::Array<juce::uint32> taken (spareEvents);
    spareEvents.clearQuick();
    return taken;
}

template <typename Listener>
void MidiCntrState::addTo (juce::Array<Listener*>& list, Listener* l)
{
    const juce::ScopedLock sl (controllerLock);
    list.addIfNotAlreadyThere (l);
}

template <typename Listener>
void MidiCntrState::removeFrom (juce::Array<Listener*>& list, Listener* l)
{
    const juce::ScopedLock sl (controllerLock);
    list.removeAllInstancesOf (l);
}

void MidiCntrState::addCableListener (CableListener* l)       { addTo (cableListeners, l); }

void MidiCntrState::removeCableListener (CableListener* l)    { removeFrom (cableListeners, l); }

void MidiCntrState::addMidiCntrStateListener (MidiCntrStateListener* l)       { addTo (midiCntrStateListeners, l); }

void MidiCntrState::removeMidiCntrStateListener (MidiCntrStateListener* l)    { removeFrom (midiCntrStateListeners, l); }

void MidiCntrState::addStateListener (stateListener* l)       { addTo (stateListeners, l); }

void MidiCntrState::removeStateListener (stateListener* l)    { removeFrom (stateListeners, l); }

void MidiCntrState::notifyChange (int index, int value, bool final)
{
    // Hosts expect parameter reports and gestures on the message thread.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        jassert (final);

        {
            const juce::SpinLock::ScopedLockType sl (changesLock);
            deferredNotifications.add (((juce::uint32) index << 16) + (juce::uint32) value);
        }

        sendChangeMessage();
        return;
    }

    juce::Array<CableListener*> listeners;

    {
        const juce::ScopedLock sl (controllerLock);
        listeners = cableListeners;
    }

    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->cableValueChanged (index, value, final, true, true);
}

//==============================================================================
void MidiCntrState::setValue (int index, int value)
{
    if (juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters))
    {
        programBank->setCurrentByte (index, (juce::uint8) value);
        return;
    }

    switch (index)
    {
        case ParameterTable::programNumberIndex:
            if (juce::isPositiveAndNotGreaterThan (value, maxSlot))
            {
                currentBank = value / numSlots;
                currentProgram = value % numSlots;
            }
            break;

        case ParameterTable::slider1Index:       slider1 = value; break;
        case ParameterTable::slider2Index:       slider2 = value; break;
        case ParameterTable::sliderPressureIndex: sliderPress = value; break;
        case ParameterTable::sliderLatch1Index:  latch1 = value; break;
        case ParameterTable::sliderLatch2Index:  latch2 = value; break;
        default: break;
    }
}

int MidiCntrState::getValue (int index) const
{
    if (juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters))
        return programBank->currentByte (index);

    switch (index)
    {
        case ParameterTable::programNumberIndex:  return currentBank * numSlots + currentProgram;
        case ParameterTable::slider1Index:        return slider1;
        case ParameterTable::slider2Index:        return slider2;
        case ParameterTable::sliderPressureIndex: return sliderPress;
        case ParameterTable::sliderLatch1Index:   return latch1;
        case ParameterTable::sliderLatch2Index:   return latch2;
        default: return 0;
    }
}

int MidiCntrState::currentDelay() const noexcept
{
    const int index = rateIndex;

    if (delayMode < 100 && juce::isPositiveAndBelow (index, (int) delayTable.size()))
        return delayTable[(size_t) index];

    return 0;
}

void MidiCntrState::setParameterFromHost (int index, int value)
{
    if (juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters))
    {
        setValue (index, value);
        sendParameterNrpn (index, value, currentDelay(), sampleRate);
        postEvent (ChangeEvents::parameterChange (index, value));
        return;
    }

    switch (index)
    {
        case ParameterTable::programNumberIndex:
            setValue (index, value);
            selectProgram (currentBank * numSlots + currentProgram, true, false);
            break;

        case ParameterTable::slider1Index:
            slider1 = value; slider1Sent = value;
            postEvent (ChangeEvents::sliders);
            sendController (14, value);
            break;

        case ParameterTable::slider2Index:
            slider2 = value; slider2Sent = value;
            postEvent (ChangeEvents::sliders);
            sendController (15, value);
            break;

        case ParameterTable::sliderPressureIndex:
            sliderPress = value; sliderPressSent = value;
            postEvent (ChangeEvents::sliders);
            sendController (17, value);
            break;

        case ParameterTable::sliderLatch1Index:
            latch1 = value;
            postEvent (ChangeEvents::latch1);
            break;

        case ParameterTable::sliderLatch2Index:
            latch2 = value;
            postEvent (ChangeEvents::latch2);
            break;

        default: break;
    }
}

void MidiCntrState::selectProgram (int slot, bool send, bool notifyHost)
{
    if (juce::isPositiveAndNotGreaterThan (slot, maxSlot))
    {
        currentBank = slot / numSlots;
        currentProgram = slot % numSlots;
    }

    const int bank = currentBank, program = currentProgram;
    programBank->setCurrent (banks.getUnchecked (bank)->slotRecord (program));
    postEvent (ChangeEvents::refresh);

    if (notifyHost)
        notifyChange (ParameterTable::programNumberIndex, bank * numSlots + program, true);

    if (send)
    {
        sendController (32, bank);
        ports->sendProgramChange (midiChannel, program);
    }
}

void MidiCntrState::loadPreset()
{
    if (presetIndex < 0)
        presetIndex = 0;

    programBank->setCurrent (programBank->slotRecord (presetIndex));
    postEvent (ChangeEvents::refresh);
}

void MidiCntrState::storeProgram (bool toBank, int bank, int program, const ProgramRecord& record)
{
    if (toBank)
    {
        if (! juce::isPositiveAndBelow (bank, numBanks) || ! juce::isPositiveAndBelow (program, numSlots))
            return;

        banks.getUnchecked (bank)->storeSlot (program, record);
        postEvent (ChangeEvents::bankChanged);
    }
    else
    {
        programBank->setCurrent (record);
    }

    postEvent (ChangeEvents::refresh);
}

//==============================================================================
void MidiCntrState::sendParameterNrpn (int index, int value, int delayMs, double)
{
    if (! ports->isOpen (false))
        return;

    const int number = juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters) ? table.nrpnOf (index) : 0;
    const int valueMsb = value / 128, valueLsb = value - valueMsb * 128;
    const auto status = (juce::uint8) (0xB0 | channelNibble());
    const double time = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, delayMs);

    auto send = [&] (int controller, int data)
    {
        const juce::uint8 bytes[] = { status, (juce::uint8) controller, (juce::uint8) (data & 0x7F) };
        ports->queueMessage (bytes, 3, time);
    };

    // Host automation (audio thread) and editor edits (message thread) must
    // not interleave their selections and data bytes.
    const juce::SpinLock::ScopedLockType sl (nrpnSendLock);

    if (index != lastNrpnParameter)
    {
        send (0x63, number >> 7);
        send (0x62, number);
        send (0x06, valueMsb);
        send (0x26, valueLsb);
        lastNrpnParameter = index;
        lastNrpnMsb = valueMsb;
    }
    else if (valueMsb != lastNrpnMsb)
    {
        send (0x06, valueMsb);
        send (0x26, valueLsb);
        lastNrpnMsb = valueMsb;
    }
    else if (valueLsb != lastNrpnLsb)
    {
        send (0x26, valueLsb);
    }
    else
    {
        return;
    }

    lastNrpnLsb = valueLsb;
}

void MidiCntrState::sendNrpn (int number, int value)
{
    if (! ports->isOpen (false))
        return;

    const auto status = (juce::uint8) (0xB0 | channelNibble());
    const double time = juce::Time::getMillisecondCounterHiRes();
    const int pairs[4][2] = { { 0x63, number / 128 }, { 0x62, number % 128 }, { 0x06, value / 128 }, { 0x26, value % 128 } };

    const juce::SpinLock::ScopedLockType sl (nrpnSendLock);

    for (const auto& pair : pairs)
    {
        const juce::uint8 bytes[] = { status, (juce::uint8) pair[0], (juce::uint8) (pair[1] & 0x7F) };
        ports->queueMessage (bytes, 3, time);
    }

    // The instrument now has another number selected: the next parameter send
    // must select its own again.
    lastNrpnParameter = -1;
}

void MidiCntrState::sendNoteOn (int channel, int note, int velocity)
{
    if ((unsigned) note > 127 || (unsigned) channel > 16)
        return;

    const juce::uint8 bytes[] = { (juce::uint8) (0x90 | MIDI_PORTS_Control::channelNibble (channel)),
                                  (juce::uint8) note, (juce::uint8) juce::jmin (127, velocity & 0xFF) };
    ports->queueMessage (bytes, 3, juce::Time::getMillisecondCounterHiRes());
}

void MidiCntrState::sendNoteOff (int channel, int note)
{
    if ((unsigned) note > 127 || (unsigned) channel > 16)
        return;

    const juce::uint8 bytes[] = { (juce::uint8) (0x80 | MIDI_PORTS_Control::channelNibble (channel)), (juce::uint8) note, 0 };
    ports->queueMessage (bytes, 3, juce::Time::getMillisecondCounterHiRes());
}

void MidiCntrState::sendController (int controller, int value)
{
    ports->sendController (midiChannel, controller, value);
}

//==============================================================================
int MidiCntrState::getGlobal (int k) const noexcept
{
    return juce::isPositiveAndBelow (k, numGlobalBytes) ? globalData[(size_t) k].load() : 0;
}

void MidiCntrState::setGlobal (int k, int value)
{
    if (! juce::isPositiveAndBelow (k, GlobalSettings::numGlobals))
        return;

    value = juce::jlimit (GlobalSettings::globalMin (k), GlobalSettings::globalMax (k), value);

    if (value == getGlobal (k))
        return;

    globalData[(size_t) k] = (juce::uint8) value;
    sendNrpn (GlobalSettings::globalNrpn (k), value);
}

//==============================================================================
void MidiCntrState::setMidiChannel (int channel)
{
    midiChannel = juce::jlimit (1, 16, channel);
    settings.set (SettingsBlock::channelByte, (juce::uint8) midiChannel.load());
}

void MidiCntrState::setClockOn (bool on)
{
    clockOn = on;
    settings.set (SettingsBlock::clockByte, on ? 1 : 0);
}

void MidiCntrState::setTotalRecallOn (bool on)
{
    totalRecallOn = on;
    settings.set (SettingsBlock::totalRecallOffByte, on ? 0 : 1);

    if (! on)
        recallPending = false;
}

void MidiCntrState::recallCurrentProgram()
{
    if (! totalRecallOn)
        return;

    recallPending = true;

    // On-line: the dump goes out now. Off-line: the probe's answer (or the next
    // one the editor sends) brings the instrument on-line and sends it then.
    if (globalsArrived)
        sendPendingRecall();
    else if (ports->isOpen (false))
        requestGlobals();
}

void MidiCntrState::sendPendingRecall()
{
    // Runs on the message thread or, when the instrument comes on-line, on the
    // MIDI input thread: whichever takes the flag sends the one dump.
    if (! recallPending.exchange (false) || ! totalRecallOn)
        return;

    const auto current = programBank->currentData();
    DSI_Program program;
    program.setData (current.data(), current.size());
    ports->sendSysEx (program.packEditBuffer());
}

void MidiCntrState::setDelays (int mode, const juce::Array<int>& delays)
{
    delayMode = mode;

    for (int i = 0; i < SettingsBlock::numDelays; ++i)
        delayTable[(size_t) i] = delays[i];

    settings.storeDelays (mode, delays);
}

juce::Array<int> MidiCntrState::getDelays() const
{
    juce::Array<int> delays;

    for (const auto& d : delayTable)
        delays.add (d.load());

    return delays;
}

void MidiCntrState::setSampleRate (int rate)
{
    sampleRate = (double) rate;

    switch (rate)
    {
        case 48000:  rateIndex = 1; break;
        case 88200:  rateIndex = 2; break;
        case 96000:  rateIndex = 3; break;
        case 176400: rateIndex = 4; break;
        case 192000: rateIndex = 5; break;
        default:     rateIndex = 0; break;
    }
}

//==============================================================================
bool MidiCntrState::passesHostThru (const juce::MidiMessage& message)
{
    if (message.isProgramChange())
        return false;

    return ! (message.isController() && isNrpnController (message.getControllerNumber()));
}

void MidiCntrState::absorbHostEvent (const juce::MidiMessage& message)
{
    const int channel = message.getChannel();

    if (message.isController())
    {
        const int number = message.getControllerNumber();
        const int value = message.getControllerValue();

        if (number == 32)
        {
            // Bank selects beyond the eighth bank address nothing that exists.
            if (value != currentBank && value < numBanks)
            {
                currentBank = value;
                selectProgram (value * numSlots + currentProgram, true, false);
            }
        }
        else if (number != 0)
        {
            postEvent (ChangeEvents::controller (channel, number, value));
        }
    }
    else if (message.isProgramChange())
    {
        const int program = message.getProgramChangeNumber();

        if (program != currentProgram && program < numSlots)
        {
            currentProgram = program;
            selectProgram (currentBank * numSlots + program, true, false);
        }
    }
    else if (message.isNoteOn())
    {
        postEvent (ChangeEvents::noteOn (channel, message.getNoteNumber(), message.getVelocity()));
    }
    else if (message.isNoteOff())
    {
        postEvent (ChangeEvents::noteOff (channel, message.getNoteNumber()));
    }
    else if (message.isPitchWheel())
    {
        postEvent (ChangeEvents::pitchBend (channel, message.getPitchWheelValue()));
    }
}

void MidiCntrState::routeBlock (juce::MidiBuffer& hostMidi, int numSamples, int rate)
{
    const int delay = currentDelay();
    const juce::ScopedLock sl (controllerLock);

    for (const auto meta : hostMidi)
    {
        const auto message = meta.getMessage();

        if (thruHostToOut && passesHostThru (message))
            ports->sendAt (message, meta.samplePosition, delay, rate);

        absorbHostEvent (message);
    }

    hostMidi.clear();

    if (toHostBuffer.isEmpty())
        return;

    // Spread what the instrument played over the block in the order and at the
    // relative times it arrived.
    const auto first = toHostBuffer.getFirstEventTime();
    const auto last = toHostBuffer.getLastEventTime();
    const double samplesPerMs = (double) numSamples / (double) (last - first + 1);

    for (const auto meta : toHostBuffer)
    {
        const auto position = (int) std::nearbyint (samplesPerMs * (meta.samplePosition - first));
        hostMidi.addEvent (meta.data, meta.numBytes, juce::jlimit (0, juce::jmax (0, numSamples - 1), position));
    }

    toHostBuffer.clear();
}
