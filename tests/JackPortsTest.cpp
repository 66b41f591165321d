// Which JACK devices the plug-in's ports reach: a device no longer chosen hears
// nothing more and is heard no more, and every connection has a port of its own,
// so that the instrument search and the first start tell the devices apart.

#include "DeviceRig.h"
#include "EditorTestSupport.h"
#include "JackRig.h"
#include "MidiRecorder.h"
#include "device/midi/JackMidiInputPort.h"
#include "device/midi/JackMidiOutputPort.h"

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;

namespace
{
    /** A JACK MIDI device of the test's own, a client with one input and one output:
        it records whatever reaches its input and sends to whoever listens. */
    struct JackDevice
    {
        explicit JackDevice (const juce::String& name)
            : client (JackMidiClient::open (JackLibrary::getShared(), { name, {}, false }))
        {
            if (client == nullptr)
                return;

            input = std::make_unique<JackMidiInputPort> (client, recorder);
            input->start();
            output = std::make_unique<JackMidiOutputPort> (client, nullptr);
            output->startBackgroundThread();
        }

        /** Its ports as the plug-in lists them: the one it sends from, the one it receives at. */
        juce::String sends() const    { return client->getPortName (false); }
        juce::String receives() const { return client->getPortName (true); }

        void send (const Bytes& bytes) { output->sendMessageNow (juce::MidiMessage (bytes.data(), (int) bytes.size())); }

        std::shared_ptr<JackMidiClient> client;
        MidiRecorder recorder;
        std::unique_ptr<JackMidiInputPort> input;
        std::unique_ptr<JackMidiOutputPort> output;
    };

    const Bytes identityRequest { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };

    /** Waits for the search that a controller runs to end (it steps on the message thread). */
    bool searchEnds (MidiCntrState& controller)
    {
        return EditorTest::pumpUntil ([&] { return controller.getSearch().getFinder() != nullptr && ! controller.getSearch().getFinder()->isSearching(); },
                                      InstrumentFinder::timeLimitMs + 5000);
    }
}

class JackPorts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! service.isServerRunning())
            GTEST_SKIP() << JackRig::noServer;
    }

    ScopedDataFolder folder;
    JackRig::SystemStandIn system;
    JackMidiService service { &system };
};

TEST_F (JackPorts, ADeviceNoLongerChosenHearsNothingMoreAndIsHeardNoMore)
{
    JackDevice decoy ("Tonvex decoy"), marker ("Tonvex marker");
    ASSERT_NE (decoy.client, nullptr);
    ASSERT_NE (marker.client, nullptr);

    juce::TemporaryFile simulatorLog (".txt");
    JackRig::SimulatorProcess simulator (service, { "--log", simulatorLog.getFile().getFullPathName() });
    ASSERT_TRUE (simulator.isRunning());

    // The marker device writes to the decoy too: once its message is there, whatever
    // the plug-in sent before it would be there as well.
    auto markerLink = marker.client->connect (false, decoy.receives());
    ASSERT_NE (markerLink, nullptr);
    JackMidiOutputPort markerOutput (marker.client, markerLink);
    markerOutput.startBackgroundThread();

    folder.write (PortFile::fileName, portFileBytes (decoy.sends(), decoy.receives()));
    MidiCntrState controller { service, folder.path() };
    EventLog events (controller);
    ASSERT_TRUE (controller.getPorts().isOpen (true));
    ASSERT_TRUE (controller.getPorts().isOpen (false));

    const auto simulatorGot = [&] (const Bytes& bytes)
    {
        return JackRig::waitFor ([&] { return simulatorLog.getFile().loadFileAsString().contains (
                                           juce::String::toHexString (bytes.data(), (int) bytes.size()).toUpperCase()); },
                                 10000);
    };

    for (const bool none : { false, true })
    {
        SCOPED_TRACE (none ? "NONE chosen" : "the simulator chosen");
        controller.selectInputPort (controller.findPortByName (true, decoy.sends()));
        controller.selectOutputPort (controller.findPortByName (false, decoy.receives()));

        const Bytes before { 0x90, 0x3C, (juce::uint8) (none ? 1 : 2) };
        controller.sendNoteOn (1, 0x3C, before[2]);
        ASSERT_TRUE (decoy.recorder.waitForMessage (before, 10000)) << "the decoy was chosen";
        decoy.recorder.clear();

        controller.selectInputPort (none ? 0 : controller.findPortByName (true, JackRig::simulatorSends()));
        controller.selectOutputPort (none ? 0 : controller.findPortByName (false, JackRig::simulatorReceives()));

        // The output: a note sent now reaches the new device only. A second note goes out
        // through the simulator (chosen again after "NONE") behind it; once the simulator
        // has it, the first went wherever it went, and the marker device's message follows.
        const Bytes after { 0x90, 0x3D, (juce::uint8) (none ? 1 : 2) }, behind { 0x90, 0x3E, after[2] };
        controller.sendNoteOn (1, after[1], after[2]);
        controller.getPorts().flush();

        if (none)
            controller.selectOutputPort (controller.findPortByName (false, JackRig::simulatorReceives()));

        controller.sendNoteOn (1, behind[1], behind[2]);
        ASSERT_TRUE (simulatorGot (behind));

        const Bytes markerBytes { 0xB0, 0x77, after[2] };
        markerOutput.sendMessageNow (juce::MidiMessage (markerBytes.data(), (int) markerBytes.size()));
        ASSERT_TRUE (decoy.recorder.waitForMessage (markerBytes, 10000));
        const auto heard = decoy.recorder.messages();
        EXPECT_EQ (std::count (heard.begin(), heard.end(), after), 0) << "the decoy still hears the plug-in";
        EXPECT_EQ (std::count (heard.begin(), heard.end(), behind), 0) << "the decoy still hears the plug-in";

        // The input: a bend the decoy plays now never reaches the plug-in; the new
        // device's answer to the probe, sent later, does.
        events.update();
        events.codes.clear();
        decoy.send ({ 0xE0, 0x05, 0x21 });

        if (! none)
        {
            controller.requestGlobals();
            ASSERT_TRUE (events.waitFor (DeviceEvent::online(), 10000));
        }

        EXPECT_FALSE (contains (events.update(), DeviceEvent::pitchBend (1, (0x21 << 7) | 0x05)));
    }
}

TEST_F (JackPorts, TheFirstStartConnectsToTheInstrumentNotToASilentDeviceRegisteredBeforeIt)
{
    JackDevice keyboard ("Tonvex silent keyboard");
    ASSERT_NE (keyboard.client, nullptr);
    JackRig::SimulatorProcess simulator (service, {});
    ASSERT_TRUE (simulator.isRunning());

    // A host that only looks at the plug-in leaves a port file behind, naming no port.
    {
        MidiCntrState scan { service, folder.path() };
        EXPECT_TRUE (scan.isFirstStart());
    }

    MidiCntrState controller { service, folder.path() };
    ASSERT_TRUE (controller.isFirstStart());
    ASSERT_TRUE (searchEnds (controller));
    EditorTest::pump();

    EXPECT_EQ (controller.getPortSettings()[0], JackRig::simulatorSends());
    EXPECT_EQ (controller.getPortSettings()[1], JackRig::simulatorReceives());
    EXPECT_TRUE (controller.getPorts().isOpen (true));
    EXPECT_TRUE (controller.getPorts().isOpen (false));
    EXPECT_EQ (keyboard.recorder.messages(), std::vector<Bytes> { identityRequest }) << "the keyboard hears the request only";

    EventLog events (controller);
    controller.requestGlobals();
    EXPECT_TRUE (events.waitFor (DeviceEvent::online(), 10000));
}

TEST_F (JackPorts, FindInstrumentWhileConnectedFindsTheInstrumentOnce)
{
    JackDevice keyboard ("Tonvex silent keyboard");
    ASSERT_NE (keyboard.client, nullptr);
    JackRig::SimulatorProcess simulator (service, {});
    ASSERT_TRUE (simulator.isRunning());

    folder.write (PortFile::fileName, portFileBytes (JackRig::simulatorSends(), JackRig::simulatorReceives()));
    MidiCntrState controller { service, folder.path() };
    ASSERT_TRUE (controller.getPorts().isOpen (false));

    // While our output stays connected to the instrument, what each output's turn sends
    // must reach that output's device only, and each input must hear its own device only.
    std::optional<std::vector<InstrumentFinder::Match>> found;
    controller.getSearch().find ([&] (std::vector<InstrumentFinder::Match> matches) { found = std::move (matches); });
    ASSERT_TRUE (EditorTest::pumpUntil ([&] { return found.has_value(); }, InstrumentFinder::timeLimitMs + 5000));

    ASSERT_EQ (found->size(), 1u);
    EXPECT_EQ (found->front().input.name, JackRig::simulatorSends());
    EXPECT_EQ (found->front().output.name, JackRig::simulatorReceives());
    EXPECT_EQ (keyboard.recorder.messages(), std::vector<Bytes> { identityRequest });
}
