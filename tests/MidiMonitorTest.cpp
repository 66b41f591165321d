// The MIDI monitor: its words for every kind of message, its bounds, the tap on
// the real link (also under ThreadSanitizer), and the panel in the editor's
// window with the simulated instrument: lines both ways, pause, filters, saves.

#include "DeviceRig.h"
#include "EditorTestSupport.h"
#include "WindowDriver.h"

#include "device/MidiMonitorLog.h"
#include "editor/TonvexAudioProcessorEditor.h"
#include "host/TonvexAudioProcessor.h"
#include "library/FileMan.h"
#include "model/ProgramFiles.h"

using namespace EditorTest;
using Bytes = std::vector<juce::uint8>;

namespace
{
    // Builds a SysEx message from a head, a run of zero bytes and, unless end is false, a closing
    // 0xF7. For example, a 6-byte dump head with 1171 zeros gives 6 + 1171 + 1 = 1178 bytes, the
    // size the program dump lines report.
    Bytes sysex (std::initializer_list<juce::uint8> head, int zeros, bool end = true)
    {
        Bytes bytes (head);
        bytes.insert (bytes.end(), (size_t) zeros, 0);

        if (end)
            bytes.push_back (0xF7);

        return bytes;
    }

    // The table is a function-local static built on first use, so every log in this file is handed
    // the same table, and it lives until the program ends.
    const ParameterTable& table()
    {
        static const ParameterTable t;
        return t;
    }
}

//==============================================================================
TEST (MidiMonitorLog, EveryKindOfMessageInWords)
{
    // Each case feeds its messages in order to a fresh log and judges only the last line.
    // Multi-message cases such as the NRPN sequences are therefore judged by the line their final
    // message completes.
    struct Case
    {
        const char* what;
        bool outgoing;
        std::vector<Bytes> messages;
        const char* line;              // nullptr: no line
        MidiMonitorLog::Kind kind;
    };

    using K = MidiMonitorLog::Kind;
    // The expected texts follow from the bytes. NRPN 99=7, 98=127 gives 7 * 128 + 127 = 1023. Bank
    // 2 with program 16 shows one-based as U3 P 17, and status 0xB3 as ch 4. Head plus zeros plus
    // 0xF7 gives 1178, 1176, 105 and 107 bytes. Pitch bend 0x00, 0x40 gives 0x40 << 7 = 8192. A
    // note on with velocity 0 is worded as a note off. The second NRPN case repeats only the 6/38
    // pair, so the log must keep the number selected before.
    const Case cases[] = {
        { "NRPN edit", true, { { 0xB0, 99, 0 }, { 0xB0, 98, 90 }, { 0xB0, 6, 0 }, { 0xB0, 38, 80 } }, "A LPF Freq = 80", K::parameter },
        { "NRPN, number already selected", true, { { 0xB0, 99, 0 }, { 0xB0, 98, 90 }, { 0xB0, 6, 0 }, { 0xB0, 38, 80 }, { 0xB0, 6, 0 }, { 0xB0, 38, 81 } },
          "A LPF Freq = 81", K::parameter },
        { "NRPN number without a parameter", false, { { 0xB0, 99, 7 }, { 0xB0, 98, 127 }, { 0xB0, 6, 0 }, { 0xB0, 38, 1 } }, "NRPN 1023 = 1", K::parameter },
        { "bank and program", true, { { 0xB0, 32, 2 }, { 0xC0, 16 } }, "Program change U3 P 17 (ch 1)", K::program },
        { "factory bank", false, { { 0xB3, 32, 6 }, { 0xC3, 98 } }, "Program change F3 P 99 (ch 4)", K::program },
        { "program request", true, { { 0xF0, 0x01, 0x2B, 0x05, 0x01, 0x04, 0xF7 } }, "program request U2 P 5", K::sysex },
        { "program dump", false, { sysex ({ 0xF0, 0x01, 0x2B, 0x02, 0x00, 0x04 }, 1171) }, "program dump U1 P 5, 1178 bytes", K::sysex },
        { "edit buffer dump", false, { sysex ({ 0xF0, 0x01, 0x2B, 0x03 }, 1171) }, "edit buffer dump, 1176 bytes", K::sysex },
        { "global dump", false, { sysex ({ 0xF0, 0x01, 0x2B, 0x0F }, 100) }, "global dump, 105 bytes", K::sysex },
        { "edit buffer request", true, { { 0xF0, 0x01, 0x2B, 0x06, 0xF7 } }, "edit buffer request", K::sysex },
        { "global request", true, { { 0xF0, 0x01, 0x2B, 0x0E, 0xF7 } }, "global request", K::sysex },
        { "identity request", true, { { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } }, "identity request", K::sysex },
        { "truncated dump", false, { sysex ({ 0xF0, 0x01, 0x2B, 0x02, 0x00, 0x04 }, 100) }, "malformed program dump, 107 bytes", K::sysex },
        { "no end byte", false, { sysex ({ 0xF0, 0x01, 0x2B, 0x02, 0x00 }, 0, false) }, "malformed SysEx, 5 bytes (no end byte)", K::sysex },
        { "another maker", false, { { 0xF0, 0x43, 0x10, 0x4C, 0xF7 } }, "SysEx, 5 bytes", K::sysex },
        { "note on", false, { { 0x90, 60, 100 } }, "Note on C5 velocity 100 (ch 1)", K::note },
        { "note on velocity 0", false, { { 0x90, 60, 0 } }, "Note off C5 (ch 1)", K::note },
        { "note off", true, { { 0x81, 36, 0 } }, "Note off C3 (ch 2)", K::note },
        { "mod wheel", false, { { 0xB0, 1, 64 } }, "Controller 1 = 64 (ch 1)", K::controller },
        { "pitch bend", true, { { 0xE0, 0x00, 0x40 } }, "Pitch bend 8192 (ch 1)", K::controller },
        { "channel pressure", false, { { 0xD0, 40 } }, "Channel pressure 40 (ch 1)", K::other },
        { "transport", true, { { 0xFC } }, "Stop", K::other },
        { "clock", true, { { 0xF8 }, { 0xF8 } }, nullptr, K::other },
        { "active sensing", false, { { 0xFE } }, nullptr, K::other },
    };

    for (const auto& c : cases)
    {
        // A fresh log per case keeps an earlier case's line from being the back line checked here.
        MidiMonitorLog log (table());

        for (const auto& m : c.messages)
            log.add (c.outgoing, m.data(), (int) m.size(), 1000.0);

        // Clock and active sensing leave no line; the next test shows they are counted instead.
        if (c.line == nullptr)
        {
            EXPECT_TRUE (log.getLines().empty()) << c.what;
            continue;
        }

        ASSERT_FALSE (log.getLines().empty()) << c.what;
        const auto& line = log.getLines().back();
        EXPECT_EQ (line.text, juce::String (c.line)) << c.what;
        EXPECT_EQ (line.kind, c.kind) << c.what;
        EXPECT_EQ (line.outgoing, c.outgoing) << c.what;
        // Only SysEx lines carry the message's bytes, and each SysEx case has a single message, so
        // its size is the front message's. Every other kind keeps an empty block.
        EXPECT_EQ (line.sysex.getSize(), c.kind == K::sysex ? c.messages.front().size() : 0u) << c.what;
    }
}

TEST (MidiMonitorLog, CountsClockAndDropsItsOwnOldestLines)
{
    // The second argument caps the log at three lines. Notes 60 to 64 go in with a clock after
    // each, then one incoming active sensing.
    MidiMonitorLog log (table(), 3);
    const Bytes clock { 0xF8 }, sensing { 0xFE };

    for (int i = 0; i < 5; ++i)
    {
        const Bytes note { 0x90, (juce::uint8) (60 + i), 100 };
        log.add (true, note.data(), 3, 1000.0 + i);
        log.add (true, clock.data(), 1, 1000.0 + i);
    }

    log.add (false, sensing.data(), 1, 2000.0);

    ASSERT_EQ (log.getLines().size(), 3u);
    // Only notes make lines, so the five notes overflow the three places and the two oldest go: 62
    // (D5) is the oldest kept and getNumDropped is 2.
    EXPECT_EQ (log.getLines().front().text, juce::String ("Note on D5 velocity 100 (ch 1)"));
    EXPECT_EQ (log.getNumDropped(), 2);
    // Clock and sensing are counted per direction: five outgoing clocks, none incoming, one
    // incoming sensing.
    EXPECT_EQ (log.getClockCount (true), 5);
    EXPECT_EQ (log.getClockCount (false), 0);
    EXPECT_EQ (log.getSensingCount (false), 1);
    // lineText puts the direction between two-space gaps after the time, the same form the panel
    // tests match with shows.
    EXPECT_TRUE (log.lineText (log.getLines().back()).contains ("  OUT  Note on E5 velocity 100"));
}

TEST (MidiMonitorTap, ARingTheReaderLeftFullLeavesMessagesOutWholeAndCountsThem)
{
    MidiTap tap;
    const auto dump = sysex ({ 0xF0, 0x01, 0x2B, 0x02, 0x00, 0x00 }, 1171);
    // This is recorded while the tap is disabled, so it is neither kept nor counted as missed. The
    // toInstrument checks at the end rely on that.
    tap.record (MidiTap::Direction::toInstrument, dump.data(), (int) dump.size(), 1.0);   // off: nothing kept
    tap.setEnabled (true);

    // 1000 dumps of 1178 bytes come to about 1.18 MB.
    constexpr int sent = 1000;   // 1.2 MB: more than the ring holds
    for (int i = 0; i < sent; ++i)
    {
        auto numbered = dump;
        // Byte 5 carries i % 99 and the timestamp is i, so the reader can check each kept message
        // is the next one in sequence.
        numbered[5] = (juce::uint8) (i % 99);
        tap.record (MidiTap::Direction::fromInstrument, numbered.data(), (int) numbered.size(), (double) i);
    }

    int taken = 0;
    bool whole = true;
    tap.drain (MidiTap::Direction::fromInstrument, [&] (MidiTap::Direction, const juce::uint8* bytes, int size, double timeMs)
    {
        // whole stays true only if every drained message has its full length, both framing bytes
        // and the counter taken in byte 5 and in its time. In other words, the kept ones are the
        // first ones, in order, none cut short.
        whole &= size == (int) dump.size() && bytes[0] == 0xF0 && bytes[size - 1] == 0xF7
              && (int) timeMs == taken && bytes[5] == taken % 99;
        ++taken;
    });

    EXPECT_TRUE (whole) << "the messages kept are the first ones, whole and in order";
    EXPECT_GT (taken, 100);
    // Every message recorded but not drained must be counted as missed: sent minus taken.
    EXPECT_EQ ((juce::uint32) (sent - taken), tap.getMissed (MidiTap::Direction::fromInstrument));
    EXPECT_EQ (tap.getMissed (MidiTap::Direction::toInstrument), 0u);

    int outgoing = 0;
    tap.drain (MidiTap::Direction::toInstrument, [&] (auto&&...) { ++outgoing; });
    EXPECT_EQ (outgoing, 0);
}

TEST (MidiMonitorTap, SeesBothWaysOfTheLinkDuringABankReception)
{
    DeviceRig::SimulatedRig rig;
    MidiCntrState controller (rig.service, rig.folder.path());
    auto& tap = controller.getPorts().getTap();
    tap.setEnabled (true);

    MidiMonitorLog log (controller.getTable());
    // Bank index 3 is worded U4 in the lines checked below.
    controller.startBankReception (MidiCntrState::singleBank, 3);

    // Counts the lines for dumps of that bank; the reception is done once all 99 are seen.
    auto dumps = [&]
    {
        int n = 0;
        for (const auto& line : log.getLines())
            n += line.text.startsWith ("program dump U4 P ") ? 1 : 0;
        return n;
    };

    // The reader takes while the input and forwarding threads write.
    EXPECT_TRUE (DeviceRig::waitUntil ([&] { log.takeFrom (tap); return dumps() == 99; }, 15000));
    // The tap is disabled before the lines are examined, so nothing more is copied into it.
    tap.setEnabled (false);

    const auto& lines = log.getLines();
    ASSERT_FALSE (lines.empty());
    EXPECT_TRUE (lines.front().outgoing);
    EXPECT_EQ (lines.front().text, juce::String ("program request U4 P 1"));
    EXPECT_EQ (std::count_if (lines.begin(), lines.end(), [] (const auto& l) { return l.text.startsWith ("program request U4"); }), 99);
    EXPECT_EQ (lines.back().text, juce::String ("program dump U4 P 99, 1178 bytes"));
    // The sort check allows equal times; both directions must appear merged in time order, not
    // grouped by direction.
    EXPECT_TRUE (std::is_sorted (lines.begin(), lines.end(), [] (const auto& a, const auto& b) { return a.timeMs < b.timeMs; }));
}

//==============================================================================
namespace
{
    /** The editor on the desktop, on line with the simulated instrument, the monitor opened from the MIDI page. */
    struct EditorMidiMonitor : public ::testing::Test
    {
        EditorMidiMonitor()
        {
            // A fixed display area keeps the editor's layout from depending on the machine's
            // screen.
            MainComp::setDisplayAreaForTesting ({ 0, 0, 1920, 1200 });
            editor = std::make_unique<TonvexAudioProcessorEditor> (processor);
            editor->setSize (1200, 710 + MainComp::keyboardHeight);   // the whole keyboard in view
            driver = std::make_unique<WindowDriver> (*editor);
        }

        ~EditorMidiMonitor() override
        {
            // The driver was made from the editor, so it goes first. The display area is reset
            // last so later tests see the real one.
            driver.reset();
            editor.reset();
            MainComp::setDisplayAreaForTesting ({});
        }

        void SetUp() override
        {
            // Every test starts on-line, with the monitor opened through the MIDI page's button
            // the way a user would open it.
            ASSERT_TRUE (pumpUntil ([&] { return main().getStatusText() == MainComp::onlineText; }, 5000));
            pump();

            main().showMidiSetup (true);
            auto& button = main().getMidiSetup()->getMonitorButton();
            button.getChildButton()->triggerClick();
            ASSERT_TRUE (pumpUntil ([&] { return main().getMidiMonitor() != nullptr; }));
        }

        MainComp& main() { return editor->getMainComp(); }
        MidiMonitorPanel& monitor() { return *main().getMidiMonitor(); }

        /** True once a shown line ends with the direction and the text. */
        bool shows (bool outgoing, const juce::String& text, int timeoutMs = 5000)
        {
            // Lines are matched by their end, after the direction marker, so the time at their
            // start does not matter.
            const auto wanted = (outgoing ? "  OUT  " : "  IN   ") + text;
            return pumpUntil ([&]
            {
                for (const auto& line : monitor().getShownLines())
                    if (line.endsWith (wanted))
                        return true;
                return false;
            }, timeoutMs);
        }

        // Member order matters: processor is initialised from rig's service and folder, and
        // controller refers into processor, so rig must come first.
        DeviceRig::SimulatedRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MidiCntrState& controller = processor.getController();
        std::unique_ptr<TonvexAudioProcessorEditor> editor;
        std::unique_ptr<WindowDriver> driver;
    };
}

TEST_F (EditorMidiMonitor, OpensFromTheMidiPageAsAPanelOverTheEditor)
{
    EXPECT_EQ (main().getMidiSetup(), nullptr) << "the page makes room for the monitor";
    EXPECT_FALSE (main().isMidiMonitorInWindow());
    EXPECT_EQ (monitor().getParentComponent(), &main());
    EXPECT_EQ (monitor().getBottom(), main().getKeyboardArea().getY()) << "the keyboard stays in reach";
    EXPECT_TRUE (controller.getPorts().getTap().isEnabled());

    monitor().getCloseButton().getChildButton()->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return main().getMidiMonitor() == nullptr; }));
    EXPECT_FALSE (controller.getPorts().getTap().isEnabled()) << "nothing is copied while nobody watches";

    // Passing true opens the monitor in a window of its own rather than over the editor.
    main().openMidiMonitor (true);
    ASSERT_TRUE (main().isMidiMonitorInWindow());
    auto* window = monitor().getTopLevelComponent();
    EXPECT_NE (window, editor.get());
    EXPECT_TRUE (window->isOnDesktop());
    // The request reaching the window shows that reopening enabled the tap again.
    controller.sendRequest (MidiCntrState::globalRequest, 0, 0);
    EXPECT_TRUE (shows (true, "global request"));
}

TEST_F (EditorMidiMonitor, ShowsTheMessagesOfTheLinkBothWaysInWords)
{
    // A case with an empty act relies on the previous case's request: the instrument's answer is
    // the next line awaited.
    struct Case { const char* what; std::function<void()> act; bool outgoing; juce::String line; };
    const Case cases[] = {
        { "an edit", [&] { controller.applyEdit ({ ProgramEdit::Origin::editor, 85, 80 }); }, true, "A LPF Freq = 80" },
        { "a knob on the instrument", [&] { rig.simulator.turnKnob (85, 33); }, false, "A LPF Freq = 33" },
        { "a program chosen here", [&] { controller.selectProgram (2 * 99 + 16, true, false); }, true, "Program change U3 P 17 (ch 1)" },
        { "a program picked there", [&] { rig.simulator.pickProgram (1, 4); }, false, "Program change U2 P 5 (ch 1)" },
        { "a program request", [&] { controller.sendRequest (MidiCntrState::programDumpRequest, 0, 4); }, true, "program request U1 P 5" },
        { "its dump", [] {}, false, "program dump U1 P 5, 1178 bytes" },
        { "RECV", [&] { main().runFunctionButton (AppBar::recvId); }, true, "edit buffer request" },
        { "the edit buffer", [] {}, false, "edit buffer dump, 1176 bytes" },
        { "the probe", [&] { controller.requestGlobals(); }, true, "global request" },
        { "the globals", [] {}, false, "global dump, 105 bytes" },
        { "a note played there", [&] { rig.simulator.playNote (60, 90); }, false, "Note on C5 velocity 90 (ch 1)" },
        { "a note played here", [&] { main().getKeyboard().getPiano().getKey (12).pressKey (130); }, true, "Note on C3 velocity 100 (ch 1)" },
        { "a broken dump", [&] { rig.simulator.sendRaw ({ 0xF0, 0x01, 0x2B, 0x02, 0x00, 0xF7 }); }, false, "malformed program dump, 6 bytes" },
    };

    for (const auto& c : cases)
    {
        c.act();
        EXPECT_TRUE (shows (c.outgoing, c.line)) << c.what;
    }

    const auto lines = monitor().getShownLines();
    // The first shown line begins with a time of the form hh:mm:ss.mmm followed by two spaces.
    EXPECT_TRUE (lines[0].matchesWildcard ("??:??:??.???  *", false)) << lines[0];
    // The key pressed in the table is released so no note stays held after the test.
    main().getKeyboard().getPiano().getKey (12).releaseKey();
}

TEST_F (EditorMidiMonitor, PauseFiltersAndSaves)
{
    auto& panel = monitor();
    rig.simulator.playNote (62, 80);
    ASSERT_TRUE (shows (false, "Note on D5 velocity 80 (ch 1)"));

    panel.getPauseButton().getChildButton()->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return panel.isPaused(); }));
    EXPECT_EQ (panel.getPauseButton().getText(), juce::String ("RESUME"));
    const auto before = panel.getShownLines();
    rig.simulator.playNote (64, 80);
    // While paused, the panel counts the incoming note without adding it to the shown lines.
    ASSERT_TRUE (pumpUntil ([&] { return panel.getPausedCount() == 1; }));
    EXPECT_EQ (panel.getShownLines(), before);

    panel.getPauseButton().getChildButton()->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! panel.isPaused(); }));
    // Bank index 3, program index 7 comes back worded as U4 P 8.
    controller.sendRequest (MidiCntrState::programDumpRequest, 3, 7);
    ASSERT_TRUE (shows (false, "program dump U4 P 8, 1178 bytes"));
    // E5 is note 64, played while paused; it stays absent after resuming.
    EXPECT_FALSE (panel.getShownLines().joinIntoString ("\n").contains ("E5")) << "what came while paused is not shown";

    // The note switch hides the notes; SysEx and the rest stay.
    auto& notes = panel.getKindSwitch (MidiMonitorLog::Kind::note);
    // Pressing and releasing at the same point inside the switch acts as a mouse click through the
    // window driver.
    driver->press (notes, { 8, 9 });
    driver->release (notes, { 8, 9 });
    EXPECT_FALSE (panel.isKindShown (MidiMonitorLog::Kind::note));
    const auto shown = panel.getShownLines();
    EXPECT_FALSE (shown.joinIntoString ("\n").contains ("Note on"));
    EXPECT_TRUE (shown.joinIntoString ("\n").contains ("program dump U4 P 8"));

    juce::TemporaryFile syx (".syx"), txt (".txt");
    std::vector<int> kinds;
    // The chooser is replaced so both saves go to the temporary files without a dialog, and kinds
    // records the order in which the files were asked for.
    panel.getFileMan().setChooser ([&] (int kind, const juce::File&)
    {
        kinds.push_back (kind);
        return kind == FileMan::saveMonitorSysex ? syx.getFile() : txt.getFile();
    });

    panel.getSaveSysexButton().getChildButton()->triggerClick();
    panel.getSaveTextButton().getChildButton()->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return kinds.size() == 2; }));
    EXPECT_EQ (kinds, (std::vector<int> { FileMan::saveMonitorSysex, FileMan::saveMonitorText }));

    // The .syx file holds the SysEx seen, whole and in order: the request and its dump first.
    juce::MemoryBlock saved;
    ASSERT_TRUE (syx.getFile().loadFileAsData (saved));
    const auto request = SysExMessages::programRequest (3, 7);
    ASSERT_GE (saved.getSize(), request.getSize() + 1178);
    const auto* bytes = static_cast<const juce::uint8*> (saved.getData());
    // The last SysEx seen is the request followed by its 1178-byte dump, so that pair starts this
    // many bytes into the file.
    const auto tail = saved.getSize() - request.getSize() - 1178;
    EXPECT_EQ (juce::MemoryBlock (bytes + tail, request.getSize()), request);
    EXPECT_EQ (ProgramFiles::parseSysExFile (bytes + tail + request.getSize(), 1178).programs.size(), 1u);

    juce::StringArray written;
    written.addLines (txt.getFile().loadFileAsString());
    written.removeEmptyStrings();
    // After empty lines are removed, the text file holds exactly the lines shown under the note
    // filter.
    EXPECT_EQ (written, shown);
    EXPECT_TRUE (panel.getInfoText().contains ("Text saved."));

    panel.getClearButton().getChildButton()->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return panel.getShownLines().isEmpty(); }));
}

TEST_F (EditorMidiMonitor, ScreenshotDuringABankReception)
{
    // The paced simulator spreads out the dumps so the reception is still under way when the shot
    // is taken. The wait of up to 20 s is for the twelfth dump of bank index 1 (U2).
    rig.simulator.setPaced (true);
    controller.startBankReception (MidiCntrState::singleBank, 1);
    ASSERT_TRUE (shows (false, "program dump U2 P 12, 1178 bytes", 20000));
    pump (50);
    EXPECT_TRUE (saveScreenshot (snapshot (main()), "midi-monitor-bank-reception"));
    // The reception is ended so it does not outlive the test.
    controller.endBankReception();
}
