// Looking for the instrument among every MIDI port: which answers count, what
// the other devices hear, and the first start that connects by itself.

#include "DeviceRig.h"
#include "EditorTestSupport.h"

#include "device/InstrumentFinder.h"
#include "device/midi/VirtualIdentityDevice.h"

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;

namespace
{
    // The identity request every port is sent; the tests compare what each device received against
    // it byte for byte.
    const Bytes identityRequestBytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };

    /** Runs a search on the service and waits for its result on the message thread. */
    std::optional<std::vector<InstrumentFinder::Match>> search (MidiDeviceService& service)
    {
        // The finder lives only inside this call and its callback writes to a local; pumpUntil
        // runs the message loop until a result arrives or the time limit plus 2 seconds has
        // passed, so nullopt means the callback never ran.
        InstrumentFinder finder (service);
        std::optional<std::vector<InstrumentFinder::Match>> result;
        finder.start ([&] (std::vector<InstrumentFinder::Match> matches) { result = std::move (matches); });

        EditorTest::pumpUntil ([&] { return result.has_value(); }, InstrumentFinder::timeLimitMs + 2000);
        EXPECT_FALSE (finder.isSearching());
        return result;
    }
}

//==============================================================================
TEST (InstrumentFinder, OnlyTheModulesIdentityReplyCounts)
{
    struct Case { const char* what; Bytes bytes; bool module; };
    // Only the first two rows match: a reply with the expected maker and model bytes counts
    // whatever its device id byte. A different model or maker byte, a non-zero family high byte, a
    // shorter message, a missing end byte or the request itself is rejected.
    const Case cases[] = {
        { "module",            { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x2B, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0xF7 }, true },
        { "any device id",     { 0xF0, 0x7E, 0x05, 0x06, 0x02, 0x01, 0x2B, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0xF7 }, true },
        { "keyboard model",    { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x2A, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0xF7 }, false },
        { "other maker",       { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x2B, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0xF7 }, false },
        { "family high byte",  { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x2B, 0x01, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0xF7 }, false },
        { "cut short",         { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x2B, 0x00, 0xF7 }, false },
        { "no end byte",       { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x2B, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0x00 }, false },
        { "the request",       identityRequestBytes, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (InstrumentFinder::isModuleIdentityReply (c.bytes.data(), (int) c.bytes.size()), c.module) << c.what;

    // A null pointer with a plausible length must be rejected, not read.
    EXPECT_FALSE (InstrumentFinder::isModuleIdentityReply (nullptr, 15));

    const auto request = InstrumentFinder::identityRequest();
    EXPECT_EQ (bytesOf (request), identityRequestBytes);
}

TEST (InstrumentFinder, PicksTheInstrumentAmongOtherDevicesWhichHearOnlyTheRequest)
{
    VirtualMidiService service;
    // Three other devices surround the simulator: one that never answers and two whose replies
    // differ from the module's in the model or the maker byte, as in the cases above.
    VirtualIdentityDevice silent (service, "Quiet Box", {});
    VirtualIdentityDevice keyboard (service, "Other Keyboard", VirtualIdentityDevice::identityReply (0x01, 0x2A, 0x00));
    InstrumentSimulator simulator (service);
    VirtualIdentityDevice drums (service, "Drum Machine", VirtualIdentityDevice::identityReply (0x42, 0x2B, 0x00));

    const auto result = search (service);
    ASSERT_TRUE (result.has_value());
    // Exactly one match is found, the simulator, with its input and output identifiers paired in
    // it.
    ASSERT_EQ (result->size(), 1u);

    const auto& found = result->front();
    EXPECT_EQ (found.input.name, juce::String (InstrumentSimulator::deviceName));
    EXPECT_EQ (found.input.identifier, simulator.getInputIdentifier());
    EXPECT_EQ (found.output.identifier, simulator.getOutputIdentifier());

    // Each other device must have heard the identity request and nothing else, so the finder sends
    // no further messages to ports that did not answer as the module.
    for (auto* device : { &silent, &keyboard, &drums })
        EXPECT_EQ (device->receivedBytes(), identityRequestBytes);
}

TEST (InstrumentFinder, ASilentInstrumentIsNotFoundAndTheSearchEnds)
{
    // With the simulator silenced nothing answers, so the search must still end by its time limit
    // and hand back an empty list, not leave the result unset.
    VirtualMidiService service;
    InstrumentSimulator simulator (service);
    simulator.setSilent (true);
    VirtualIdentityDevice silent (service, "Quiet Box", {});

    const auto result = search (service);
    ASSERT_TRUE (result.has_value());
    EXPECT_TRUE (result->empty());
}

TEST (InstrumentFinder, AFinderDeletedMidSearchHandsNoResult)
{
    VirtualMidiService service;
    VirtualIdentityDevice silent (service, "Quiet Box", {});
    InstrumentSimulator simulator (service);

    bool called = false;
    {
        // The finder is destroyed while still searching; pumping for three answer windows
        // afterwards must not invoke its callback.
        InstrumentFinder finder (service);
        finder.start ([&] (std::vector<InstrumentFinder::Match>) { called = true; });
        EXPECT_TRUE (finder.isSearching());
    }

    EditorTest::pump (InstrumentFinder::answerWindowMs * 3);
    EXPECT_FALSE (called);
}

//==============================================================================
TEST (FirstStart, ConnectsByItselfToTheOneInstrumentThatAnswersARealOneBeforeTheSimulator)
{
    // The simulated instrument always answers as well: a real instrument beside it is still chosen.
    struct Case { int realModules; const char* connectsTo; };
    // With no real module the simulator, which also answers, is chosen; with one real module that
    // module wins over the simulator; with two real modules no port is opened and "NONE" is
    // stored.
    const Case cases[] = { { 0, InstrumentSimulator::deviceName }, { 1, "Module One" }, { 2, "NONE" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.realModules);
        SimulatedRig rig (false);
        VirtualIdentityDevice silent (rig.service, "Quiet Box", {});
        std::vector<std::unique_ptr<VirtualIdentityDevice>> modules;

        for (int i = 0; i < c.realModules; ++i)
            modules.push_back (std::make_unique<VirtualIdentityDevice> (rig.service, i == 0 ? "Module One" : "Module Two",
                                                                        VirtualIdentityDevice::identityReply (0x01, 0x2B, 0x00)));

        // A case expecting "NONE" expects closed ports and a next start that searches again; every
        // other case expects open ports.
        const bool connects = juce::String (c.connectsTo) != "NONE";

        // A host that only looks at the plug-in (a scan) starts an instance and ends it at once.
        {
            MidiCntrState scan { rig.service, rig.folder.path() };
            EXPECT_TRUE (scan.isFirstStart());
        }

        // The real start still counts as a first start, so the scan above stored no choice; the
        // loop waits until its finder stops searching, and the extra pump lets the result be acted
        // on.
        MidiCntrState controller { rig.service, rig.folder.path() };
        EXPECT_TRUE (controller.isFirstStart());
        ASSERT_NE (controller.getSearch().getFinder(), nullptr);
        ASSERT_TRUE (EditorTest::pumpUntil ([&] { return ! controller.getSearch().getFinder()->isSearching(); },
                                            InstrumentFinder::timeLimitMs + 2000));
        EditorTest::pump();

        // Input and output are opened together or not at all.
        EXPECT_EQ (controller.getPorts().isOpen (true), connects);
        EXPECT_EQ (controller.getPorts().isOpen (false), connects);

        // Both stored port settings name the chosen device, or "NONE" when none was chosen.
        PortFile stored;
        stored.parse (rig.folder.read (PortFile::fileName));
        EXPECT_EQ (stored.settings[0], juce::String (c.connectsTo));
        EXPECT_EQ (stored.settings[1], juce::String (c.connectsTo));

        // Only with the simulator chosen is there something to answer; receiving its globals shows
        // a request went out on the newly opened ports.
        if (c.realModules == 0)
            EXPECT_TRUE (waitUntil ([&] { return controller.globalsReceived(); })) << "the probe went out on the new ports";

        // Once a port was chosen nothing is looked for any more; with none chosen the next start looks again.
        MidiCntrState nextStart { rig.service, rig.folder.path() };
        // A start after a connection is not a first start, creates no finder and opens the stored
        // output; after "NONE" the search runs again.
        EXPECT_EQ (nextStart.isFirstStart(), ! connects);
        EXPECT_EQ (nextStart.getSearch().getFinder() != nullptr, ! connects);
        EXPECT_EQ (nextStart.getPorts().isOpen (false), connects);
    }
}
