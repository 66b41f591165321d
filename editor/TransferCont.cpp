/*
 * Drives one bank transfer at a time through a phase state machine and a ProgBar laid modally over
 * the owner component. start or startCheck opens the box and tells the controller to receive,
 * transmit or check. The controller's progress, missing-program and end events arrive through
 * handleEvent and move the phase on. A transmission can chain into a check of what it sent, a
 * missing program pauses reception on a two-choice question, and a check ends on a report the user
 * dismisses. end() is the one way back to idle: it stops the device side, removes the box and
 * calls onFinished.
 */
#include "TransferCont.h"
#include "controls/LCD_Comp.h"
#include "device/MidiCntrState.h"

namespace
{
    constexpr int silenceTimerMs = 250;
    constexpr int maxListedSlots = 8;

    juce::String bankName (int bank)
    {
        // Banks 0 to 3 are user banks numbered from 1, the rest are factory banks numbered again
        // from 1: bank 5 reads Factory Bank 2.
        return bank < 4 ? "User Bank " + juce::String (bank + 1) : "Factory Bank " + juce::String (bank - 3);
    }

    juce::String slotText (int slot)
    {
        // A flat slot number is split into bank and slot, with MidiCntrState::numSlots slots per
        // bank.
        return LCD_Comp::locationText (slot / MidiCntrState::numSlots, slot % MidiCntrState::numSlots);
    }

    juce::String slotList (const juce::Array<int>& slots)
    {
        juce::StringArray texts;

        for (int i = 0; i < juce::jmin (maxListedSlots, slots.size()); ++i)
            texts.add (slotText (slots[i]));

        auto list = texts.joinIntoString (", ");

        // At most eight locations are listed: eleven slots give eight locations followed by "and 3
        // more".
        if (slots.size() > maxListedSlots)
            list << " and " << (slots.size() - maxListedSlots) << " more";

        return list;
    }

    juce::String titleOf (int operation, int bank, int currentBank)
    {
        switch (operation)
        {
            case MidiCntrState::singleBank:           return "Receiving " + bankName (bank);
            case MidiCntrState::allUserBanks:         return "Receiving All User Banks";
            case MidiCntrState::allFactoryBanks:      return "Receiving All Factory Banks";
            case MidiCntrState::transmitBank:         return "Sending " + bankName (currentBank) + " to " + bankName (bank);
            case MidiCntrState::transmitUserBanks:    return "Sending All User Banks";
            case MidiCntrState::transmitFactoryBanks: return "Sending All Factory Banks";
            // Unknown codes give an empty title, which start treats as a refusal.
            default:                                  return {};
        }
    }

    bool isReception (int operation)
    {
        return operation == MidiCntrState::singleBank || operation == MidiCntrState::allUserBanks
            || operation == MidiCntrState::allFactoryBanks;
    }
}

//==============================================================================
TransferCont::TransferCont (MidiCntrState& c, juce::Component& o) : controller (c), owner (o)
{
}

TransferCont::~TransferCont()
{
    // Nobody is left to show or cancel what runs.
    stopDeviceSide();

    // The destructor does not call end, so onFinished is not called when this object is destroyed
    // mid-transfer.
    if (bar != nullptr)
        bar->exitModalState (0);
}

bool TransferCont::start (int op, int bank, bool checkAfterwards)
{
    if (isInProgress())
        return false;

    const auto title = titleOf (op, bank, controller.getCurrentBank());

    if (title.isEmpty())
        return false;

    if (isReception (op))
    {
        // openBox calls end first, which resets phase and operation, so both are set only after
        // the box is open.
        openBox (title);
        phase = Phase::receiving;
        operation = op;
        controller.startBankReception (op, bank);
        return true;
    }

    auto dumps = controller.transmissionDumps (op, bank);

    if (dumps.empty())
        return false;

    // Programs sent into no port would be reported as sent: say so instead.
    if (! controller.getPorts().isOpen (false))
    {
        // This path leaves a report box up yet returns false and sets no operation, since no
        // transfer started.
        openBox (title);
        phase = Phase::report;
        bar->getCancelButton().setVisible (false);
        bar->showMessage ("Nothing was sent: no MIDI output is open.\nChoose the instrument's ports on the MIDI page.", "OK");
        return false;
    }

    // A transmitter that refuses the dumps leaves no box behind and the phase idle.
    if (! controller.getTransmitter().start (std::move (dumps)))
        return false;

    openBox (title);
    phase = Phase::transmitting;
    operation = op;
    checkAfterTransmission = checkAfterwards;
    return true;
}

bool TransferCont::startCheck (std::vector<ProgramTransmitter::Dump> written)
{
    if (isInProgress() || written.empty())
        return false;

    const auto first = written.front();
    openBox (written.size() == 1 ? "Checking " + LCD_Comp::locationText (first.bank, first.program)
                                 : "Checking " + juce::String ((int) written.size()) + " Programs");
    phase = Phase::checking;
    // Setting lastActivity before the timer starts gives the first slot the full silence
    // allowance.
    lastActivity = juce::Time::getMillisecondCounter();
    startTimer (silenceTimerMs);
    controller.getCheck().start (std::move (written));
    return true;
}

void TransferCont::openBox (const juce::String& title)
{
    end();
    bar = std::make_unique<ProgBar> (owner.getWidth(), owner.getHeight());
    owner.addAndMakeVisible (*bar);
    bar->toFront (false);
    bar->setTitle (title);
    bar->getCancelButton().onClick = [this] (int) { end(); };
    // In the missing phase, choice 2 resumes and skips the missing program, and any other choice
    // asks for it again; in the report phase, any choice closes the box.
    bar->onChoice = [this] (int choice)
    {
        if (phase == Phase::missing)
            resume (choice == 2);
        else if (phase == Phase::report)
            end();
    };
    bar->enterModalState (false);
}

void TransferCont::layout()
{
    if (bar != nullptr)
        bar->setOwnerSize (owner.getWidth(), owner.getHeight());
}

//==============================================================================
void TransferCont::handleEvent (const DeviceEvent& e)
{
    using Kind = DeviceEvent::Kind;

    // Events that arrive after the transfer ended, or while a report is shown, are ignored.
    if (phase == Phase::idle || phase == Phase::report)
        return;

    switch (e.kind)
    {
        case Kind::transferStep:    showProgress (e.index, e.value); break;
        case Kind::transferMissing: showMissing (e.index, e.value); break;
        case Kind::transferEnd:     finishPhase(); break;
        default: break;
    }
}

void TransferCont::showProgress (int bank, int program)
{
    // Any progress resets the silence clock that the check timer watches.
    lastActivity = juce::Time::getMillisecondCounter();

    if (bar != nullptr)
        bar->setProgress (program, LCD_Comp::bankLabel (bank) + ":" + juce::String (program + 1));
}

void TransferCont::finishPhase()
{
    switch (phase)
    {
        case Phase::missing:
            // The reception stopped at the missing program; the question stays up.
            return;

        case Phase::transmitting:
            if (checkAfterTransmission)
            {
                auto sent = controller.getTransmitter().lastDumps();
                // The phase goes to idle first, so the end() inside openBox neither cancels the
                // transmitter nor calls onFinished between the transmission and its check.
                phase = Phase::idle;
                startCheck (std::move (sent));
                return;
            }
            break;

        case Phase::checking:
            showReport();
            return;

        case Phase::receiving:
        case Phase::idle:
        case Phase::report:
            break;
    }

    end();
}

void TransferCont::showMissing (int bank, int program)
{
    if (phase != Phase::receiving || bar == nullptr)
        return;

    phase = Phase::missing;
    bar->showMessage (LCD_Comp::locationText (bank, program) + " did not arrive: the instrument did not answer.\n"
                      "The programs received so far are kept.",
                      "ASK AGAIN", "GO ON WITHOUT IT");
}

void TransferCont::resume (bool skipMissing)
{
    if (bar != nullptr)
        bar->clearMessage();

    phase = Phase::receiving;
    controller.resumeBankReception (skipMissing);

    // If resuming leaves the controller with no reception running, the transfer is over and the
    // box closes.
    if (! controller.isReceivingBanks())
        end();
}

void TransferCont::showReport()
{
    stopTimer();
    // In report phase isInProgress is false and further events are ignored, but the box stays
    // until OK calls end.
    phase = Phase::report;
    const auto result = controller.getCheck().result();

    if (bar != nullptr)
    {
        // The check is over: "OK" is the one way out.
        bar->setProgress (ProgBar::maximum, "Done");
        bar->getCancelButton().setVisible (false);
        bar->showMessage (describeCheck (result.checked, result.differing, result.unanswered), "OK");
    }
}

juce::String TransferCont::describeCheck (int checked, const juce::Array<int>& differing, const juce::Array<int>& unanswered)
{
    // Unanswered slots count towards the total: 3 checked and 1 unanswered make 4. The
    // full-success sentence appears only when both lists are empty.
    const int total = checked + unanswered.size();

    if (differing.isEmpty() && unanswered.isEmpty())
        return total == 1 ? "Checked: the instrument holds exactly what was sent."
                          : "Checked " + juce::String (total) + " programs: the instrument holds exactly what was sent.";

    juce::String text;

    if (! differing.isEmpty())
        text << (differing.size() == 1 ? slotList (differing) + " differs" : slotList (differing) + " differ")
             << " from what was sent.";

    if (! unanswered.isEmpty())
        text << (text.isEmpty() ? "" : "\n") << "No answer for " << slotList (unanswered) << ".";

    return text;
}

void TransferCont::timerCallback()
{
    if (phase != Phase::checking)
    {
        stopTimer();
        return;
    }

    // A check has no end of its own when the instrument stays silent: the slot is given up.
    if (juce::Time::getMillisecondCounter() - lastActivity > (juce::uint32) checkSilenceMs)
    {
        lastActivity = juce::Time::getMillisecondCounter();
        controller.getCheck().skipSilentSlot();
    }
}

//==============================================================================
void TransferCont::stopDeviceSide()
{
    // A reception is ended on the controller only if the controller still reports one running.
    if (isReceiving() && controller.isReceivingBanks())
        controller.endBankReception();

    if (phase == Phase::transmitting)
        controller.getTransmitter().cancel();

    if (phase == Phase::checking)
        controller.getCheck().cancel();
}

void TransferCont::end()
{
    stopTimer();
    stopDeviceSide();

    // onFinished fires only when something was running or a report was up, so calling end while
    // idle does nothing visible.
    const bool wasRunning = phase != Phase::idle;
    phase = Phase::idle;
    operation = -1;
    checkAfterTransmission = false;

    if (bar != nullptr)
    {
        bar->exitModalState (0);
        bar.reset();
    }

    if (wasRunning && onFinished != nullptr)
        onFinished();
}
