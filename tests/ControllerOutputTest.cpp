// What the device controller hands to its output port: the exact bytes of every
// kind of message, the NRPN running status, SysEx whole at the port and as the
// system's ALSA output passes it on.

#include "DeviceRig.h"
#include "model/ProgramFiles.h"

#include <alsa/asoundlib.h>

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;
using Messages = std::vector<Bytes>;

namespace
{
    struct ControllerOutput : public ::testing::Test
    {
        ControllerOutput()
        {
            // Routes the recording service's flush to the controller's ports, so queued output
            // reaches the recorder whenever the rig flushes; take() then discards whatever the
            // controller sent while it was being built, so each test starts with an empty record.
            rig.service.flush = [this] { controller.getPorts().flush(); };
            rig.service.take();
        }

        // Members are destroyed in reverse order, so the controller goes before the rig; clearing
        // the hook keeps the service from calling flush through a captured pointer to a controller
        // that no longer exists.
        ~ControllerOutput() override { rig.service.flush = nullptr; }

        RecordingRig rig;
        // Declared after rig so the rig's service and data folder exist before the controller is
        // built on them.
        MidiCntrState controller { rig.service, rig.folder.path() };
    };

    // Layer-A "Pitch 2" sends NRPN 18; "Dly 1 Time" NRPN 187.
    constexpr int pitch2 = 1, delay1Time = 96;
}

TEST_F (ControllerOutput, ParameterNrpnSendsOnlyWhatChanged)
{
    ASSERT_TRUE (controller.getPorts().isOpen (false));

    // Each step sends one edit and lists exactly what should follow it, so the table traces the
    // running status from step to step.
    struct Step { int index, value; Messages expected; };
    // Delay 1 Time is NRPN 187 = 1*128+59, selected as 0x01/0x3B; 200 = 1*128+72 sends 0x01/0x48.
    // 201 keeps the selection and MSB, so only LSB 0x49 goes. 100 changes the MSB to 0, so both
    // data bytes go. Repeating 100 sends nothing. Pitch 2 (NRPN 18 = 0x12) needs a new select, and
    // switching back selects 187 again.
    const Step steps[] = {
        { delay1Time, 200, { { 0xB0, 0x63, 0x01 }, { 0xB0, 0x62, 0x3B }, { 0xB0, 0x06, 0x01 }, { 0xB0, 0x26, 0x48 } } },
        { delay1Time, 201, { { 0xB0, 0x26, 0x49 } } },
        { delay1Time, 100, { { 0xB0, 0x06, 0x00 }, { 0xB0, 0x26, 0x64 } } },
        { delay1Time, 100, {} },
        { pitch2,      60, { { 0xB0, 0x63, 0x00 }, { 0xB0, 0x62, 0x12 }, { 0xB0, 0x06, 0x00 }, { 0xB0, 0x26, 0x3C } } },
        { delay1Time, 100, { { 0xB0, 0x63, 0x01 }, { 0xB0, 0x62, 0x3B }, { 0xB0, 0x06, 0x00 }, { 0xB0, 0x26, 0x64 } } },
    };

    for (const auto& step : steps)
    {
        // The last argument is a delay in milliseconds; 0 sends at once.
        controller.sendParameterNrpn (step.index, step.value, 0);
        EXPECT_EQ (rig.service.takeMessages(), step.expected) << "index " << step.index << " value " << step.value;
    }
}

TEST_F (ControllerOutput, FullNrpnMakesTheNextParameterSendSelectAgain)
{
    controller.sendParameterNrpn (pitch2, 60, 0);
    // Discards the priming edit, so Pitch 2 is the selected parameter when the full NRPN is sent.
    rig.service.take();

    // 1027 = 8*128+3 gives select 0x08/0x03; value 1 gives data 0x00/0x01.
    controller.sendNrpn (1027, 1);
    EXPECT_EQ (rig.service.takeMessages(), (Messages { { 0xB0, 0x63, 0x08 }, { 0xB0, 0x62, 0x03 }, { 0xB0, 0x06, 0x00 }, { 0xB0, 0x26, 0x01 } }));

    // The instrument now has 1027 selected: a data byte alone would land there.
    controller.sendParameterNrpn (pitch2, 61, 0);
    // The select and both data bytes come again, although Pitch 2 was selected before and the MSB
    // value is the same.
    EXPECT_EQ (rig.service.takeMessages(), (Messages { { 0xB0, 0x63, 0x00 }, { 0xB0, 0x62, 0x12 }, { 0xB0, 0x06, 0x00 }, { 0xB0, 0x26, 0x3D } }));
}

TEST_F (ControllerOutput, ParameterWithoutNrpnSelectsAllOnes)
{
    // Layer-B index 536 has no NRPN of its own.
    controller.sendParameterNrpn (536, 5, 0);
    const auto sent = rig.service.takeMessages();
    // Only the select pair is checked; the data bytes follow as for any other edit.
    ASSERT_EQ (sent.size(), 4u);
    EXPECT_EQ (sent[0], (Bytes { 0xB0, 0x63, 0x7F }));
    EXPECT_EQ (sent[1], (Bytes { 0xB0, 0x62, 0x7F }));
}

TEST_F (ControllerOutput, DelayedNrpnIsScheduledWholeAfterTheDelay)
{
    // Read before sending, so it is a lower bound for when the delayed block may start.
    const double before = juce::Time::getMillisecondCounterHiRes();
    controller.sendParameterNrpn (pitch2, 70, 20);
    const auto calls = rig.service.take();

    ASSERT_EQ (calls.size(), 4u);
    for (const auto& call : calls)
    {
        EXPECT_EQ (call.kind, RecordingService::Call::block);
        // All four messages share one start time, so the select and data can't be split by other
        // output.
        EXPECT_EQ (call.startMs, calls[0].startMs);   // the four go out together, in order
        EXPECT_GE (call.startMs, before + 20.0);
    }
}

TEST_F (ControllerOutput, ChannelMessagesHaveExactBytes)
{
    auto& ports = controller.getPorts();

    // A std::function per case lets calls of different shapes share one table.
    struct Case { std::function<void()> send; Messages expected; const char* what; };
    // Channels are 1-based: channel 1 gives status 0xE0 and channel 3 note off gives 0x82. Bend
    // 8192 = 0x40*128 + 0, sent LSB first. Controller treats channel 0 as 1 and drops 17, while
    // program change clamps 17 to 16 (0xCF). Pressure 300 & 0x7F = 44 = 0x2C.
    const Case cases[] = {
        { [&] { ports.sendPitchBend (1, 8192); },       { { 0xE0, 0x00, 0x40 } }, "bend centre" },
        { [&] { ports.sendPitchBend (16, 16383); },     { { 0xEF, 0x7F, 0x7F } }, "bend top, channel 16" },
        { [&] { ports.sendController (0, 7, 100); },    { { 0xB0, 0x07, 0x64 } }, "channel 0 goes out on 1" },
        { [&] { ports.sendController (17, 7, 100); },   {},                       "channel 17 sends nothing" },
        { [&] { ports.sendProgramChange (17, 5); },     { { 0xCF, 0x05 } },       "program change limits the channel" },
        { [&] { ports.sendProgramChange (1, 128); },    {},                       "program 128 sends nothing" },
        { [&] { ports.sendChannelPressure (2, 300); },  { { 0xD1, 0x2C } },       "pressure masked to 7 bits" },
        { [&] { ports.sendPolyPressure (1, 60, 90); },  { { 0xA0, 0x3C, 0x5A } }, "key pressure" },
        { [&] { controller.sendNoteOn (1, 60, 200); },  { { 0x90, 0x3C, 0x7F } }, "velocity limited to 127" },
        { [&] { controller.sendNoteOn (1, 128, 100); }, {},                       "note 128 sends nothing" },
        { [&] { controller.sendNoteOff (3, 61); },      { { 0x82, 0x3D, 0x00 } }, "note off" },
    };

    for (const auto& c : cases)
    {
        c.send();
        EXPECT_EQ (rig.service.takeMessages(), c.expected) << c.what;
    }
}

TEST_F (ControllerOutput, ProgramSelectionSendsBankThenProgram)
{
    // Read before selecting, so it can be compared with what the controller loads.
    const auto expectedRecord = controller.getBank (2).slotRecord (5);
    // Both program numbers fit bank = n / 99 and program = n % 99: 203 = 2*99+5 and 791 = 7*99+98
    // (0x62).
    controller.selectProgram (203, true, false);

    // Bank select goes first as controller 32 (0x20), then the program change, so the instrument
    // switches bank before it switches program.
    EXPECT_EQ (rig.service.takeMessages(), (Messages { { 0xB0, 0x20, 0x02 }, { 0xC0, 0x05 } }));
    EXPECT_EQ (controller.getCurrentBank(), 2);
    EXPECT_EQ (controller.getCurrentProgram(), 5);
    EXPECT_EQ (controller.currentProgramData(), expectedRecord);

    controller.selectProgram (791, true, false);
    EXPECT_EQ (rig.service.takeMessages(), (Messages { { 0xB0, 0x20, 0x07 }, { 0xC0, 0x62 } }));

    // A slot beyond the last bank reloads the current location.
    controller.selectProgram (900, true, false);
    // The program number stays at the last valid selection.
    EXPECT_EQ (controller.getValue (ParameterTable::programNumberIndex), 791);
}

namespace
{
    Bytes sysexOfSize (int size)
    {
        // Filler byte 0x11 between the 0xF0 start and the 0xF7 end; the tests use sizes of 5 or
        // more.
        Bytes bytes ((size_t) size, 0x11);
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        return bytes;
    }

    bool sendSysEx (MidiCntrState& controller, const Bytes& bytes)
    {
        // Returns what the port's sendSysEx reports for this message.
        return controller.getPorts().sendSysEx (juce::MemoryBlock (bytes.data(), bytes.size()));
    }

    /** What JUCE 7.0.5's ALSA output does with one message it writes: libasound's
        encoder, at least 4096 bytes large, is fed the whole message and reset
        afterwards. Returns the SysEx events it made, each as its bytes. */
    class AlsaOutputReplay
    {
    public:
        AlsaOutputReplay()  { snd_midi_event_new ((size_t) maxEventSize, &encoder); }
        ~AlsaOutputReplay() { snd_midi_event_free (encoder); }

        Messages write (const Bytes& message)
        {
            // Growing the encoder to fit the message keeps any SysEx from being split over more
            // than one event because the buffer is too small.
            if ((int) message.size() > maxEventSize)
            {
                maxEventSize = (int) message.size();
                snd_midi_event_free (encoder);
                snd_midi_event_new ((size_t) maxEventSize, &encoder);
            }

            // One event is cleared once and reused by every encode call for this message.
            snd_seq_event_t event;
            snd_seq_ev_clear (&event);
            Messages sysexEvents;
            auto* data = message.data();
            long remaining = (long) message.size();

            while (remaining > 0)
            {
                // The encoder returns how many bytes it consumed; a result of zero or less ends
                // the loop and leaves the rest unencoded.
                const auto used = snd_midi_event_encode (encoder, data, remaining, &event);

                if (used <= 0)
                    break;

                remaining -= used;
                data += used;

                // Only SysEx events are collected, so channel messages fed through the replay add
                // nothing.
                if (event.type == SND_SEQ_EVENT_SYSEX)
                {
                    // The event only points at its data, so the bytes are copied into the result
                    // before the next encode or the reset.
                    const auto* ext = static_cast<const juce::uint8*> (event.data.ext.ptr);
                    sysexEvents.push_back (Bytes (ext, ext + event.data.ext.len));
                }
            }

            // The reset clears any half-encoded state, so the next write begins fresh.
            snd_midi_event_reset_encode (encoder);
            return sysexEvents;
        }

    private:
        snd_midi_event_t* encoder = nullptr;
        int maxEventSize = 4096;
    };
}

TEST_F (ControllerOutput, EverySysExReachesThePortWholeAndInOrderNothingIsDropped)
{
    using Call = RecordingService::Call;

    // A delayed edit and a note are under way when the long messages are sent:
    // they still go out, and every SysEx reaches the port as one complete message.
    controller.sendParameterNrpn (pitch2, 70, 500);
    // Both the pending 500 ms edit and this note go out before the SysEx messages. The expected
    // order follows the order of the recorded calls, not their start times.
    controller.sendNoteOn (1, 60, 100);

    Messages expected = { { 0xB0, 0x63, 0x00 }, { 0xB0, 0x62, 0x12 }, { 0xB0, 0x06, 0x00 }, { 0xB0, 0x26, 0x46 },
                          { 0x90, 0x3C, 0x64 } };

    // Lengths on each side of 256 and of 1176, up to 4000, all within the replay's starting
    // buffer.
    for (const int size : { 5, 256, 257, 600, 1176, 1178, 4000 })
    {
        ASSERT_TRUE (sendSysEx (controller, sysexOfSize (size))) << size;
        expected.push_back (sysexOfSize (size));
    }

    controller.sendNoteOff (1, 60);
    expected.push_back ({ 0x80, 0x3C, 0x00 });

    Messages handed;

    for (const auto& call : rig.service.take())
    {
        EXPECT_EQ (call.kind, Call::block) << "the port is only ever handed timed blocks";

        for (const auto& message : call.messages)
        {
            // Any message that starts a SysEx must still end with 0xF7 when it reaches the port.
            if (message.front() == 0xF0)
                EXPECT_EQ (message.back(), 0xF7) << "a SysEx of " << message.size() << " bytes was cut";

            handed.push_back (message);
        }
    }

    // Compares the whole sequence, so a dropped, duplicated or reordered message fails here.
    EXPECT_EQ (handed, expected);
}

TEST_F (ControllerOutput, AnAlsaOutputMakesOneSysExEventOfEachDump)
{
    // The project's sound (an edit-buffer dump of 1176 bytes), a program dump and a request,
    // replayed through what the system's output does with each message it is handed.
    const auto editBuffer = ProgramFiles::programFileBytes (controller.currentProgramData());
    const auto* editBufferBytes = static_cast<const juce::uint8*> (editBuffer.getData());
    ASSERT_EQ (editBuffer.getSize(), 1176u);

    // The last dump has the same bytes as the global request checked below.
    const Messages dumps = { Bytes (editBufferBytes, editBufferBytes + editBuffer.getSize()),
                             sysexOfSize (1178), { 0xF0, 0x01, 0x2B, 0x0E, 0xF7 } };

    for (const auto& dump : dumps)
        ASSERT_TRUE (sendSysEx (controller, dump));

    // One replay handles every message, as one output would, so encoder state left by a write
    // would show up in the next.
    AlsaOutputReplay alsa;
    Messages events;

    for (const auto& message : rig.service.takeMessages())
        for (auto& event : alsa.write (message))
            events.push_back (std::move (event));

    // Each dump must become exactly one SysEx event with its bytes unchanged.
    EXPECT_EQ (events, dumps);
}

TEST_F (ControllerOutput, RequestsHaveTheInstrumentsBytes)
{
    controller.sendRequest (MidiCntrState::editBufferRequest, 0, 0);
    controller.sendRequest (MidiCntrState::programDumpRequest, 2, 16);
    controller.sendRequest (MidiCntrState::globalRequest, 0, 0);
    // noRequest sends nothing, so only three messages are expected.
    controller.sendRequest (MidiCntrState::noRequest, 0, 0);

    EXPECT_EQ (rig.service.takeMessages(), (Messages { { 0xF0, 0x01, 0x2B, 0x06, 0xF7 },
                                                       { 0xF0, 0x01, 0x2B, 0x05, 0x02, 0x10, 0xF7 },
                                                       { 0xF0, 0x01, 0x2B, 0x0E, 0xF7 } }));
}

TEST_F (ControllerOutput, GlobalsAreClampedStoredAndSentOnce)
{
    // 40 is clamped to 16. Global 2 goes out as NRPN 8*128+2 (0x08/0x02) with value 16 = 0x10.
    controller.setGlobal (2, 40);
    EXPECT_EQ (controller.getGlobal (2), 16);
    EXPECT_EQ (rig.service.takeMessages(), (Messages { { 0xB0, 0x63, 0x08 }, { 0xB0, 0x62, 0x02 }, { 0xB0, 0x06, 0x00 }, { 0xB0, 0x26, 0x10 } }));

    controller.setGlobal (2, 16);
    EXPECT_TRUE (rig.service.takeMessages().empty());

    // -3 is clamped to 0, which equals the stored value, so nothing is sent.
    controller.setGlobal (0, -3);
    EXPECT_EQ (controller.getGlobal (0), 0);
    EXPECT_TRUE (rig.service.takeMessages().empty()); // 0 was already stored
}

TEST_F (ControllerOutput, ChannelOfEverythingSentFollowsTheSetting)
{
    // Channel 5 gives status 0xB4, so the setting is 1-based.
    controller.setMidiChannel (5);
    controller.sendController (7, 1);
    controller.sendParameterNrpn (pitch2, 1, 0);

    for (const auto& m : rig.service.takeMessages())
        EXPECT_EQ (m[0], 0xB4);

    EXPECT_EQ (controller.getSettings().get (SettingsBlock::channelByte), 5);
}

//==============================================================================
TEST (ControllerWithoutOutput, SendsNothingAndKeepsItsRunningStatus)
{
    ScopedDataFolder folder;
    // Without the fixture there is no port file in the fresh folder, so the controller starts with
    // no output open.
    RecordingService service;

    {
        MidiCntrState controller { service, folder.path() };   // no port file: nothing is open
        service.flush = [&] { controller.getPorts().flush(); };
        ASSERT_FALSE (controller.getPorts().isOpen (false));

        controller.sendParameterNrpn (pitch2, 60, 0);
        controller.sendController (7, 1);
        controller.requestGlobals();
        // Not even a delayed or flushed call is recorded while the output is closed.
        EXPECT_TRUE (service.take().empty());

        // Opening the output later: the first edit still selects its parameter.
        controller.selectOutputPort (1);
        service.take();
        controller.sendParameterNrpn (pitch2, 60, 0);
        // Four messages, so the edit sent while the output was closed did not leave Pitch 2 marked
        // as selected.
        EXPECT_EQ (service.takeMessages().size(), 4u);
        // Cleared before the inner scope ends and destroys the controller the hook captures.
        service.flush = nullptr;
    }
}
