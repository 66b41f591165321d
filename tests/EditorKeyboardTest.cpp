// The keyboard panel in the editor's window under Xvfb, against the simulated
// instrument: mouse and keys go in through the window, notes are checked where
// the instrument received them.

#include "DeviceRig.h"
#include "EditorTestSupport.h"
#include "PlayingHead.h"
#include "WindowDriver.h"

#include "editor/TonvexAudioProcessorEditor.h"
#include "host/TonvexAudioProcessor.h"

using namespace EditorTest;
using Messages = std::vector<std::vector<juce::uint8>>;

namespace
{
    /** The editor on the desktop, on line with the simulated instrument. */
    struct EditorKeyboard : public ::testing::Test
    {
        EditorKeyboard()
        {
            // The display area is fixed before the editor is built and cleared after it is gone,
            // so every run lays out on the same 1920 by 1200 screen.
            MainComp::setDisplayAreaForTesting ({ 0, 0, 1920, 1200 });
            editor = std::make_unique<TonvexAudioProcessorEditor> (processor);
            editor->setSize (1200, 710 + MainComp::keyboardHeight);   // the whole keyboard in view
            driver = std::make_unique<WindowDriver> (*editor);
            // The note bar asks this hook whether a key is still down; it answers from the set
            // keyDown and keyUp keep, since synthesised key events hold no real key.
            keyboard().getNoteBar().isKeyDown = [this] (int code) { return held.count (code) > 0; };
        }

        ~EditorKeyboard() override
        {
            // The driver works on the editor, so it goes first.
            driver.reset();
            editor.reset();
            MainComp::setDisplayAreaForTesting ({});
        }

        void SetUp() override
        {
            // Each test starts with the editor online, waited for up to 5000, and with nothing
            // left in what the instrument received.
            ASSERT_TRUE (pumpUntil ([&] { return main().getStatusText() == MainComp::onlineText; }, 5000));
            pump();
            rig.simulator.clearReceivedMessages();
        }

        MainComp& main()      { return editor->getMainComp(); }
        KeyBrd& keyboard()    { return main().getKeyboard(); }
        KeyOverlay& overlay() { return keyboard().getPiano().getOverlay(); }

        /** Where key i is hit: black keys in their band, white keys below it. */
        juce::Point<int> keyPoint (int i, int y = -1)
        {
            const auto bounds = keyboard().getPiano().getKey (i).getBounds();
            const bool black = keyboard().getPiano().getKey (i).getKind() == PianoKey::black;
            // Only the key's centre x is used; y defaults to 50 on black keys and 130 on white
            // ones, below the black band.
            return { bounds.getCentreX(), y >= 0 ? y : (black ? 50 : 130) };
        }

        /** A person pressing a key of the computer keyboard (and holding it). */
        bool keyDown (char c)
        {
            // The key joins held before it is sent, so the note bar sees it down while handling
            // it; the return says whether the editor used the key.
            held.insert (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) c));
            return driver->key (juce::KeyPress (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) c)));
        }

        void keyUp (char c)
        {
            held.erase (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) c));
            driver->keyUp();
        }

        /** The note messages the instrument received, after a marker proved everything sent before it arrived. */
        Messages notesReceived()
        {
            // The marker leaves on the same ports after everything sent before it, so once the
            // instrument has it every earlier note has arrived; a new value each call keeps an old
            // marker from matching.
            controller.getPorts().sendController (1, 119, ++marker);
            const std::vector<juce::uint8> expected { 0xB0, 119, (juce::uint8) marker };
            EXPECT_TRUE (DeviceRig::waitUntil ([&]
            {
                const auto all = rig.received();
                return std::find (all.begin(), all.end(), expected) != all.end();
            }));

            Messages notes;
            // Status bytes 0x80 to 0x9F pass: note off and note on, on any channel.
            for (const auto& m : rig.received())
                if ((m[0] & 0xE0) == 0x80)
                    notes.push_back (m);

            // Cleared so the next call sees only what follows.
            rig.simulator.clearReceivedMessages();
            return notes;
        }

        DeviceRig::SimulatedRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MidiCntrState& controller = processor.getController();
        std::unique_ptr<TonvexAudioProcessorEditor> editor;
        std::unique_ptr<WindowDriver> driver;
        std::set<int> held;
        int marker = 0;
    };

    // Note on for channel 1, and note off with velocity 0.
    std::vector<juce::uint8> on (int note, int velocity) { return { 0x90, (juce::uint8) note, (juce::uint8) velocity }; }
    std::vector<juce::uint8> off (int note)              { return { 0x80, (juce::uint8) note, 0 }; }
}

//==============================================================================
TEST_F (EditorKeyboard, MouseVelocityIsFixedOrTakenFromWhereTheKeyIsHit)
{
    struct Case { int keyboardVelocity, key, y, velocity; };
    // With velocity 100 the key plays at 100 wherever it is hit; with 0, 3 or 5 the velocity
    // follows the depth: black keys from 5 at y 2 to 125 at y 99, white keys from 5 at y 56 to 124
    // at y 150.
    const Case cases[] = {
        { 100, 0, 140, 100 }, { 100, 1, 3, 100 },                       // a fixed velocity, wherever the key is hit
        { 3, 1, 2, 5 }, { 3, 1, 99, 125 }, { 3, 3, 60, 76 },             // black keys: the depth in their band
        { 0, 0, 56, 5 }, { 0, 0, 100, 60 }, { 5, 2, 150, 124 },         // white keys: the depth below 52 pixels
    };

    for (const auto& c : cases)
    {
        keyboard().getVelocityIndicator().setVelocity (c.keyboardVelocity);
        const auto at = keyPoint (c.key, c.y);
        driver->press (overlay(), at);
        driver->release (overlay(), at);

        // Key 0 is note 24 at the starting octave.
        const int note = 24 + c.key;
        EXPECT_EQ (notesReceived(), (Messages { on (note, c.velocity), off (note) }))
            << "velocity " << c.keyboardVelocity << ", key " << c.key << " at y " << c.y;
    }

    // The indicator was last set to 5, and the controller keeps that value.
    EXPECT_EQ (controller.getKeyboard().velocity.load(), 5) << "the indicator keeps the velocity in the controller";
}

TEST_F (EditorKeyboard, OctaveStripAt72LeavesTheTopKeysSilent)
{
    auto& strip = keyboard().getOctaveStrip();
    // A press 4 pixels from the strip's right end picks start note 72, octave 6.
    driver->press (strip, { strip.getWidth() - 4, 5 });
    driver->release (strip, { strip.getWidth() - 4, 5 });
    ASSERT_EQ (strip.getStartNote(), 72);
    EXPECT_EQ (controller.getKeyboard().octave.load(), 6);

    // 72 + 55 = 127 is the last MIDI note, so key 55 sounds while keys 56 and 64, which would be
    // 128 and 136, neither press nor send.
    for (const int key : { 0, 55, 56, 64 })
    {
        driver->press (overlay(), keyPoint (key));
        EXPECT_EQ (keyboard().getPiano().getKey (key).isPressed(), key <= 55) << "key " << key;
        driver->release (overlay(), keyPoint (key));
    }

    EXPECT_EQ (notesReceived(), (Messages { on (72, 100), off (72), on (127, 100), off (127) }));

    driver->press (strip, { 1, 5 });
    driver->release (strip, { 1, 5 });
    EXPECT_EQ (strip.getStartNote(), 0);
    EXPECT_EQ (controller.getKeyboard().octave.load(), 0);
}

TEST_F (EditorKeyboard, GlidingPlaysTheNextKeyOneMoveAfterReleasingTheLastAndLeavingLetsGo)
{
    driver->press (overlay(), keyPoint (0));
    // Leaving key 0 ends its note at once, but key 2 does not start on this move.
    driver->drag (overlay(), keyPoint (2));        // leaves key 0
    EXPECT_EQ (notesReceived(), (Messages { on (24, 100), off (24) }));

    driver->drag (overlay(), keyPoint (2) + juce::Point<int> (2, 0));
    driver->drag (overlay(), keyPoint (4));
    driver->drag (overlay(), keyPoint (4) + juce::Point<int> (0, 3));
    // The second move on key 2 plays 26; moving to key 4 ends 26, and the move after plays 28.
    EXPECT_EQ (notesReceived(), (Messages { on (26, 100), off (26), on (28, 100) }));

    // Off the piano with the button still held: nothing keeps sounding.
    driver->drag (overlay(), { keyPoint (4).x, -40 });
    EXPECT_EQ (notesReceived(), (Messages { off (28) }));
    EXPECT_FALSE (keyboard().getPiano().getKey (4).isPressed());

    driver->release (overlay(), { keyPoint (4).x, -40 });
    EXPECT_TRUE (notesReceived().empty());
}

TEST_F (EditorKeyboard, ComputerKeysPlayOnceAndSpaceSendsEveryNoteOff)
{
    driver->press (keyboard().getNoteBar(), { 5, 5 });
    driver->release (keyboard().getNoteBar(), { 5, 5 });
    ASSERT_TRUE (keyboard().getNoteBar().hasKeyboardFocus (false)) << "a click gives the note bar the keys";

    EXPECT_TRUE (keyDown ('z'));
    // Z is C3, note 36, at the note bar's velocity 100; held, it repeats but is sent only once.
    EXPECT_EQ (keyboard().getNoteBar().getMessage(), juce::String ("Play Chn: 1 Key: C3 Vel: 100"));
    EXPECT_TRUE (keyDown ('z'));                 // held: the key repeats
    EXPECT_EQ (notesReceived(), (Messages { on (36, 100) }));
    // Note 36 is key 12, counting from the piano's first note 24.
    EXPECT_TRUE (keyboard().getPiano().getKey (12).isPlayedByNoteBar()) << "the piano shows it";

    keyUp ('z');
    EXPECT_EQ (notesReceived(), (Messages { off (36) }));
    EXPECT_FALSE (keyboard().getPiano().getKey (12).isPlayedByNoteBar());

    EXPECT_TRUE (keyDown ('m'));
    EXPECT_TRUE (keyDown (' '));
    EXPECT_EQ (keyboard().getNoteBar().getMessage(), juce::String ("All Notes OFF"));

    // Space ends M's note 47 by sending note off for every one of the 128 notes.
    Messages expected { on (47, 100) };
    for (int n = 0; n < 128; ++n)
        expected.push_back (off (n));
    EXPECT_EQ (notesReceived(), expected);

    keyUp ('m');
    EXPECT_TRUE (notesReceived().empty()) << "Space already ended it";

    EXPECT_FALSE (driver->key (juce::KeyPress ('Q'))) << "a key the keyboard does not use goes on to the host";
    EXPECT_FALSE (driver->key (juce::KeyPress (juce::KeyPress::F1Key)));
    // Keys the keyboard does not use return false so the host can have them; the left arrow is
    // used.
    EXPECT_TRUE (driver->key (juce::KeyPress (juce::KeyPress::leftKey)));
}

TEST_F (EditorKeyboard, OctaveAndVelocityKeysStopAtTheirLimits)
{
    driver->press (keyboard().getNoteBar(), { 5, 5 });
    driver->release (keyboard().getNoteBar(), { 5, 5 });
    auto& bar = keyboard().getNoteBar();

    struct Case { char key; int times; const char* message; };
    // Octave stops at -2 and 8, velocity at 125 and 0, moving five per press from 100: five
    // presses reach 125 and 25 from there reach 0.
    const Case cases[] = {
        { 'o', 3, "Octave -2" }, { 'o', 1, "Octave -2" },
        { 'p', 9, "Octave 7" }, { 'p', 1, "Octave 8" }, { 'p', 1, "Octave 8" },
        { 'i', 5, "Note Velocity: 125" }, { 'i', 1, "Note Velocity: 125" },
        { 'u', 25, "Note Velocity: 0" }, { 'u', 1, "Note Velocity: 0" },
    };

    for (const auto& c : cases)
    {
        for (int i = 0; i < c.times; ++i)
            EXPECT_TRUE (keyDown (c.key));

        EXPECT_EQ (bar.getMessage(), juce::String (c.message)) << c.key << " x " << c.times;
        keyUp (c.key);
    }

    // Octave 8 gives base note 120.
    EXPECT_EQ (bar.getBaseNote(), 120);

    // At base note 120 the keys past G would play above the last MIDI note: nothing goes out.
    keyDown ('i');
    keyDown ('n');
    keyDown ('b');
    EXPECT_EQ (notesReceived(), (Messages { on (127, 5) }));
    keyUp ('b');
    keyUp ('n');
    EXPECT_EQ (notesReceived(), (Messages { off (127) }));
}

TEST_F (EditorKeyboard, DigitKeysSelectPages)
{
    driver->press (keyboard().getNoteBar(), { 5, 5 });
    driver->release (keyboard().getNoteBar(), { 5, 5 });
    auto& panel = main().getEditorPanel();

    // A digit reaches the panel through the controller's events: once the editor has taken
    // them all, the page is the one the digit chose ('0' chooses none).
    struct Case { char digit; int page; };
    // '8' chooses page 10, '9' page 11, and '0' keeps page 10.
    for (const auto& c : { Case { '3', 3 }, Case { '8', 10 }, Case { '0', 10 }, Case { '9', 11 }, Case { '1', 1 } })
    {
        EXPECT_TRUE (driver->key (juce::KeyPress (c.digit)));
        // The digit travels as a controller event; the check waits until the editor has taken
        // every waiting one.
        EXPECT_TRUE (pumpUntil ([&] { return ! controller.editorEvents().hasWaiting(); }));
        EXPECT_EQ (panel.getPage(), c.page) << c.digit;
    }
}

//==============================================================================
TEST_F (EditorKeyboard, NothingHangsWhenTheOctaveMovesTheFocusGoesOrTheTransportStops)
{
    driver->press (keyboard().getNoteBar(), { 5, 5 });
    driver->release (keyboard().getNoteBar(), { 5, 5 });

    keyDown ('z');
    keyDown ('p');                                  // one octave up while Z is held
    keyUp ('p');
    keyUp ('z');
    // After P raises the octave, Z's release still ends 36, the note that sounded, not 48.
    EXPECT_EQ (notesReceived(), (Messages { on (36, 100), off (36) })) << "the note that sounds goes off";

    keyDown ('x');
    keyboard().getNoteBar().giveAwayKeyboardFocus();
    // X at the raised base plays 50; giving the focus away ends it at once.
    EXPECT_EQ (notesReceived(), (Messages { on (50, 100), off (50) })) << "its key-up would go elsewhere";

    keyboard().getNoteBar().grabKeyboardFocus();
    keyDown ('c');
    // C plays 52 and the mouse on key 7 plays 31.
    driver->press (overlay(), keyPoint (7));

    PlayingHead head;
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    // Two blocks with a play head and then one without make the transport stop.
    processor.setPlayHead (&head);
    processor.prepareToPlay (48000.0, 256);
    processor.processBlock (audio, midi);
    processor.processBlock (audio, midi);
    processor.setPlayHead (nullptr);
    processor.processBlock (audio, midi);          // the transport has stopped

    ASSERT_TRUE (pumpUntil ([&] { return ! keyboard().getPiano().getKey (7).isPressed(); }));
    const auto notes = notesReceived();
    // On the stop the mouse note 31 goes off before the note-bar note 52, and the piano lets key 7
    // go.
    EXPECT_EQ (notes, (Messages { on (52, 100), on (31, 100), off (31), off (52) }));
    driver->release (overlay(), keyPoint (7));
}

TEST_F (EditorKeyboard, ClosingTheEditorSendsTheNoteOffsOfHeldKeys)
{
    driver->press (keyboard().getNoteBar(), { 5, 5 });
    driver->release (keyboard().getNoteBar(), { 5, 5 });
    keyDown ('v');
    driver->press (overlay(), keyPoint (12));
    // V plays 41 and key 12 plays 36.
    EXPECT_EQ (notesReceived(), (Messages { on (41, 100), on (36, 100) }));

    driver.reset();
    editor.reset();

    auto notes = notesReceived();
    // Sorted, because the test fixes which note offs are sent, not their order.
    std::sort (notes.begin(), notes.end());
    EXPECT_EQ (notes, (Messages { off (36), off (41) }));
}

//==============================================================================
TEST_F (EditorKeyboard, TheKeysAndWheelsFollowWhatIsPlayedOnTheInstrument)
{
    // The pitch wheel played with the mouse returns to the centre.
    auto& wheel = keyboard().getPitchWheel();
    driver->press (wheel, { 15, 60 });
    // The drag 20 pixels up takes the wheel from 64 to 84, and the release brings it back to 64.
    driver->drag (wheel, { 15, 40 });
    driver->release (wheel, { 15, 40 });
    EXPECT_EQ (wheel.getValue(), 64);

    controller.getPorts().sendController (1, 119, 99);
    // The marker controller proves both bends arrived before they are counted.
    ASSERT_TRUE (DeviceRig::waitUntil ([&] { return ! rig.received().empty() && rig.received().back()[1] == 119; }));
    Messages bends;
    for (const auto& m : rig.received())
        if (m[0] == 0xE0)
            bends.push_back (m);
    EXPECT_EQ (bends, (Messages { { 0xE0, 0x00, 0x54 }, { 0xE0, 0x00, 0x40 } })) << "84 x 128, then the centre, 8192";

    auto& piano = keyboard().getPiano();
    rig.simulator.playNote (60, 90);
    rig.simulator.sendPitchBend (12800);
    rig.simulator.sendController (1, 70);

    EXPECT_TRUE (pumpUntil ([&] { return piano.getKey (36).isInstrumentNote(); })) << "note 60 at octave 2 is key 36";
    // The instrument's bend and controller 1 only move the wheels: 12800 shows as pitch 100 (12800
    // / 128) and 70 as mod 70.
    EXPECT_TRUE (pumpUntil ([&] { return keyboard().getPitchWheel().getValue() == 100; }));
    EXPECT_TRUE (pumpUntil ([&] { return keyboard().getModWheel().getValue() == 70; }));

    rig.simulator.releaseNote (60);
    EXPECT_TRUE (pumpUntil ([&] { return ! piano.getKey (36).isInstrumentNote(); }));
    EXPECT_TRUE (notesReceived().empty()) << "what the instrument plays is only shown";
}

TEST_F (EditorKeyboard, TheGripMovesThePanelAndASmallMoveSnapsBack)
{
    auto& kb = keyboard();
    const int home = main().getEditorPanel().getBottom();
    ASSERT_EQ (kb.getY(), home);

    struct Case { int dy, top, after; };
    // 300 up stays, 100 up and 80 down snap back home, and 5000 up stops at 54.
    for (const auto& c : { Case { -300, home - 300, home - 300 }, Case { -100, home - 100, home },
                           Case { 80, home + 80, home }, Case { -5000, 54, 54 } })
    {
        // Each case starts with the panel at home.
        kb.setTopLeftPosition (0, home);
        const auto start = editor->getLocalPoint (&kb, juce::Point<int> (300, 10));
        driver->press (*editor, start);
        driver->drag (*editor, start.translated (0, c.dy / 2));
        driver->drag (*editor, start.translated (0, c.dy));
        EXPECT_EQ (kb.getY(), c.top) << c.dy;
        driver->release (*editor, start.translated (0, c.dy));
        // The snap back is waited for through the message loop, and the further pump checks that
        // the panel stays there.
        EXPECT_TRUE (pumpUntil ([&] { return kb.getY() == c.after; })) << c.dy << ": " << kb.getY();
        pump();
        EXPECT_EQ (kb.getY(), c.after) << c.dy;
    }
}

TEST_F (EditorKeyboard, ScreenshotOfTheKeyboardWithKeysHeld)
{
    driver->press (keyboard().getNoteBar(), { 5, 5 });
    driver->release (keyboard().getNoteBar(), { 5, 5 });
    // The mod wheel at 90 is only shown; the instrument's 67 and 43 light keys, 43 being key 19.
    keyboard().getModWheel().setWheel (90, false);
    rig.simulator.playNote (67, 90);
    rig.simulator.playNote (43, 90);
    ASSERT_TRUE (pumpUntil ([&] { return keyboard().getPiano().getKey (19).isInstrumentNote(); }));

    driver->press (overlay(), keyPoint (28));
    driver->drag (overlay(), keyPoint (28));
    keyDown ('z');
    keyDown ('c');
    keyDown ('b');
    // Lets the held keys paint before the snapshots.
    pump (100);

    EXPECT_TRUE (saveScreenshot (snapshot (keyboard()), "keyboard-keys-held"));
    // The left 600 by 172 of the keyboard at twice the scale.
    EXPECT_TRUE (saveScreenshot (keyboard().createComponentSnapshot ({ 0, 0, 600, 172 }, true, 2.0f), "keyboard-keys-held-left-2x"));
    EXPECT_TRUE (saveScreenshot (snapshot (main()), "editor-keyboard-keys-held"));
    driver->release (overlay(), keyPoint (28));
}
