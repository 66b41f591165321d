/*
 * Keeps the controller's picture of the instrument (banks, current program and slot, sliders,
 * global bytes) and moves it between the instrument, the editor and the host. Incoming MIDI enters
 * at handleIncomingMidiMessage: SysEx dumps fill banks and globals, NRPN sequences become edits,
 * and other messages become host values and go to the router. Every edit passes applyEdit and then
 * commitEdit, which stores it and decides whether it goes out as NRPN, to the host queue or only
 * to the editor. Notes, controllers, program changes and NRPN are queued on nrpnOut with a due
 * time; dump requests are watched by requests, which retries them and reports silence through
 * requestUnanswered.
 */
#include "MidiCntrState.h"
#include "model/ProgramFiles.h"
#include "model/GlobalSettings.h"

namespace
{
    // The requests that wait for an answer, each known by what answers it.
    constexpr int globalsKey = SysExMessages::globalRequest << 16;
    constexpr int editBufferKey = SysExMessages::editBufferRequest << 16;
    constexpr int programKeyBase = SysExMessages::programDumpRequest << 16;

    // Each program request has a key of its own: bank 2, program 5 is programKeyBase + 517, which
    // requestUnanswered turns back into bank and program with / 256 and % 256.
    constexpr int programKey (int bank, int program) noexcept { return programKeyBase + bank * 256 + program; }

    // Indices 0..3 are the user banks and 4 onward the factory banks; transmissionDumps and the
    // user-bank methods rely on that split.
    const char* const bankNames[] = { "User Bank 1", "User Bank 2", "User Bank 3", "User Bank 4",
                                      "Factory Bank 1", "Factory Bank 2", "Factory Bank 3", "Factory Bank 4" };
}

//==============================================================================
MidiCntrState::MidiCntrState (MidiDeviceService& service, const juce::File& folder)
    : midiService (service), applicationDataFolder (folder), files (folder),
      requests ([this] (const juce::MemoryBlock& request) { return ports->sendSysEx (request); },
                [this] (int key) { requestUnanswered (key); }),
      nrpnOut ([this] (const juce::uint8* bytes, int size, double dueMs) { return ports->queueMessage (bytes, size, dueMs); }),
      transmitter ([this] (const juce::MemoryBlock& dump) { return ports->sendSysEx (dump); },
                   [this] (const DeviceEvent& e) { postEvent (e); }),
      check ([this] (int bank, int program) { return sendRequest (programDumpRequest, bank, program); },
             [this] (const DeviceEvent& e) { postEvent (e); })
{
    // Settings are read first because the channel, recall flag, banks and port choice below all
    // come from them.
    files.loadSettings();
    midiChannel = files.settings.channel();
    // The stored byte is an off flag: 0 means recall on.
    recall.setOn (files.settings.get (SettingsBlock::totalRecallOffByte) == 0);

    for (auto* name : bankNames)
        banks.add (new Bank_Program (name));

    files.loadBanks (banks);

    // programBank holds the current program the editor shows; it starts with factory bank 0 in its
    // slots and an initial program as current.
    programBank = std::make_unique<Bank_Program> ("Program Bank");
    programBank->loadFactoryBank (0);
    programBank->setCurrent (initProgram());

    // The lambdas in the initialiser list dereference ports, which exists only from here on, so
    // none of those callbacks may fire earlier; portChoice and search are also needed by the
    // first-start check below.
    openRememberedPorts();
    readLastProgramFile();

    // A first start connects by itself when exactly one instrument answers; the result needs
    // the message thread, which a command-line tool may not have.
    if (portChoice->isFirstStart() && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        search->connectToTheOnlyInstrument();
}

MidiCntrState::~MidiCntrState()
{
    // Everything that can still send or post is stopped before the port and the banks go: the
    // request watch first, since its thread calls requestUnanswered, then the search, the
    // transmitter and the check.
    requests.stop();
    search.reset();
    transmitter.cancel();
    check.cancel();

    // The input port delivers on a thread of its own into the banks and the
    // current program: it is closed before anything it writes to goes away.
    ports->closePort (true, ports->getOpenIndex (true));

    // Settings and banks are saved after the input is closed, so no dump arriving late can change
    // a bank while it is written out.
    saveSettings();
    files.saveBanks (banks);
    banks.clear();
    // ports goes last because the callbacks of requests, transmitter and nrpnOut all send through
    // it.
    ports.reset();
}

//==============================================================================
void MidiCntrState::openRememberedPorts()
{
    // portChoice and search are both built on ports, so it is created first.
    ports = std::make_unique<MIDI_PORTS_Control> (midiService, *this);
    portChoice = std::make_unique<PortChoice> (*ports, files);

    // Whatever is at the other end of a new output has not received our selection.
    portChoice->onOutputOpened = [this] { nrpnOut.forget(); };
    // onOutputOpened is set before the remembered output opens, so opening it also clears
    // nrpnOut's selection.
    portChoice->openRemembered();

    search = std::make_unique<InstrumentSearch> (midiService, *portChoice);
    // Each new connection marks the instrument off-line and asks for its globals; the answer
    // brings it back on-line in handleGlobalDump.
    search->onConnected = [this] { requestGlobals(); };
    loadOptions();
}

void MidiCntrState::loadOptions()
{
    // Only a stored 1 turns the clock or the thru on; any other byte counts as off.
    clockOn = files.settings.get (SettingsBlock::clockByte) == 1;
    thruInToHost = files.settings.get (SettingsBlock::thruInToHostByte) == 1;
    // Host MIDI always goes through to the instrument, whatever was stored.
    thruHostToOut = true;
    // The stored delays are limited to the slider's range and taken with mode 0.
    latency.load (files.settings.loadDelays());
}

void MidiCntrState::readLastProgramFile()
{
    ProgramRecord program;

    if (files.readLastProgram (program))
    {
        // With no preset chosen, the last program goes into slot 0 of programBank.
        if (presetIndex < 0)
            presetIndex = 0;

        programBank->storeSlot (presetIndex, program);
        // With origin program, commitProgram makes it current without sending it, since it sends
        // only undo, compare and audition edits.
        applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::program, program));
    }
}

//==============================================================================
void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    const int size = message.getRawDataSize();

    // Timing clock is dropped before anything else, so it never reaches the router.
    if (size <= 0 || raw[0] == MidiProtocol::timingClock)
        return;

    if (raw[0] == MidiProtocol::sysexStart)
    {
        // A SysEx that arrives whole replaces whatever partial message was buffered.
        sysexBuffer.replaceAll (raw, (size_t) size);
        flushSysexBuffer();
        return;
    }

    // Read once so the pitch-bend event below uses a single channel value even if setMidiChannel
    // runs meanwhile.
    const int channel = midiChannel;

    if (message.isController())
    {
        const int number = message.getControllerNumber();
        handleController (number, message.getControllerValue());

        // NRPN and bank-select controllers are taken by the controller alone; the return keeps
        // them from the router.
        if (MidiProtocol::isNrpnOrBankController (number))
            return;
    }
    else if (message.isProgramChange())
    {
        handleProgramChange (message.getProgramChangeNumber());
    }
    else if (message.isAftertouch())
    {
        // Each key has its own host index: note 60 reports at firstKeyPressure + 60.
        postHostValue (MidiProtocol::HostIndex::firstKeyPressure + message.getNoteNumber(), message.getAfterTouchValue());
    }
    else if (message.isChannelPressure())
    {
        postHostValue (MidiProtocol::HostIndex::channelPressure, message.getChannelPressureValue());
    }
    else if (message.isPitchWheel())
    {
        const int bend = message.getPitchWheelValue();
        postEvent (DeviceEvent::pitchBend (channel, bend));
        postHostValue (MidiProtocol::HostIndex::pitchBend, bend);
    }
    else if (message.isNoteOn())
    {
        // The editor's keyboard shows what is played on the instrument.
        postEvent (DeviceEvent::noteOn (message.getChannel(), message.getNoteNumber(), message.getVelocity()));
    }
    else if (message.isNoteOff())
    {
        postEvent (DeviceEvent::noteOff (message.getChannel(), message.getNoteNumber()));
    }

    // Every message not returned above goes to the router, stamped with the time it arrived.
    router.addFromInstrument (message, juce::Time::getMillisecondCounter());
}

void MidiCntrState::handleController (int number, int value)
{
    if (number == MidiProtocol::bankSelect)
    {
        // Only a bank that exists is taken; it applies with the next program change.
        if (value < numBanks)
            receivedBank = value;

        return;
    }

    if (MidiProtocol::isNrpnOrBankController (number))
    {
        // nrpnIn gathers the controller sequence; a change is applied only once its value has
        // arrived.
        if (const auto change = nrpnIn.feed (number, value); change.isComplete())
            applyReceivedParameter (change.number, change.value);

        return;
    }

    // The mod wheel also moves the editor's wheel; every other controller reaches only the host.
    if (number == MidiProtocol::modWheel)
        postEvent (DeviceEvent::controllerChange (midiChannel, number, value));

    postHostValue (MidiProtocol::HostIndex::firstController + number, value);
}

void MidiCntrState::handleProgramChange (int program)
{
    // Unlike the host path, a pending bank is kept here when the program number is out of range.
    if (program >= numSlots)
        return;

    // The whole slot decides: a bank select that keeps the program number still selects.
    const int bank = receivedBank >= 0 ? receivedBank : currentBank.load();
    receivedBank = -1;
    // With numSlots slots per bank, bank 1 and program 3 give slot numSlots + 3.
    const int slot = bank * numSlots + program;

    // Only a change of slot is applied; notifyHost tells the host and marks the edit as coming
    // from the instrument, and send repeats the bank select and program change on the output.
    if (slot != currentBank * numSlots + currentProgram)
        selectProgram (slot, true, true);
}

void MidiCntrState::applyReceivedParameter (int number, int value)
{
    // The NRPN number is mapped back to a program parameter index through the table.
    const int index = table.parameterOfNrpn (number);

    // Numbers that map to no parameter (index 0 for a number other than 0) are dropped.
    if ((index == 0 && number != 0) || ! juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters))
        return;

    // Origin instrument means commitEdit does not echo the value back as NRPN but forwards it to
    // the host.
    applyEdit ({ ProgramEdit::Origin::instrument, index, value });
}

void MidiCntrState::postHostValue (int hostIndex, int value)
{
    toHost.post (DeviceEvent::hostValue (hostIndex, value));
}

void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    // The partial's own bytes are not kept; a buffered message that never got its end byte is
    // handed on as is, copied and cleared first so the buffer is empty while it is parsed.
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

    // A message counts as complete only when it starts with the SysEx start byte and ends with the
    // end byte; otherwise it waits in the buffer.
    if (size > 0 && bytes[0] == MidiProtocol::sysexStart && bytes[size - 1] == MidiProtocol::sysexEnd)
    {
        const auto message = sysexBuffer;
        sysexBuffer.reset();
        handleSysEx (message);
    }
}

//==============================================================================
void MidiCntrState::handleSysEx (const juce::MemoryBlock& message)
{
    using Kind = SysExMessages::Parsed::Kind;
    // parse receives the bank and slot counts, so it can check the bank and program numbers of a
    // dump against them.
    const auto parsed = SysExMessages::parse (static_cast<const juce::uint8*> (message.getData()),
                                              (int) message.getSize(), numBanks, numSlots);

    switch (parsed.kind)
    {
        case Kind::programDump:    handleProgramDump (parsed); break;
        case Kind::editBufferDump: handleEditBufferDump (parsed); break;
        case Kind::globalDump:     handleGlobalDump (parsed); break;
        case Kind::identityReply:  // the instrument is there; nothing to store
        case Kind::other:          break;
    }
}

void MidiCntrState::handleEditBufferDump (const SysExMessages::Parsed& dump)
{
    // Marking the request answered stops the watch from asking again.
    requests.answered (editBufferKey);
    const auto record = unpackProgram (dump.data);
    applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::instrument, record));
}

void MidiCntrState::handleProgramDump (const SysExMessages::Parsed& dump)
{
    const auto record = unpackProgram (dump.data);
    requests.answered (programKey (dump.bank, dump.program));

    // The answer a check is waiting for tells only whether the write arrived whole.
    if (check.received (dump.bank, dump.program, record))
        return;

    // reception decides what this dump means for a running bank transfer; the dump is stored in
    // its bank in every case.
    const auto step = reception.received (dump.bank, dump.program);
    banks.getUnchecked (dump.bank)->storeSlot (dump.program, record);

    if (step.progress)
        postEvent (DeviceEvent::transferProgress (dump.bank, dump.program));

    // A transfer asks for one program at a time: each answer sends the next request.
    if (step.nextBank >= 0)
        sendRequest (programDumpRequest, step.nextBank, step.nextProgram);

    if (step.finished)
    {
        postEvent (DeviceEvent::bankChanged());
        postEvent (DeviceEvent::transferEnd());
    }

    // A dump that belongs to a transfer ends here; bankChanged is posted here only when no
    // progress event went out, while a finished transfer has already posted its own.
    if (step.store)
    {
        if (! step.progress)
            postEvent (DeviceEvent::bankChanged());

        return;
    }

    // A single dump: the instrument's current program.
    currentBank = dump.bank;
    currentProgram = dump.program;
    postEvent (DeviceEvent::bankChanged());
    applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::instrument, record));
}

void MidiCntrState::handleGlobalDump (const SysExMessages::Parsed& dump)
{
    requests.answered (globalsKey);
    // A longer dump has its extra bytes ignored; a shorter one leaves the remaining globals
    // unchanged.
    const int count = juce::jmin (numGlobalBytes, dump.dataSize);

    for (int i = 0; i < count; ++i)
        globalData[(size_t) i] = dump.data[i];

    // An instrument that was switched off or replaced has forgotten what it had selected.
    nrpnOut.forget();

    // A recall goes out before the instrument counts as on-line, so whoever sees
    // it on-line finds the dump already sent.
    sendPendingRecall();
    globalsArrived = true;
    postEvent (DeviceEvent::online());
}

void MidiCntrState::startBankReception (int operation, int bank)
{
    // Out-of-range banks are clamped, so -1 starts at bank 0.
    bank = juce::jlimit (0, numBanks - 1, bank);
    // The previous transfer is cancelled and its outstanding request forgotten first, so the watch
    // stops retrying it.
    stopWatchingReception();
    reception.start (operation, bank, numBanks);
    sendRequest (programDumpRequest, bank, 0);
}

void MidiCntrState::endBankReception()
{
    stopWatchingReception();
}

void MidiCntrState::stopWatchingReception()
{
    // cancel gives the slot still awaited, or a negative value; slot 2 * numSlots + 5 is forgotten
    // as programKey (2, 5).
    if (const int slot = reception.cancel(); slot >= 0)
        requests.forget (programKey (slot / numSlots, slot % numSlots));
}

bool MidiCntrState::resumeBankReception (bool skipMissing)
{
    const auto resumed = reception.resume (skipMissing);

    if (resumed.finished)
    {
        postEvent (DeviceEvent::bankChanged());
        postEvent (DeviceEvent::transferEnd());
    }
    else if (resumed.resumed)
    {
        sendRequest (programDumpRequest, resumed.bank, resumed.program);
    }

    // True when a request went out to continue the transfer.
    return resumed.resumed;
}

void MidiCntrState::requestUnanswered (int key)
{
    // Runs on the request watch's thread. Only a program that a reception still waits
    // for ends it; an unanswered single program or edit buffer is simply not asked again.
    if (key < programKeyBase || key >= programKeyBase + numBanks * 256)
        return;

    // Key programKeyBase + 517 gives bank 2, program 5.
    const int bank = (key - programKeyBase) / 256, program = (key - programKeyBase) % 256;

    if (reception.giveUp (bank, program))
    {
        postEvent (DeviceEvent::bankChanged());
        postEvent (DeviceEvent::transferMissing (bank, program));
        postEvent (DeviceEvent::transferEnd());
    }
}

//==============================================================================
std::vector<ProgramTransmitter::Dump> MidiCntrState::transmissionDumps (int operation, int bank)
{
    std::vector<ProgramTransmitter::Dump> dumps;

    // Copies each slot of bank source under bank number target.
    const auto addBank = [&] (int source, int target)
    {
        for (int p = 0; p < numSlots; ++p)
            dumps.push_back ({ target, p, banks.getUnchecked (source)->slotRecord (p) });
    };

    switch (operation)
    {
        case transmitBank:
            // The current bank's programs go out under the chosen bank number: with current bank 5
            // and bank 1, bank 5's slots are written as bank 1.
            if (juce::isPositiveAndBelow (bank, numBanks))
                addBank (currentBank, bank);
            break;

        // User banks are 0..3 and factory banks 4 up to numBanks - 1, each written under its own
        // number.
        case transmitUserBanks:    for (int b = 0; b < 4; ++b) addBank (b, b); break;
        case transmitFactoryBanks: for (int b = 4; b < numBanks; ++b) addBank (b, b); break;
        default: break;
    }

    return dumps;
}

ProgramTransmitter::Dump MidiCntrState::writeProgram (int bank, int program, const ProgramRecord& record)
{
    // Clamped rather than refused, so a write always lands in some slot.
    bank = juce::jlimit (0, numBanks - 1, bank);
    program = juce::jlimit (0, numSlots - 1, program);

    // The local bank is updated before the dump goes out, and the slot is selected after it.
    banks.getUnchecked (bank)->storeSlot (program, record);
    postEvent (DeviceEvent::bankChanged());
    ports->sendSysEx (ProgramFiles::programDump (bank, program, record));

    // Selecting the written slot loads it into the instrument's edit buffer: both sides
    // then stand on the same location with the same program.
    selectProgram (bank * numSlots + program, true, true);
    return { bank, program, record };
}

void MidiCntrState::loadFactoryIntoUserBank (int userBank)
{
    if (! juce::isPositiveAndBelow (userBank, 4))
        return;

    // The user bank's own index is passed to loadFactoryBank.
    banks.getUnchecked (userBank)->loadFactoryBank (userBank);
    postEvent (DeviceEvent::bankChanged());
}

void MidiCntrState::initialiseUserBank (int userBank)
{
    if (! juce::isPositiveAndBelow (userBank, 4))
        return;

    // The bank's own current values are not the plug-in's current program: only the slots change.
    auto& target = *banks.getUnchecked (userBank);

    for (int p = 0; p < numSlots; ++p)
        target.storeSlot (p, initProgram());

    postEvent (DeviceEvent::bankChanged());
}

void MidiCntrState::loadUserBank (int userBank, const std::vector<ProgramRecord>& programs)
{
    if (! juce::isPositiveAndBelow (userBank, 4) || programs.empty())
        return;

    auto& target = *banks.getUnchecked (userBank);

    // Programs beyond numSlots are ignored; a shorter list leaves the remaining slots as they
    // were.
    for (size_t p = 0; p < programs.size() && p < (size_t) numSlots; ++p)
        target.storeSlot ((int) p, programs[p]);

    postEvent (DeviceEvent::bankChanged());
}

//==============================================================================
void MidiCntrState::requestGlobals()
{
    // The instrument counts as off-line until the globals answer arrives.
    globalsArrived = false;
    postEvent (DeviceEvent::offline());
    sendRequest (globalRequest, 0, 0);
}

bool MidiCntrState::sendRequest (int kind, int bank, int program)
{
    // Program and edit-buffer requests use a zero third field; the globals probe uses slowProbeMs
    // there.
    const PendingRequests::Pace pace { answerWaitMs, answerRetries, 0 };

    switch (kind)
    {
        case programDumpRequest:
            // A bank or program outside the tables has no key, so the request goes out once,
            // unwatched.
            if (! juce::isPositiveAndBelow (bank, numBanks) || ! juce::isPositiveAndBelow (program, numSlots))
                return ports->sendSysEx (SysExMessages::programRequest (bank, program));

            return requests.ask (programKey (bank, program), SysExMessages::programRequest (bank, program), pace);

        case editBufferRequest:
            return requests.ask (editBufferKey, SysExMessages::editBufferRequestMessage(), pace);

        case globalRequest:
            return requests.ask (globalsKey, SysExMessages::globalRequestMessage(), { answerWaitMs, answerRetries, slowProbeMs });

        default:
            return false;
    }
}

//==============================================================================
void MidiCntrState::applyEdit (const ProgramEdit& edit)
{
    // While an edit entry is installed, every edit goes through it rather than being committed
    // here.
    if (auto* entry = editEntry.load())
        entry->applyEdit (edit);
    else
        commitEdit (edit);
}

int MidiCntrState::commitEdit (const ProgramEdit& edit)
{
    // Controller edits go to the output as host controllers and leave the program alone.
    if (edit.kind == ProgramEdit::Kind::controller)
    {
        sendHostController (edit.index, edit.value);
        return 0;
    }

    if (edit.isWholeProgram())
    {
        commitProgram (edit);
        return 0;
    }

    const int index = edit.index, value = edit.value;
    // The previous value is read before the store and returned to the caller.
    const int before = getValue (index);

    // Indices beyond the program parameters are the program number, sliders and latches.
    if (! juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters))
    {
        commitSpecial (edit);
        return before;
    }

    programBank->setCurrentByte (index, (juce::uint8) value);

    if (edit.origin == ProgramEdit::Origin::instrument)
    {
        // The instrument's value is no longer the one last sent; the host hears of it
        // through its queue.
        nrpnOut.forget();
        toHost.post (DeviceEvent::parameterChange (index, value));
    }
    else if (table.nrpnOf (index) != ParameterTable::noNrpn)
    {
        // Host automation keeps its place behind the host's MIDI, which is delayed alike.
        sendParameterNrpn (index, value, edit.origin == ProgramEdit::Origin::host ? currentDelay() : 0);
    }

    // The editor hears of every program-parameter change, whatever its origin.
    postEvent (DeviceEvent::parameterChange (index, value));
    return before;
}

void MidiCntrState::commitProgram (const ProgramEdit& edit)
{
    using Origin = ProgramEdit::Origin;
    programBank->setCurrent (*edit.program);
    postEvent (DeviceEvent::refresh());

    // Undo, compare and audition change what the instrument plays; a program received from
    // it is already there, and one pasted, loaded or recalled waits to be sent.
    if (edit.origin == Origin::undo || edit.origin == Origin::compare || edit.origin == Origin::audition)
        sendEditBuffer (*edit.program);
}

void MidiCntrState::commitSpecial (const ProgramEdit& edit)
{
    const int index = edit.index, value = edit.value;

    switch (index)
    {
        case ParameterTable::programNumberIndex:
            // The program number is always sent to the instrument; the host is told only when the
            // instrument chose it.
            selectProgram (value, true, edit.origin == ProgramEdit::Origin::instrument);
            break;

        case ParameterTable::slider1Index:
        case ParameterTable::slider2Index:
        case ParameterTable::sliderPressureIndex:
            storeValue (index, value);
            postEvent (DeviceEvent::sliders());
            // Each slider index maps to its own controller.
            sendController (index == ParameterTable::slider1Index ? MidiProtocol::slider1
                            : index == ParameterTable::slider2Index ? MidiProtocol::slider2 : MidiProtocol::sliderPressure, value);
            break;

        case ParameterTable::sliderLatch1Index:
        case ParameterTable::sliderLatch2Index:
            storeValue (index, value);
            postEvent (DeviceEvent::latch (index == ParameterTable::sliderLatch1Index ? 1 : 2));
            break;

        default:
            return;
    }

    // Host-originated special changes post no parameter-change event here.
    if (edit.origin != ProgramEdit::Origin::host)
        postEvent (DeviceEvent::parameterChange (index, value));
}

void MidiCntrState::sendHostController (int hostIndex, int value)
{
    using namespace MidiProtocol::HostIndex;
    const int channel = midiChannel;

    // Host indices are laid out as controllers, then key pressures, then pitch bend, then channel
    // pressure; anything outside that range is ignored.
    if (hostIndex < firstController || hostIndex >= count)
        return;

    if (hostIndex < firstKeyPressure)
    {
        const int number = hostIndex - firstController;
        sendController (number, value);

        if (number == MidiProtocol::modWheel)
            postEvent (DeviceEvent::controllerChange (channel, number, value));
    }
    else if (hostIndex < pitchBend)
    {
        // Poly pressure, pitch bend and channel pressure go straight to ports rather than through
        // the nrpnOut queue.
        ports->sendPolyPressure (channel, hostIndex - firstKeyPressure, value);
    }
    else if (hostIndex == pitchBend)
    {
        ports->sendPitchBend (channel, value);
        postEvent (DeviceEvent::pitchBend (channel, value));
    }
    else
    {
        ports->sendChannelPressure (channel, value);
    }
}

void MidiCntrState::storeValue (int index, int value)
{
    switch (index)
    {
        case ParameterTable::programNumberIndex:
            // A number above maxSlot leaves the location unchanged.
            if (juce::isPositiveAndNotGreaterThan (value, maxSlot))
            {
                currentBank = value / numSlots;
                currentProgram = value % numSlots;
            }
            break;

        case ParameterTable::slider1Index:        slider1 = value; break;
        case ParameterTable::slider2Index:        slider2 = value; break;
        case ParameterTable::sliderPressureIndex: sliderPress = value; break;
        case ParameterTable::sliderLatch1Index:   latch1 = value; break;
        case ParameterTable::sliderLatch2Index:   latch2 = value; break;
        default: break;
    }
}

int MidiCntrState::getValue (int index) const
{
    if (juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters))
        return programBank->currentByte (index);

    switch (index)
    {
        // The program number is the combined slot, bank * numSlots + program.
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
    return latency.currentDelay();
}

void MidiCntrState::selectProgram (int slot, bool send, bool notifyHost)
{
    // An invalid slot keeps the current location, yet the current slot's program is still applied
    // again below.
    if (juce::isPositiveAndNotGreaterThan (slot, maxSlot))
    {
        currentBank = slot / numSlots;
        currentProgram = slot % numSlots;
    }

    const int bank = currentBank, program = currentProgram;
    const auto record = banks.getUnchecked (bank)->slotRecord (program);
    // Both origins make the slot's record current without sending it as an edit buffer; the
    // program change below selects it on the instrument.
    applyEdit (ProgramEdit::wholeProgram (notifyHost ? ProgramEdit::Origin::instrument : ProgramEdit::Origin::program, record));

    // Every value the instrument holds changes with the program.
    nrpnOut.forget();

    if (notifyHost)
    {
        postEvent (DeviceEvent::parameterChange (ParameterTable::programNumberIndex, bank * numSlots + program));
        toHost.post (DeviceEvent::parameterChange (ParameterTable::programNumberIndex, bank * numSlots + program));
    }

    if (send && ports->isOpen (false))
    {
        // Behind any delayed NRPN, so the edits land in the program they were made for.
        const juce::uint8 programChange[] = { (juce::uint8) (MidiProtocol::programChange | channelNibble()), (juce::uint8) program };
        sendController (MidiProtocol::bankSelect, bank);
        // Due now, so it queues behind the bank select sent just before it.
        nrpnOut.sendMessage (programChange, 2, juce::Time::getMillisecondCounterHiRes());
    }
}

void MidiCntrState::loadPreset()
{
    // A negative preset index is treated as slot 0.
    if (presetIndex < 0)
        presetIndex = 0;

    const auto record = programBank->slotRecord (presetIndex);
    applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::program, record));
}

void MidiCntrState::storeProgram (bool toBank, int bank, int program, const ProgramRecord& record)
{
    if (toBank)
    {
        if (! juce::isPositiveAndBelow (bank, numBanks) || ! juce::isPositiveAndBelow (program, numSlots))
            return;

        banks.getUnchecked (bank)->storeSlot (program, record);
        postEvent (DeviceEvent::bankChanged());
    }
    else
    {
        // Not to a bank: the record becomes the current program, and commitProgram posts its own
        // refresh.
        applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::program, record));
        return;
    }

    postEvent (DeviceEvent::refresh());
}

//==============================================================================
bool MidiCntrState::sendParameterNrpn (int index, int value, int delayMs)
{
    if (! ports->isOpen (false))
        return false;

    // Indices outside the program parameters are sent with number 0.
    const int number = juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters) ? table.nrpnOf (index) : 0;
    // A negative delay counts as 0; with 20 ms the message is due 20 ms from now.
    const double due = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, delayMs);
    return nrpnOut.sendParameter (index, number, value, channelNibble(), due);
}

bool MidiCntrState::sendNrpn (int number, int value)
{
    if (! ports->isOpen (false))
        return false;

    return nrpnOut.sendNumber (number, value, channelNibble(), juce::Time::getMillisecondCounterHiRes());
}

bool MidiCntrState::sendNoteOn (int channel, int note, int velocity)
{
    // The unsigned cast also rejects negative notes and channels.
    if ((unsigned) note > 127 || (unsigned) channel > 16)
        return false;

    // Velocity is masked to a byte and then capped at 127.
    const juce::uint8 bytes[] = { (juce::uint8) (MidiProtocol::noteOn | MIDI_PORTS_Control::channelNibble (channel)),
                                  (juce::uint8) note, (juce::uint8) juce::jmin (127, velocity & 0xFF) };
    return ports->isOpen (false) && nrpnOut.sendMessage (bytes, 3, juce::Time::getMillisecondCounterHiRes());
}

bool MidiCntrState::sendNoteOff (int channel, int note)
{
    if ((unsigned) note > 127 || (unsigned) channel > 16)
        return false;

    const juce::uint8 bytes[] = { (juce::uint8) (MidiProtocol::noteOff | MIDI_PORTS_Control::channelNibble (channel)), (juce::uint8) note, 0 };
    return ports->isOpen (false) && nrpnOut.sendMessage (bytes, 3, juce::Time::getMillisecondCounterHiRes());
}

bool MidiCntrState::sendController (int controller, int value)
{
    // In order with the NRPN sequences; one that moves the instrument's data-entry
    // target makes the next parameter send select its own again.
    return ports->isOpen (false)
        && nrpnOut.sendController (controller, value, channelNibble(), juce::Time::getMillisecondCounterHiRes());
}

//==============================================================================
int MidiCntrState::getGlobal (int k) const noexcept
{
    // Indices outside the global bytes read as 0.
    return juce::isPositiveAndBelow (k, numGlobalBytes) ? globalData[(size_t) k].load() : 0;
}

void MidiCntrState::setGlobal (int k, int value)
{
    if (! juce::isPositiveAndBelow (k, GlobalSettings::numGlobals))
        return;

    // Values are clamped to the global's range; an unchanged value sends nothing.
    value = juce::jlimit (GlobalSettings::globalMin (k), GlobalSettings::globalMax (k), value);

    if (value == getGlobal (k))
        return;

    // Stored before sending, so getGlobal shows the new value at once.
    globalData[(size_t) k] = (juce::uint8) value;
    sendNrpn (GlobalSettings::globalNrpn (k), value);
}

//==============================================================================
void MidiCntrState::setMidiChannel (int channel)
{
    // Clamped, so 0 becomes 1 and 20 becomes 16.
    midiChannel = juce::jlimit (1, 16, channel);

    // The selection was made on the old channel.
    nrpnOut.forget();
    files.settings.set (SettingsBlock::channelByte, (juce::uint8) midiChannel.load());
}

void MidiCntrState::setClockOn (bool on)
{
    clockOn = on;
    files.settings.set (SettingsBlock::clockByte, on ? 1 : 0);
}

void MidiCntrState::setTotalRecallOn (bool on)
{
    recall.setOn (on);
    // The stored byte is inverted: 0 means on.
    files.settings.set (SettingsBlock::totalRecallOffByte, on ? 0 : 1);
}

void MidiCntrState::recallCurrentProgram()
{
    // Does nothing unless recall accepts the request.
    if (! recall.request())
        return;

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
    if (! recall.take())
        return;

    // The current program goes out as one edit buffer.
    sendEditBuffer (programBank->currentData());
}

bool MidiCntrState::sendEditBuffer (const ProgramRecord& record)
{
    return ports->sendSysEx (ProgramFiles::programFileBytes (record));
}

void MidiCntrState::setDelays (int mode, const juce::Array<int>& delays)
{
    // The stored table is the limited one that latency returns.
    files.settings.storeDelays (mode, latency.set (mode, delays));
}

//==============================================================================
void MidiCntrState::absorbHostEvent (const juce::MidiMessage& message)
{
    const int channel = message.getChannel();

    if (message.isController())
    {
        const int number = message.getControllerNumber();
        const int value = message.getControllerValue();

        // Bank selects from the host wait in hostBank, kept apart from the instrument's
        // receivedBank.
        if (number == MidiProtocol::bankSelect)
        {
            // As on the instrument, the bank waits for its program change; bank selects
            // beyond the eighth bank address nothing that exists.
            if (value < numBanks)
                hostBank = value;
        }
        else if (number != MidiProtocol::bankSelectMsb)
        {
            postEvent (DeviceEvent::controllerChange (channel, number, value));
        }
    }
    else if (message.isProgramChange())
    {
        const int program = message.getProgramChangeNumber();
        // The pending bank is cleared even when the program number turns out to be out of range.
        const int bank = std::exchange (hostBank, -1);

        if (program >= numSlots)
            return;

        const int slot = (bank >= 0 ? bank : currentBank.load()) * numSlots + program;

        if (slot != currentBank * numSlots + currentProgram)
            selectProgram (slot, true, false);
    }
    else if (message.isNoteOn())
    {
        postEvent (DeviceEvent::noteOn (channel, message.getNoteNumber(), message.getVelocity()));
    }
    else if (message.isNoteOff())
    {
        postEvent (DeviceEvent::noteOff (channel, message.getNoteNumber()));
    }
    else if (message.isPitchWheel())
    {
        postEvent (DeviceEvent::pitchBend (channel, message.getPitchWheelValue()));
    }
}

void MidiCntrState::routeBlock (juce::MidiBuffer& hostMidi, int numSamples, int rate)
{
    // Every event gets the same delay and keeps its place behind what went before
    // (the previous block's events, delayed NRPN).
    const double start = juce::Time::getMillisecondCounterHiRes() + currentDelay();
    // At 48000 Hz a sample lasts about 0.0208 ms, so an event at sample 480 is due 10 ms after
    // start; a rate of 0 puts every event at start.
    const double msPerSample = rate > 0 ? 1000.0 / rate : 0.0;
    const bool thru = thruHostToOut && ports->isOpen (false);

    for (const auto meta : hostMidi)
    {
        // Only messages that passesThru accepts go to the instrument.
        if (thru && HostMidiRouter::passesThru (meta.data, meta.numBytes))
            nrpnOut.sendMessage (meta.data, meta.numBytes, start + juce::jmax (0, meta.samplePosition) * msPerSample);

        // Only short messages mean anything to the controller; a SysEx is not copied here.
        if (meta.numBytes <= 3)
            absorbHostEvent (meta.getMessage());
    }

    // The host's own MIDI is not passed on; the block is refilled with what the router collected
    // from the instrument.
    hostMidi.clear();
    router.takeIntoBlock (hostMidi, numSamples);
}
