#pragma once

// The cases of a lossy link (a message dropped, repeated or held back, as a
// MIDI server that misses periods does) against what the controller asks of
// the instrument: one bank, all user banks, the on-line probe and total
// recall. The in-process and the JACK tests run the same table.

#include "DeviceRig.h"
#include "device/simulator/LossyLink.h"

namespace LossyLinkCases
{
    enum class Scenario { oneBank, allBanks, probe, totalRecall };

    struct Case
    {
        LossyLink::Fault fault;
        Scenario scenario;
        int oneIn;
        juce::uint32 seed;

        /** The simulator's settings for this case. */
        LossyLink::Settings link() const { return { fault, oneIn, seed }; }

        /** p12sim's options for this case. */
        juce::StringArray options() const
        {
            return { "--lossy", LossyLink::nameOf (fault) + ":" + juce::String (oneIn), "--seed", juce::String (seed) };
        }
    };

    // A handful of faults in each case. The probe and recall exchange few messages:
    // with seed 2 the first answer of all is the one that suffers.
    inline std::vector<Case> table()
    {
        std::vector<Case> cases;

        for (const auto fault : { LossyLink::Fault::drop, LossyLink::Fault::repeat, LossyLink::Fault::delay })
        {
            cases.push_back ({ fault, Scenario::oneBank, 20, 7 });
            cases.push_back ({ fault, Scenario::allBanks, 80, 11 });
            cases.push_back ({ fault, Scenario::probe, 2, 2 });
            cases.push_back ({ fault, Scenario::totalRecall, 2, 2 });
        }

        return cases;
    }

    inline std::string nameOf (const Case& c)
    {
        const char* scenarios[] = { "OneBank", "AllUserBanks", "Probe", "TotalRecall" };
        return (LossyLink::nameOf (c.fault) + scenarios[(int) c.scenario]).toStdString();
    }

    /** Readable test names and failures. */
    inline void PrintTo (const Case& c, std::ostream* os) { *os << nameOf (c); }

    /** A record no factory program has, told apart by its seed. */
    inline ProgramRecord distinct (int seed)
    {
        auto record = initProgram();
        record[8] = (juce::uint8) (seed & 0x7F);
        record[9] = (juce::uint8) (seed >> 7);
        record[ProgramFormat::nameOffset] = (juce::uint8) ('A' + seed % 26);
        return record;
    }

    /** What the instrument holds in the user banks for these cases: distinct (slot). */
    constexpr int numUserSlots = 4 * 99;

    /** Generous: the worst case waits for several unanswered requests in a row. */
    constexpr int timeoutMs = 240000;

    //==============================================================================
    /** A reception completes: every program once, in order, byte for byte, nothing
        missing, and no dump taken for the instrument's current program. */
    inline void receiveBanks (MidiCntrState& controller, bool allBanks)
    {
        using namespace DeviceRig;
        EventLog events (controller);
        const auto before = controller.currentProgramData();
        const int firstSlot = allBanks ? 0 : 2 * 99, numSlots = allBanks ? numUserSlots : 99;

        controller.startBankReception (allBanks ? MidiCntrState::allUserBanks : MidiCntrState::singleBank, firstSlot / 99);
        ASSERT_TRUE (events.waitFor (DeviceEvent::transferEnd(), timeoutMs));
        controller.endBankReception();

        Events steps;
        for (const auto& e : events.codes)
            if (e.kind == DeviceEvent::Kind::transferStep || e.kind == DeviceEvent::Kind::transferMissing)
                steps.push_back (e);

        ASSERT_EQ ((int) steps.size(), numSlots);
        for (int i = 0; i < numSlots; ++i)
            ASSERT_EQ (steps[(size_t) i], DeviceEvent::transferProgress ((firstSlot + i) / 99, (firstSlot + i) % 99)) << i;

        for (int slot = firstSlot; slot < firstSlot + numSlots; ++slot)
            ASSERT_EQ (controller.getBank (slot / 99).slotRecord (slot % 99), distinct (slot)) << "slot " << slot;

        // Repeated answers still on their way come before the answer to a later probe.
        controller.requestGlobals();
        ASSERT_TRUE (events.waitFor (DeviceEvent::online(), timeoutMs));
        EXPECT_EQ (controller.currentProgramData(), before);
        EXPECT_FALSE (contains (events.codes, DeviceEvent::refresh()));
    }

    /** The probe brings the instrument on-line with its globals. */
    inline void probe (MidiCntrState& controller)
    {
        DeviceRig::EventLog events (controller);
        controller.requestGlobals();
        ASSERT_TRUE (events.waitFor (DeviceEvent::online(), timeoutMs));
        EXPECT_TRUE (controller.globalsReceived());
        EXPECT_EQ (controller.getGlobal (0), 12);   // a new instrument's coarse transposition
    }

    /** A project's sound reaches the instrument when the instrument comes on-line; the
        instrument's edit buffer, asked for afterwards, holds it. */
    inline void totalRecall (MidiCntrState& controller)
    {
        DeviceRig::EventLog events (controller);
        controller.storeProgram (false, 0, 0, distinct (777));
        controller.recallCurrentProgram();
        ASSERT_TRUE (events.waitFor (DeviceEvent::online(), timeoutMs));

        controller.storeProgram (false, 0, 0, initProgram());
        controller.sendRequest (MidiCntrState::editBufferRequest, 0, 0);
        ASSERT_TRUE (DeviceRig::waitUntil ([&] { return controller.currentProgramData() == distinct (777); }, timeoutMs));
    }

    inline void run (MidiCntrState& controller, const Case& c)
    {
        switch (c.scenario)
        {
            case Scenario::oneBank:     receiveBanks (controller, false); break;
            case Scenario::allBanks:    receiveBanks (controller, true); break;
            case Scenario::probe:       probe (controller); break;
            case Scenario::totalRecall: totalRecall (controller); break;
        }
    }
}
