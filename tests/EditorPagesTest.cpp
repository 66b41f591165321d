// The parameter pages: every kind of control edits its parameter on the one
// path (control, processor, model, NRPN to the instrument, echo back) and
// shows a value only once the echo arrives; the strip's pages, zoom and focus
// view; and what the instrument changes reaches the controls.

#include "DeviceRig.h"
#include <map>
#include <set>
#include <tuple>
#include "EditorTestSupport.h"

#include "editor/EditorPanel.h"
#include "editor/MainComp.h"
#include "host/TonvexAudioProcessor.h"
#include "editor/controls/PanelDrawing.h"
#include "model/ParDes.h"

using namespace EditorTest;

namespace
{
    struct ScopedDisplay
    {
        // Sets a fixed display area for this file's panels and sets it back to an empty rectangle
        // on destruction.
        explicit ScopedDisplay (juce::Rectangle<int> area) { MainComp::setDisplayAreaForTesting (area); }
        ~ScopedDisplay() { MainComp::setDisplayAreaForTesting ({}); }
    };

    /** Captures the value menus instead of popping them up. */
    struct MenuCatcher
    {
        MenuCatcher()
        {
            // While a catcher lives every value menu is recorded here instead of popping up, so a
            // test can choose an item with handleValueMenu.
            StsCont::setMenuHandlerForTesting ([this] (StsCont& c, const juce::PopupMenu& m)
            {
                control = &c;
                menu = m;
                ++opened;
            });
        }

        // The handler captures this object, so it is removed before the catcher goes.
        ~MenuCatcher() { StsCont::setMenuHandlerForTesting (nullptr); }

        /** The item ids and texts of the last menu. */
        std::vector<std::pair<int, juce::String>> items() const
        {
            // Collects each item's id and text in menu order; ids start at 1.
            std::vector<std::pair<int, juce::String>> result;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                result.emplace_back (it.getItem().itemID, it.getItem().text);
            return result;
        }

        // The control whose menu was last opened; stays null when no menu opened.
        StsCont* control = nullptr;
        juce::PopupMenu menu;
        // Counts menus opened, so a test can check that a click opened one or none.
        int opened = 0;
    };

    //==============================================================================
    /** The panel with the simulated instrument on the ports. The panel's events are
        delivered by deliver(), as the main component's dispatcher does. */
    struct PagesWithInstrument : public ::testing::Test
    {
        PagesWithInstrument()
        {
            // A fixed size and zoom 1 keep the control positions the tests use stable.
            panel.setBounds (0, 0, 1200, 710);
            panel.setZoom (1.0f);

            // Start from the instrument's edit buffer, so that both hold the same program.
            controller.sendRequest (MidiCntrState::editBufferRequest, 0, 0);
            EXPECT_TRUE (pumpUntil ([&] { return controller.currentProgramData() == rig.simulator.editBuffer(); }, 5000));
            // Events from that load are handed to the panel and then the instrument's log is
            // cleared, so tests see only their own sends.
            deliver();
            rig.simulator.clearReceivedMessages();
        }

        /** Hands the controller's events to the panel; returns the parameter events among them. */
        std::vector<DeviceEvent> deliver()
        {
            std::vector<DeviceEvent> parameterEvents;

            // drain hands over every queued event once; events that are not parameter changes are
            // acted on here but left out of the returned list.
            controller.editorEvents().drain ([&] (const DeviceEvent& e)
            {
                if (e.kind == DeviceEvent::Kind::parameter)
                {
                    parameterEvents.push_back (e);
                    panel.updateParameter (e.index, e.value, false);
                }
                else if (e.kind == DeviceEvent::Kind::refresh)
                {
                    panel.refreshAll();
                }
                else if (e.kind == DeviceEvent::Kind::sliders)
                {
                    panel.updateSliders();
                }
                else if (e.kind == DeviceEvent::Kind::latch)
                {
                    // Latch events number latches from 1, the panel from 0; the latch's value is
                    // read from the controller's model.
                    const int which = e.index - 1;
                    panel.updateLatch (which, controller.getValue (ParameterTable::sliderLatch1Index + which));
                }
            });

            return parameterEvents;
        }

        /** Waits until the control shows v (events delivered on the way). */
        bool waitForShown (StsCont& c, int v)
        {
            // Delivers on every poll, since the shown value only changes when the echo event is
            // handed to the panel.
            return pumpUntil ([&] { deliver(); return c.getShownValue() == v; });
        }

        /** Sets a parameter as the instrument does and waits until its change has been shown. */
        void setOnInstrument (StsCont& c, int v)
        {
            // The instrument changes the value and sends it; the wait is for that exact event so a
            // value that was already there does not count as arrived.
            rig.simulator.turnKnob (c.getModelIndex(), v);
            const auto code = DeviceEvent::parameterChange (c.getModelIndex(), v);
            ASSERT_TRUE (pumpUntil ([&]
            {
                const auto events = deliver();
                return std::find (events.begin(), events.end(), code) != events.end();
            })) << c.getLabel() << " " << c.getModelIndex();
            // Once the event has been delivered the control must show the value at once.
            ASSERT_EQ (c.getShownValue(), v);
        }

        /** Sends a marker after everything queued and waits for it: afterwards the instrument
            has received everything sent before it. */
        void flushToInstrument() { ASSERT_TRUE (rig.flushFrom (controller)); }

        /** Forgets what the instrument received so far, once everything sent has arrived. */
        void clearInstrumentLog()
        {
            // Waits until everything sent so far has reached the instrument before clearing, so no
            // late message shows up in the next log.
            flushToInstrument();
            rig.simulator.clearReceivedMessages();
        }

        /** Everything the instrument received before the marker. */
        std::vector<std::vector<juce::uint8>> receivedBeforeMarker()
        {
            flushToInstrument();
            auto all = rig.received();
            // The last message received is the marker itself, which is dropped.
            all.pop_back();
            return all;
        }

        StsCont& control (int layer, int group, int index)
        {
            // Indexes below 512 are layer-A numbers moved into layer B by adding 512: layer 1,
            // index 77 finds model index 589; higher indexes such as the slider latches are used
            // unchanged.
            auto* c = panel.getGroup (layer, group).findControl (index + (index < 512 ? 512 * layer : 0));
            // A missing control fails the check, but the reference is still formed from the null
            // pointer.
            EXPECT_NE (c, nullptr) << "group " << group << " index " << index;
            return *c;
        }

        ScopedDisplay display { { 0, 0, 1920, 1200 } };
        DeviceRig::SimulatedRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MidiCntrState& controller = processor.getController();
        // The panel is used without a main component; deliver plays the part of the main
        // component's event dispatcher.
        EditorPanel panel { processor };
        MenuCatcher menus;
    };

    void dragBy (StsCont& c, std::initializer_list<juce::Point<int>> moves)
    {
        // Every move is relative to the hot spot where the press happened, not to the previous
        // move.
        const auto at = c.hotSpot();
        press (c, at.x, at.y);
        juce::Point<int> last = at;
        for (auto m : moves)
        {
            last = at + m;
            drag (c, last.x, last.y, at);
        }
        // Releases at the last point reached; with no moves that is the press point.
        release (c, last.x, last.y, at);
    }

    void clickAt (StsCont& c, juce::Point<int> p)
    {
        press (c, p.x, p.y);
        // The release is given the press point as its mouse-down position.
        release (c, p.x, p.y, p);
    }
}

//==============================================================================
TEST_F (PagesWithInstrument, EveryKindOfControlEditsThroughTheInstrumentAndShowsTheEcho)
{
    // clickSecondLed presses 40 × scale pixels right of the hot spot, where the second lamp of a
    // three-state control is.
    enum Action { clickLed, clickSecondLed, dragRight, dragUp, wheelUp, wheelDown, menuItem };

    struct Row
    {
        const char* what;
        int layer, group, index, start;
        Action action;
        int amount, expected;
        const char* text;
    };

    // Each row starts the control at start on the instrument, applies the action with its amount
    // and expects both the value and the display text.
    const Row rows[] = {
        { "toggle, on/off",                  0, 1, 52, 0, clickLed, 0, 1, "ON" },
        { "toggle back off",                 0, 8, 148, 1, clickLed, 0, 0, "OFF" },
        { "centred toggle",                  0, 3, 88, 0, clickLed, 0, 1, "ON" },
        { "three-state, second LED",         0, 15, 425, 0, clickSecondLed, 0, 2, "Stack A+B" },
        { "three-state, first LED",          0, 15, 425, 2, clickLed, 0, 1, "Split A|B" },
        { "knob, plain number",              0, 1, 8, 100, dragRight, 10, 110, "110" },
        { "knob, note name",                 0, 1, 0, 60, dragRight, 12, 72, "C6" },
        { "knob, signed 50",                 0, 1, 4, 50, dragUp, 7, 57, "7" },
        { "knob, signed 64",                 0, 1, 29, 64, dragUp, 3, 67, "3" },
        { "knob, signed 127, wheel",         0, 3, 168, 127, wheelUp, 0, 128, "1" },
        { "knob, tempo from 30",             0, 14, 256, 120, dragRight, 5, 125, "125 bpm" },
        { "knob past 127 on a 0..255 range", 0, 7, 96, 120, dragRight, 20, 140, "140" },
        { "layer-B knob, wheel",             1, 2, 77, 20, wheelDown, 0, 19, "19" },
        { "selector, oscillator shape",      0, 1, 12, 1, menuItem, 4, 4, "Sine" },
        { "selector, character wave",        1, 1, 17, 0, menuItem, 11, 11, "Meh" },
        { "selector, glide mode",            0, 1, 72, 0, menuItem, 2, 2, "FixTime" },
        { "selector, pitch-bend range",      0, 1, 74, 2, menuItem, 12, 12, "1 Octave" },
        { "selector, delay time sync",       0, 7, 101, 0, menuItem, 8, 8, "Dotted 1/4." },
        { "selector, delay filter",          0, 7, 124, 0, menuItem, 1, 1, "Highpass" },
        { "selector, LFO sync",              0, 8, 133, 0, menuItem, 5, 5, "8th " },
        { "selector, LFO shape",             0, 8, 136, 0, menuItem, 3, 3, "Square" },
        { "selector, destination",           0, 8, 144, 0, menuItem, 53, 53, "Delay All Time" },
        { "selector, last destination",      0, 11, 238, 0, menuItem, 104, 104, "Mod 16 Amount" },
        { "selector, mod source",            1, 11, 206, 0, menuItem, 14, 14, "Mod Wheel" },
        { "selector, unison mode",           0, 13, 259, 0, menuItem, 1, 1, "All Voices" },
        { "selector, key assignment",        0, 13, 260, 0, menuItem, 5, 5, "Last Retrig" },
        { "selector, arp clock divide",      0, 14, 298, 0, menuItem, 3, 3, "1/8 Half Swing" },
        { "selector, arp mode",              0, 14, 294, 0, menuItem, 2, 2, "Up + Down" },
        { "selector, arp range",             0, 14, 295, 0, menuItem, 2, 2, "3 Octaves" },
        { "selector, arp repeats",           0, 14, 299, 0, menuItem, 3, 3, "3" },
        { "selector, split point",           0, 15, 424, 60, menuItem, 61, 61, "C#5" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto& c = control (row.layer, row.group, row.index);
        // The start value is set on the instrument, so the edit under test always changes the
        // value.
        setOnInstrument (c, row.start);
        clearInstrumentLog();

        const auto hot = c.hotSpot();
        switch (row.action)
        {
            case clickLed:       clickAt (c, hot); break;
            // The second lamp lies 40 units right at scale 1, rounded after scaling.
            case clickSecondLed: clickAt (c, hot + juce::Point<int> (juce::roundToInt (40 * c.getScale()), 0)); break;
            case dragRight:      dragBy (c, { { row.amount, 0 } }); break;
            case dragUp:         dragBy (c, { { 0, -row.amount } }); break;
            case wheelUp:        wheel (c, 0.2f); break;
            case wheelDown:      wheel (c, -0.2f); break;
            case menuItem:
            {
                // The click must open exactly one menu, and that menu must belong to this control.
                const int opened = menus.opened;
                clickAt (c, hot);
                ASSERT_EQ (menus.opened, opened + 1);
                ASSERT_EQ (menus.control, &c);
                // Item ids are the value plus one, so amount + 1 chooses the value amount.
                c.handleValueMenu (row.amount + 1);
                break;
            }
        }

        // Nothing is shown before the echo comes back.
        EXPECT_EQ (c.getShownValue(), row.start);

        // On failure, the shown value and the model's value are both printed.
        ASSERT_TRUE (waitForShown (c, row.expected)) << c.getShownValue() << " " << controller.getValue (c.getModelIndex());
        EXPECT_EQ (c.getValueText(), juce::String (row.text));
        // The edit must also land in the simulator's edit buffer and in the controller's model.
        EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer()[(size_t) c.getModelIndex()] == row.expected; }));
        EXPECT_EQ (controller.getValue (c.getModelIndex()), row.expected);
    }
}

TEST_F (PagesWithInstrument, AnEditReachesTheInstrumentAsTheNrpnOfItsParameter)
{
    struct Case { int layer, group, index, start, expected; std::vector<int> bytes; };

    // Level 1 is NRPN 2; layer-B Girth is NRPN 81 + 512; FM 1 (0..255) needs both data bytes.
    const Case cases[] = {
        { 0, 1, 8, 100, 101, { 0xB0, 99, 0, 0xB0, 98, 2, 0xB0, 6, 0, 0xB0, 38, 101 } },
        { 1, 2, 77, 20, 21, { 0xB0, 99, 4, 0xB0, 98, 81, 0xB0, 6, 0, 0xB0, 38, 21 } },
        { 0, 1, 32, 127, 128, { 0xB0, 99, 0, 0xB0, 98, 7, 0xB0, 6, 1, 0xB0, 38, 0 } },
    };

    for (const auto& t : cases)
    {
        auto& c = control (t.layer, t.group, t.index);
        setOnInstrument (c, t.start);
        clearInstrumentLog();

        // A wheel turn of 0.5 moves each case's value by exactly one step.
        wheel (c, 0.5f);
        std::vector<int> bytes;
        // All messages are joined into one byte list, which the cases spell out as four 3-byte
        // controller messages.
        for (const auto& m : receivedBeforeMarker())
            bytes.insert (bytes.end(), m.begin(), m.end());

        // When the channel is not 1, the status byte of every 3-byte message is rewritten to 0xB0,
        // so the expected bytes hold on any channel.
        if (controller.getMidiChannel() != 1)
            for (size_t i = 0; i < bytes.size(); i += 3)
                bytes[i] = 0xB0;

        // NRPN number 593 (81 + 512) is sent as 4 and 81, since 4 × 128 + 81 = 593; value 128 is
        // sent as data bytes 1 and 0.
        EXPECT_EQ (bytes, t.bytes) << c.getLabel();
    }
}

TEST_F (PagesWithInstrument, KnobDragStepsFollowTheRange)
{
    // A small range (maximum below 15) takes 15 pixels a step, any other range one pixel.
    StsCont small (0);
    // An extra knob with the arpeggiator's clock parameter index, built here because the test
    // needs a control whose range is below 15.
    small.configure (298, "Clock", 0, 16, 65, 72, 0, 10, StsCont::knob, ParDes::arpClockDivide);
    // immediate edits are sent as single gestures, others as move gestures, the same split the
    // panel's controls use.
    small.onValueChange = [this] (int index, int value, bool immediate)
    {
        processor.applyEdit ({ ProgramEdit::Origin::editor, index, value,
                               immediate ? ProgramEdit::Gesture::single : ProgramEdit::Gesture::move });
    };
    panel.getGroup (0, 14).addAndMakeVisible (small);

    struct Case { StsCont* c; int start, pixels, expected; };
    auto& level = control (0, 1, 8);
    // Small range: 14 pixels stay at 0, 15 give 1, 44 give 2 since 44 / 15 ≈ 2.9, 45 give 3, and
    // -30 from 2 gives 0; level moves one step per pixel, so 10 + 37 = 47.
    const Case cases[] = {
        { &small, 0, 14, 0 }, { &small, 0, 15, 1 }, { &small, 0, 44, 2 }, { &small, 0, 45, 3 }, { &small, 2, -30, 0 },
        { &level, 10, 1, 11 }, { &level, 10, 37, 47 }, { &level, 50, -20, 30 },
    };

    for (const auto& t : cases)
    {
        auto& c = *t.c;
        // Wait for the turn itself: a value that already was the start would let it land after the drag.
        rig.simulator.turnKnob (c.getModelIndex(), t.start);
        const auto turned = DeviceEvent::parameterChange (c.getModelIndex(), t.start);
        ASSERT_TRUE (pumpUntil ([&] { const auto e = deliver(); return std::find (e.begin(), e.end(), turned) != e.end(); }));
        // Shows the start directly, since deliver cannot reach a control that no group lists.
        c.showValue (t.start, {});    // the extra knob is in no group's list, so it is shown here

        // The drag passes its halfway point before the end, as a real drag would.
        dragBy (c, { { t.pixels / 2, 0 }, { t.pixels, 0 } });
        // The flush makes the instrument hold every edit before the model is polled.
        flushToInstrument();
        EXPECT_TRUE (pumpUntil ([&] { deliver(); return controller.getValue (c.getModelIndex()) == t.expected; }))
            << c.getLabel() << " " << t.pixels << " pixels from " << t.start;
        EXPECT_EQ (rig.simulator.editBuffer()[(size_t) c.getModelIndex()], t.expected);
    }
}

TEST_F (PagesWithInstrument, DraggingPastTheMaximumSendsTheMaximumOnce)
{
    // Level moves one step per pixel, so from 100 a drag of 10 gives 110 and anything past 27
    // reaches the maximum 127.
    auto& c = control (0, 1, 8);
    setOnInstrument (c, 100);
    clearInstrumentLog();
    deliver();

    // Some echoes arrive in the middle of the drag, others only after later drag events.
    const auto at = c.hotSpot();
    press (c, at.x, at.y);
    std::vector<DeviceEvent> events;
    // Events are delivered only after the moves of 10 and 50 and after release, so some echoes
    // arrive while the drag goes on.
    for (int dx : { 10, 30, 40, 50 })
    {
        drag (c, at.x + dx, at.y, at);
        if (dx == 10 || dx == 50)
        {
            auto e = deliver();
            events.insert (events.end(), e.begin(), e.end());
        }
    }
    drag (c, at.x + 60, at.y, at);
    release (c, at.x + 60, at.y, at);
    auto e = deliver();
    events.insert (events.end(), e.begin(), e.end());

    // Moves of 30, 40, 50 and 60 all reach 127; only one change to 127 may be echoed and sent.
    EXPECT_EQ (events, (std::vector<DeviceEvent> { DeviceEvent::parameterChange (8, 110), DeviceEvent::parameterChange (8, 127) }));

    std::vector<int> dataBytes;
    for (const auto& m : receivedBeforeMarker())
        if (m.size() == 3 && m[1] == 38)
            dataBytes.push_back (m[2]);

    // Each NRPN data byte on controller 38 is the low value byte; only 110 and 127 reach the
    // instrument.
    EXPECT_EQ (dataBytes, (std::vector<int> { 110, 127 }));
    EXPECT_EQ (c.getShownValue(), 127);
}

TEST_F (PagesWithInstrument, TheValueMenuListsEveryValueAndADismissedMenuChangesNothing)
{
    auto& shape = control (0, 1, 12);
    setOnInstrument (shape, 3);
    clearInstrumentLog();

    clickAt (shape, shape.hotSpot());
    ASSERT_EQ (menus.control, &shape);
    const auto items = menus.items();
    // Twenty shapes, ids 1 to 20, from "Off" to "Violet Noise".
    ASSERT_EQ (items.size(), 20u);
    EXPECT_EQ (items.front(), std::make_pair (1, juce::String ("Off")));
    EXPECT_EQ (items.back(), std::make_pair (20, juce::String ("Violet Noise")));

    // Id 0 is a dismissed menu: nothing is sent and the shown and model values stay 3.
    shape.handleValueMenu (0);
    EXPECT_TRUE (receivedBeforeMarker().empty());
    deliver();
    EXPECT_EQ (shape.getShownValue(), 3);
    EXPECT_EQ (controller.getValue (12), 3);

    // A press on the label below the bar, or a release that left the bar, opens no menu.
    const int opened = menus.opened;
    // A click 3 pixels above the bottom edge hits the label below the bar, and a press on the bar
    // that is released there also opens no menu.
    clickAt (shape, { shape.getWidth() / 2, shape.getHeight() - 3 });
    press (shape, shape.hotSpot().x, shape.hotSpot().y);
    release (shape, shape.hotSpot().x, shape.getHeight() - 3, shape.hotSpot());
    EXPECT_EQ (menus.opened, opened);
}

TEST_F (PagesWithInstrument, ARightClickNeverEditsAndAsksForTheFocusView)
{
    // One control of each kind, pressed, dragged, released and wheeled... with the right button.
    const std::pair<int, int> controls[] = { { 1, 52 }, { 1, 8 }, { 1, 12 }, { 15, 425 }, { 3, 88 } };

    for (auto [group, index] : controls)
    {
        auto& c = control (0, group, index);
        SCOPED_TRACE (c.getLabel().toStdString());
        int focusRequests = 0;
        // The control's own focus handler is kept and put back, so the panel's handler is not lost
        // after this control.
        auto keep = c.onFocusRequest;
        c.onFocusRequest = [&] { ++focusRequests; };

        const int before = c.getShownValue();
        clearInstrumentLog();
        const auto at = c.hotSpot();
        // The last argument of press and mouseAt makes each event a right-button event.
        press (c, at.x, at.y, true);
        c.mouseDrag (mouseAt (c, at + juce::Point<int> (30, -30), at, true));
        c.mouseUp (mouseAt (c, at, at, true));
        c.onFocusRequest = keep;

        // Exactly one focus request comes from the whole press, drag and release, and no menu
        // opens.
        EXPECT_EQ (focusRequests, 1);
        EXPECT_EQ (menus.control, nullptr);
        EXPECT_TRUE (receivedBeforeMarker().empty());
        deliver();
        EXPECT_EQ (c.getShownValue(), before);
    }
}

TEST_F (PagesWithInstrument, AtZoomHalfAClickOpensTheFocusViewAndTheNextClickEdits)
{
    // At zoom 0.5 the first click opens the focus view instead of changing the value.
    panel.setZoom (0.5f);
    auto& sync = control (0, 1, 52);
    setOnInstrument (sync, 0);
    clearInstrumentLog();

    clickAt (sync, sync.hotSpot());
    EXPECT_TRUE (panel.isFocusActive());
    EXPECT_EQ (panel.getFocusGroup(), &panel.getGroup (0, 1));
    EXPECT_TRUE (receivedBeforeMarker().empty());
    // Waits until the zoom movement has stopped with the group at full scale or larger.
    EXPECT_TRUE (pumpUntil ([&] { return ! panel.isMoving()
                                         && panel.getGroup (0, 1).getScale() >= 1.0f; }));

    // The group is drawn large enough now: the same click edits.
    EXPECT_GE (sync.getScale(), StsCont::minimumEditingScale);
    // Then waits 250 ms more before the click that edits.
    pump (250);
    clickAt (sync, sync.hotSpot());
    EXPECT_TRUE (waitForShown (sync, 1));
    EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer()[52] == 1; }));

    // A click on a shade beside the group leaves the focus view and restores the zoom.
    panel.getShade (1).mouseDown (mouseAt (panel.getShade (1), { 2, 2 }));
    EXPECT_FALSE (panel.isFocusActive());
    EXPECT_FLOAT_EQ (panel.getGroup (0, 1).getScale(), 0.5f);
    EXPECT_FALSE (panel.getShade (1).isShown());
}

TEST_F (PagesWithInstrument, EnvelopeHandlesWriteThroughTheKnobsAndAnUnchangedDragSendsNothing)
{
    auto& group = panel.getGroup (0, 5);
    auto& env = *group.getEnvelope();
    auto& attack = control (0, 5, 181);
    auto& sustain = control (0, 5, 189);
    setOnInstrument (attack, 20);
    setOnInstrument (sustain, 60);
    // The envelope reads its stages from the knobs' values, so the instrument's settings show in
    // it.
    EXPECT_FLOAT_EQ (env.getStage (Envel::attack), 20.0f);
    EXPECT_FLOAT_EQ (env.getStage (Envel::sustain), 60.0f);
    clearInstrumentLog();

    // Out and back to where it started.
    const auto peak = env.handlePosition (0).toInt();
    env.mouseDown (mouseAt (env, peak));
    env.mouseDrag (mouseAt (env, peak + juce::Point<int> (15, 0), peak));
    EXPECT_EQ (env.getDragText(), juce::String ("30"));
    env.mouseDrag (mouseAt (env, peak, peak));
    env.mouseUp (mouseAt (env, peak, peak));
    // The envelope writes its handles through the knobs after a delay; once the pending write has
    // ended, a drag back to its start has sent nothing.
    ASSERT_TRUE (env.isWritePending());
    ASSERT_TRUE (pumpUntil ([&] { return ! env.isWritePending(); }));
    EXPECT_TRUE (receivedBeforeMarker().empty());

    // The sustain segment: up 15 pixels raises sustain by 10; attack stays.
    const auto segment = env.handlePosition (1).toInt();
    EXPECT_EQ (env.handleAt (segment.toFloat()), 1);
    env.mouseDown (mouseAt (env, segment));
    env.mouseDrag (mouseAt (env, segment + juce::Point<int> (0, -15), segment));
    env.mouseUp (mouseAt (env, segment + juce::Point<int> (0, -15), segment));
    // The knob still shows 60 right after release, until the echo of 70 arrives.
    EXPECT_EQ (sustain.getShownValue(), 60);
    EXPECT_TRUE (waitForShown (sustain, 70));
    EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer()[189] == 70; }));
    EXPECT_EQ (attack.getShownValue(), 20);
    EXPECT_EQ (rig.simulator.editBuffer()[181], 20);
}

TEST_F (PagesWithInstrument, WaveSketchesFollowShapeAndAmount)
{
    auto& shape = control (1, 1, 13);
    auto& amount = control (1, 1, 29);
    setOnInstrument (shape, 2);
    setOnInstrument (amount, 100);
    // Sketch 1 of layer B's oscillator group draws the wave shape and amount of layer B's
    // parameters 13 and 29.
    const auto* sketch = panel.getGroup (1, 1).getSketch (1);
    EXPECT_EQ (sketch->getWaveType(), 2);
    EXPECT_EQ (sketch->getAmount(), 100);
    // Layer A's sketch follows the model's parameter 13 rather than layer B's value.
    EXPECT_EQ (panel.getGroup (0, 1).getSketch (1)->getWaveType(), controller.getValue (13));

    // Every shape draws something different from its neighbour and from "off".
    for (int type = 1; type < 20; ++type)
    {
        // Sketches are compared by their path text in a 32 × 17 box: each shape against the one
        // before, and amount 0 against 127.
        const juce::Rectangle<float> r (0, 0, 32, 17);
        EXPECT_NE (PanelDrawing::waveSketch (type, 64, r).toString(), PanelDrawing::waveSketch (type - 1, 64, r).toString()) << type;
        EXPECT_NE (PanelDrawing::waveSketch (type, 0, r).toString(), PanelDrawing::waveSketch (type, 127, r).toString()) << type;
    }
}

TEST_F (PagesWithInstrument, ParametersReachOnlyTheirOwnControl)
{
    auto& girthA = control (0, 2, 77);
    auto& girthB = control (1, 2, 77);
    setOnInstrument (girthA, 10);
    setOnInstrument (girthB, 20);

    // Index 512 + 77 reaches only layer B's Girth; layer A's keeps 10.
    panel.updateParameter (512 + 77, 99, false);
    EXPECT_EQ (girthB.getShownValue(), 99);
    EXPECT_EQ (girthA.getShownValue(), 10);

    // No control shows parameter 24 (group 0): nothing anywhere changes.
    panel.updateParameter (24, 5, true);
    // 1023 is also shown by no control, so neither update changes anything.
    panel.updateParameter (1023, 5, true);
    EXPECT_EQ (girthA.getShownValue(), 10);

    // The shown value is only redrawn when forced.
    girthA.forgetShownValue();
    girthA.showValue (10, "stale");
    // An unforced update with the same value does not redraw, so "stale" stays; a forced one
    // redraws "10".
    panel.updateParameter (77, 10, false);
    EXPECT_EQ (girthA.getValueText(), juce::String ("stale"));
    panel.updateParameter (77, 10, true);
    EXPECT_EQ (girthA.getValueText(), juce::String ("10"));
}

TEST_F (PagesWithInstrument, SlidersAndLatchesPlayTheTouchControls)
{
    auto& group = panel.getGroup (0, 0);
    auto& latch = control (0, 0, ParameterTable::sliderLatch1Index);
    auto& slider = *group.getSlider (0);
    clearInstrumentLog();

    // Without the latch the slider returns to 0 on release.
    slider.mouseDown (mouseAt (slider, { 20, 30 }));
    slider.mouseUp (mouseAt (slider, { 20, 30 }));
    auto sent = receivedBeforeMarker();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0][1], 14);
    EXPECT_EQ (sent[0][2], 97);
    EXPECT_EQ (sent[1][2], 0);
    deliver();

    // Turns on the first slider's latch through the same edit path; after that a release keeps the
    // slider's value.
    clickAt (latch, latch.hotSpot());
    ASSERT_TRUE (waitForShown (latch, 1));
    EXPECT_EQ (controller.getValue (ParameterTable::sliderLatch1Index), 1);
    clearInstrumentLog();

    slider.mouseDown (mouseAt (slider, { 20, 60 }));
    slider.mouseUp (mouseAt (slider, { 20, 60 }));
    sent = receivedBeforeMarker();
    // With the latch on, only the press's value 67 is sent and the slider keeps its position.
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0][2], 67);
    deliver();
    EXPECT_EQ (slider.getPosition(), 67);

    // The pad plays both sliders; only the unlatched one (slider 2) returns to 0.
    auto& pad = *group.getPad();
    clearInstrumentLog();
    // The pad sets slider 1 (controller 14) to 64 and slider 2 (controller 15) to 65; on release
    // only slider 2, which is not latched, goes back to 0.
    pad.mouseDown (mouseAt (pad, { 45, 44 }));
    pad.mouseUp (mouseAt (pad, { 45, 44 }));
    sent = receivedBeforeMarker();
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_EQ (std::vector<int> (sent[0].begin() + 1, sent[0].end()), (std::vector<int> { 14, 64 }));
    EXPECT_EQ (std::vector<int> (sent[1].begin() + 1, sent[1].end()), (std::vector<int> { 15, 65 }));
    EXPECT_EQ (std::vector<int> (sent[2].begin() + 1, sent[2].end()), (std::vector<int> { 15, 0 }));
    // The pad's position follows the sliders after release: vertical 64 and horizontal 0.
    EXPECT_EQ (pad.getVertical(), 64);
    EXPECT_EQ (pad.getHorizontal(), 0);
}

//==============================================================================
TEST_F (PagesWithInstrument, PagesPlaceTheGroupsOfTheirColumns)
{
    // A group is visible when any part of it lies horizontally within the panel.
    const auto visible = [&] (int layer, int slot)
    {
        auto& g = panel.getGroup (layer, slot);
        return g.getRight() > 0 && g.getX() < panel.getWidth();
    };

    // Page 1 shows only groups 1 and 2: layer A above and layer B below from y 374.
    panel.selectPage (1);
    for (int slot = 0; slot < 15; ++slot)
        EXPECT_EQ (visible (0, slot), slot == 1 || slot == 2) << "page 1, group " << slot;
    EXPECT_EQ (panel.getGroup (0, 1).getBounds(), juce::Rectangle<int> (0, 54, 950, 319));
    EXPECT_EQ (panel.getGroup (1, 2).getBounds(), juce::Rectangle<int> (954, 374, 246, 319));

    // Page 3 puts groups 5 and 3 in a column, with 4 and 12 to their right; layer B's group 3 lies
    // below.
    panel.selectPage (3);
    auto& vca = panel.getGroup (0, 5);
    auto& lpf = panel.getGroup (0, 3);
    EXPECT_EQ (vca.getBounds(), juce::Rectangle<int> (0, 54, 700, 160));
    EXPECT_EQ (lpf.getBounds(), juce::Rectangle<int> (0, 214, 700, 160));
    EXPECT_EQ (panel.getGroup (0, 4).getBounds(), juce::Rectangle<int> (704, 54, 160, 160));
    EXPECT_EQ (panel.getGroup (0, 12).getBounds(), juce::Rectangle<int> (704, 214, 160, 160));
    EXPECT_EQ (panel.getGroup (1, 3).getBounds(), juce::Rectangle<int> (0, 534, 700, 160));
    EXPECT_FALSE (visible (0, 2));

    // Page 100 shows no group of either layer.
    panel.selectPage (100);
    for (int layer = 0; layer < 2; ++layer)
        for (int slot = 0; slot < 15; ++slot)
            EXPECT_FALSE (visible (layer, slot));

    // 42 is not a page, and the page stays 100.
    panel.selectPage (42);
    EXPECT_EQ (panel.getPage(), 100);

    // Zoom scales the places and sizes.
    panel.selectPage (2);
    // At zoom 0.5 places and sizes are halved with rounding, while group 15 keeps its place in the
    // top bar.
    panel.setZoom (0.5f);
    EXPECT_EQ (panel.getGroup (0, 2).getBounds(), juce::Rectangle<int> (0, 54, 123, 159));
    EXPECT_EQ (panel.getGroup (0, 3).getBounds(), juce::Rectangle<int> (125, 134, 350, 80));
    EXPECT_EQ (panel.getGroup (0, 15).getBounds(), juce::Rectangle<int> (667, 2, 260, 18));
}

TEST_F (PagesWithInstrument, TheLayerModeGroupOpensLargeInTheFocusView)
{
    auto& group = panel.getGroup (0, 15);
    ASSERT_FALSE (group.isLargeLayout());
    // A mouse-up on the zone strip opens this group's focus view with the large layout 600 wide,
    // where the split keyboard is visible.
    group.getZoneStrip()->mouseUp (mouseAt (*group.getZoneStrip(), { 40, 5 }));
    EXPECT_TRUE (panel.isFocusActive());
    EXPECT_TRUE (group.isLargeLayout());
    EXPECT_EQ (group.getWidth(), 600);
    EXPECT_TRUE (group.getSplitKeyboard()->isVisible());

    // The split keyboard sets the split point through the one edit path.
    auto& split = control (0, 15, 424);
    setOnInstrument (split, 30);
    auto& keys = *group.getSplitKeyboard();
    // 48.5 × 505 / 127 ≈ 192.9, so x 192 lies inside key 48, assuming the keyboard is 505 wide.
    const int x = (int) (48.5f * 505.0f / 127.0f);
    keys.mouseDown (mouseAt (keys, { x, 10 }));
    keys.mouseUp (mouseAt (keys, { x, 10 }));
    // The keyboard's note reaches the split control only through the edit and its echo.
    EXPECT_TRUE (waitForShown (split, 48));
    EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer()[424] == 48; }));

    // Waits until the focus movement stops and 250 ms more before leaving; the group then returns
    // to the top bar at its small size.
    EXPECT_TRUE (pumpUntil ([&] { return ! panel.isMoving(); }));
    pump (250);
    panel.leaveFocus();
    EXPECT_FALSE (group.isLargeLayout());
    EXPECT_EQ (group.getBounds(), juce::Rectangle<int> (667, 2, 260, 18));
}

//==============================================================================
// The controls against what the instrument and the parameter table say, so that a
// wrong mapping in the group builders cannot pass unseen.
namespace
{
    /** What the layout of the pages puts in each group: label, layer-A index and x in group
        units, typed from the page layout rather than taken from the builders. */
    struct Placed
    {
        int group;
        juce::String label;
        int index, x;

        // Sets need an order; std::tie compares group, index, label and x in turn, so two places
        // match only when all four agree.
        bool operator< (const Placed& o) const
        {
            return std::tie (group, index, label, x) < std::tie (o.group, o.index, o.label, o.x);
        }
    };

    std::set<Placed> documentedLayout()
    {
        std::set<Placed> p;
        const auto add = [&p] (int group, const char* label, int index, int x) { p.insert ({ group, label, index, x }); };

        // Each of the four oscillators adds its own index to each parameter's first index; all
        // four share the x positions in group 1.
        for (int k = 0; k < 4; ++k)
        {
            for (const auto& [label, index, x] : std::initializer_list<std::tuple<const char*, int, int>> {
                     { "Pitch", 0, 0 }, { "Fine", 4, 68 }, { "Level", 8, 138 }, { "Shape", 12, 200 },
                     { "Shape Mod", 28, 274 }, { "Wave L", 16, 344 }, { "Wave R", 20, 412 }, { "FM Amt", 32, 480 },
                     { "AM Amt", 36, 548 }, { "Slop", 44, 616 }, { "Glide", 48, 684 }, { "Sync", 52, 752 },
                     { "Key On/Off", 56, 752 }, { "Note Reset", 60, 752 } })
                add (1, label, index + k, x);

            // The delay's Sync toggle sits at the column's left edge, beside its time-sync menu.
            for (const auto& [label, index, x] : std::initializer_list<std::tuple<const char*, int, int>> {
                     { "Time", 96, 8 }, { "Time Sync", 100, 68 }, { "Amount", 104, 76 }, { "Feedback", 108, 42 },
                     { "Sync", 112, 8 }, { "LP Freq", 116, 8 }, { "HP Freq", 120, 76 }, { "Filter Mode", 124, 42 },
                     { "Pan", 164, 112 } })
                add (7, label, index + k, x + 205 * k);

            // Each of the four LFOs is placed 176 units further right.
            for (const auto& [label, index, x] : std::initializer_list<std::tuple<const char*, int, int>> {
                     { "Frequency", 128, 14 }, { "Frequency Sync", 132, 22 }, { "Shape", 136, 22 }, { "Amount", 140, 82 },
                     { "Destination", 144, 22 }, { "Sync", 148, 38 }, { "Note Reset", 152, 38 }, { "Slew", 156, 14 },
                     { "Phase", 160, 82 } })
                add (8, label, index + k, x + 176 * k);
        }

        add (1, "Osc 1 Sub", 40, 868);    add (1, "Glide Mode", 72, 852);    add (1, "Glide On/Off", 73, 848);
        add (1, "P. B. Range Up", 74, 852); add (1, "P. B. Range Dn", 75, 852);

        add (2, "Air", 76, 125); add (2, "Girth", 77, 57); add (2, "Hack", 78, 159); add (2, "Decimate", 79, 23); add (2, "Drive", 80, 91);

        add (3, "4 Pole", 88, 72);   add (3, "Frequency", 85, 140); add (3, "Resonance", 86, 208); add (3, "Key Amount", 87, 276);
        add (3, "Velocity Amt", 172, 344); add (3, "Delay", 176, 0); add (3, "Env. Amount", 168, 72); add (3, "Attack", 180, 140);
        add (3, "Decay", 184, 208);  add (3, "Sustain", 188, 276);  add (3, "Release", 192, 344);  add (3, "Repeat", 198, 570);

        add (4, "Frequency", 89, 14); add (4, "Resonance", 90, 82); add (4, "Key Amount", 91, 48);

        add (5, "Voice Volume", 93, 42); add (5, "Delay", 177, 42); add (5, "Env. Amount", 169, 176); add (5, "Velocity Amt", 173, 244);
        add (5, "Pan Spread", 92, 312); add (5, "Attack", 181, 140); add (5, "Decay", 185, 208); add (5, "Sustain", 189, 276);
        add (5, "Release", 193, 344);   add (5, "Repeat", 199, 570);

        add (6, "Amount", 94, 28); add (6, "Tune", 95, 28);

        // The two auxiliary envelopes use groups 9 and 10 and the next index each.
        for (int d = 0; d < 2; ++d)
        {
            add (9 + d, "Env. Amount", 170 + d, 276); add (9 + d, "Velocity Amt", 174 + d, 344); add (9 + d, "Delay", 178 + d, 52);
            add (9 + d, "Attack", 182 + d, 140);      add (9 + d, "Decay", 186 + d, 208);         add (9 + d, "Sustain", 190 + d, 276);
            add (9 + d, "Release", 194 + d, 344);     add (9 + d, "Destination", 196 + d, 140);   add (9 + d, "Repeat", 200 + d, 570);
        }

        // Sixteen mod slots in two rows of eight columns 119 apart: slot 9 shares column 1 with
        // slot 1, x 123.
        for (int k = 0; k < 16; ++k)
        {
            const int c = k % 8;
            add (11, "Source", 206 + k, 4 + 119 * c);
            add (11, "Destination", 238 + k, 4 + 119 * c);
            add (11, "Amount", 222 + k, 28 + 119 * c);
        }

        add (12, "Amount", 254, 48);
        add (13, "On/Off", 257, 18); add (13, "Detune", 258, 28); add (13, "Mode", 259, 18); add (13, "Key Assign", 260, 18);
        add (14, "BPM", 256, 26); add (14, "On/Off", 296, 16); add (14, "Auto Latch", 297, 16); add (14, "Clock Devide", 298, 16);
        add (14, "Mode", 294, 16); add (14, "Range", 295, 16); add (14, "Repeats", 299, 16); add (14, "Lock Notes", 300, 16);
        // The two slider latches have fixed model indexes in group 0.
        add (0, "Latch", 1028, 14); add (0, "Latch", 1029, 70);
        return p;
    }

    /** The NRPN number of a layer-A parameter as the instrument numbers it (-1 for none): blocks of 18
        per oscillator, 10 per LFO and 8 per delay, then the single numbers. */
    int documentedNrpn (int i)
    {
        // Parameters outside the oscillator, LFO, delay and mod blocks have fixed numbers, looked
        // up last.
        static const std::map<int, int> single {
            { 40, 72 }, { 72, 73 }, { 73, 74 }, { 74, 75 }, { 75, 76 }, { 76, 80 }, { 77, 81 }, { 78, 82 }, { 79, 83 },
            { 80, 84 }, { 85, 90 }, { 86, 91 }, { 87, 92 }, { 88, 93 }, { 89, 94 }, { 90, 95 }, { 91, 96 }, { 92, 100 },
            { 93, 99 }, { 94, 97 }, { 95, 98 }, { 164, 429 }, { 165, 430 }, { 166, 431 }, { 167, 432 },
            { 168, 114 }, { 169, 103 }, { 170, 125 }, { 171, 136 }, { 172, 115 }, { 173, 104 }, { 174, 126 }, { 175, 137 },
            { 176, 116 }, { 177, 105 }, { 178, 127 }, { 179, 138 }, { 180, 117 }, { 181, 106 }, { 182, 128 }, { 183, 139 },
            { 184, 118 }, { 185, 107 }, { 186, 129 }, { 187, 140 }, { 188, 119 }, { 189, 108 }, { 190, 130 }, { 191, 141 },
            { 192, 120 }, { 193, 109 }, { 194, 131 }, { 195, 142 }, { 196, 133 }, { 197, 144 },
            { 198, 121 }, { 199, 110 }, { 200, 132 }, { 201, 143 }, { 254, 101 }, { 256, 296 }, { 257, 283 }, { 258, 284 },
            { 259, 285 }, { 260, 286 }, { 294, 290 }, { 295, 291 }, { 296, 289 }, { 297, 294 }, { 298, 292 }, { 299, 293 },
            { 300, 295 }, { 424, 287 }, { 425, 288 }
        };

        // Oscillator parameter firsts in the order of their number within the block of 18.
        static const int oscillator[] = { 0, 4, 8, 12, 28, 16, 20, 32, 36, 44, 48, 52, 56, 60 };
        // Each parameter repeats four times from its first index; its place in this list gives its
        // number within a block of 10 per LFO.
        static const int lfo[] = { 128, 132, 148, 136, 140, 156, 160, 152, 144 };
        static const int delay[] = { 96, 100, 112, 104, 108, 116, 120, 124 };

        // Example: index 5 is Fine of oscillator 2, 18 × (5 − 4) + 1 = 19; index 133 is LFO 2
        // Frequency Sync, 147 + 10 × 1 + 1 = 158.
        for (int j = 0; j < (int) std::size (oscillator); ++j)
            if (i >= oscillator[j] && i < oscillator[j] + 4) return 18 * (i - oscillator[j]) + j;
        for (int j = 0; j < (int) std::size (lfo); ++j)
            if (i >= lfo[j] && i < lfo[j] + 4) return 147 + 10 * (i - lfo[j]) + j;
        for (int j = 0; j < (int) std::size (delay); ++j)
            if (i >= delay[j] && i < delay[j] + 4) return 187 + 8 * (i - delay[j]) + j;
        // Mod slots come in fours, source, amount, destination: index 207 (source of slot 2) is
        // 219 + 4 = 223.
        if (i >= 206 && i < 222) return 219 + 4 * (i - 206);
        if (i >= 222 && i < 238) return 220 + 4 * (i - 222);
        if (i >= 238 && i < 254) return 221 + 4 * (i - 238);

        const auto found = single.find (i);
        // Indexes in no block and not in the map give -1.
        return found != single.end() ? found->second : -1;
    }

    /** The page that starts at a group's column. */
    int pageOfGroup (int id)
    {
        // Pages 1 to 13 are searched for one whose start equals the group's x; -1 when none does.
        for (int p = 1; p <= 13; ++p)
            if (EditorPanel::pageStart (p) == EditorPanel::groupX[id])
                return p;

        return -1;
    }
}

TEST_F (PagesWithInstrument, EveryControlOfBothLayersMatchesTheParameterTableAndThePageLayout)
{
    const auto& table = controller.getTable();
    const auto documented = documentedLayout();

    for (int layer = 0; layer < 2; ++layer)
    {
        std::set<Placed> built;
        std::set<int> shown;

        for (int id = 0; id <= GroupClass::layerModeGroup; ++id)
        {
            // Layer B has no group 0 and no layer-mode group.
            if (layer == 1 && (id == 0 || id == GroupClass::layerModeGroup))
                continue;

            auto& group = panel.getGroup (layer, id);
            // Scale 1 makes control x positions come out in group units, the units the layout
            // uses.
            group.setScale (1.0f);

            for (auto* c : group.getControls())
            {
                const int m = c->getModelIndex();
                SCOPED_TRACE (juce::String (layer == 0 ? "A " : "B ") + c->getLabel() + " " + juce::String (m));
                shown.insert (m);
                // The place is keyed by the parameter index, not the model index, so layer B's
                // controls are compared against layer-A numbers.
                built.insert ({ id, c->getLabel(), c->getParameterIndex(), juce::roundToInt ((float) c->getX()) });

                EXPECT_EQ (c->getMaximum(), table.parameterMax (m));
                // The control's minimum is the table's minimum but never below 0.
                EXPECT_EQ (c->getMinimum(), juce::jmax (0, (int) table.parameterMin (m)));

                // Display type and group are only checked for program parameters, not for higher
                // indexes such as the slider latches.
                if (m < ParameterTable::numProgramParameters)
                {
                    EXPECT_EQ (c->getDisplayType(), table.displayType (m));
                    EXPECT_EQ (id, table.parameterGroup (m));
                }
            }

            group.setScale (1.0f);
        }

        // Every parameter a group shows has its control, and the builders' places match the layout.
        for (int i = 0; i < ParameterTable::numLayerParameters; ++i)
        {
            const int m = i + 512 * layer;
            const int group = table.parameterGroup (m);

            // Only parameters whose table group lies in 1 to 15 need a control; layer B skips the
            // layer-mode group.
            if (group > 0 && group <= GroupClass::layerModeGroup && ! (layer == 1 && group == GroupClass::layerModeGroup))
            {
                EXPECT_EQ (shown.count (m), 1u) << "no control for " << table.parameterName (m) << " " << m;
            }
        }

        // Every documented place must be built exactly; a wrong label, index or x fails.
        for (const auto& d : documented)
        {
            if (layer == 1 && (d.group == 0 || d.group == GroupClass::layerModeGroup))
                continue;

            const bool found = built.count (d) == 1;
            EXPECT_TRUE (found) << "group " << d.group << " \"" << d.label << "\" " << d.index << " at x " << d.x;
        }
    }
}

TEST_F (PagesWithInstrument, EveryControlReachedAtItsScreenPositionSendsTheInstrumentsNumber)
{
    // The panel as a window shows it: clicks and wheel turns go to whatever lies at the
    // point, so a control hidden under another or outside its group cannot be reached.
    panel.setVisible (true);
    std::vector<std::pair<int, int>> expected;
    std::vector<StsCont*> latches;

    for (int layer = 0; layer < 2; ++layer)
    {
        for (int id = 0; id <= GroupClass::layerModeGroup; ++id)
        {
            if (layer == 1 && (id == 0 || id == GroupClass::layerModeGroup))
                continue;

            auto& group = panel.getGroup (layer, id);

            // The layer-mode group is reached in its focus view and every other group on the page
            // where its column starts.
            if (id == GroupClass::layerModeGroup)
            {
                panel.enterFocus (group);
                ASSERT_TRUE (pumpUntil ([&] { return ! panel.isMoving(); }));
            }
            else
            {
                panel.selectPage (pageOfGroup (id));
            }

            for (auto* c : group.getControls())
            {
                const int m = c->getModelIndex();
                // The hot spot is taken in panel coordinates and hit-tested there, as a window
                // would route the event.
                const auto at = panel.getLocalPoint (c, c->hotSpot());
                auto* hit = panel.getComponentAt (at);
                EXPECT_EQ (hit, c) << "cannot reach " << c->getLabel() << " " << m << " at " << at.toString();

                if (hit != c)
                    continue;

                const int start = controller.getValue (m);
                // One step up, or one down when the value is already at its maximum.
                const int value = start < c->getMaximum() ? start + 1 : start - 1;
                wheel (*hit, value > start ? 0.2f : -0.2f);

                // Indexes from numProgramParameters up send no NRPN here, so only the model's
                // value is checked.
                if (m >= ParameterTable::numProgramParameters)
                {
                    EXPECT_EQ (controller.getValue (m), value) << c->getLabel();
                    continue;
                }

                // Expected NRPNs are layer-A numbers, 512 higher for layer B, with the new value,
                // in the order the controls were touched.
                const int number = documentedNrpn (m % 512);
                ASSERT_GE (number, 0) << m;
                expected.emplace_back (number + (m >= 512 ? 512 : 0), value);
            }

            if (id == GroupClass::layerModeGroup)
            {
                // Waits 250 ms before leaving the focus view.
                pump (250);
                panel.leaveFocus();
            }
        }
    }

    // dataEntries reads the NRPN number and value pairs from all messages the instrument received
    // before the marker.
    EXPECT_EQ (DeviceRig::dataEntries (receivedBeforeMarker()), expected);
}

TEST_F (PagesWithInstrument, KnobLabelsStayInsideTheirGroupAndOnlyCentredRangesHaveACentreMark)
{
    for (int layer = 0; layer < 2; ++layer)
    {
        // The layer-mode group is left out here; layer B also skips group 0.
        for (int id = 0; id < GroupClass::layerModeGroup; ++id)
        {
            if (layer == 1 && id == 0)
                continue;

            auto& group = panel.getGroup (layer, id);
            group.setScale (1.0f);

            for (auto* c : group.getControls())
            {
                SCOPED_TRACE (GroupClass::titleOf (id) + " " + c->getLabel());
                // Each control's bottom may pass the group's height by one pixel; a knob's label
                // must end within it.
                const int height = EditorPanel::groupH[id];
                EXPECT_LE (c->getBottom(), height + 1);

                if (c->getKind() != StsCont::knob)
                    continue;

                EXPECT_LE ((float) c->getY() + c->getKnobLabelArea().getBottom(), (float) height);

                // The middle of the range reads 0 exactly when the knob marks its centre.
                const int lo = c->getMinimum(), hi = c->getMaximum();
                // Both middles are tried because an odd sum has two: for 0..127 they are 63 and
                // 64.
                const bool zeroInTheMiddle = ParDes::displayText (c->getDisplayType(), (lo + hi) / 2) == "0"
                                          || ParDes::displayText (c->getDisplayType(), (lo + hi + 1) / 2) == "0";
                // Style 1 marks a centre; it must be used exactly for ranges whose middle reads
                // "0".
                EXPECT_EQ (c->getKnobStyle() == 1, zeroInTheMiddle);
            }
        }
    }
}

TEST_F (PagesWithInstrument, ADragAlongTheSplitKeyboardLeavesTheNoteShownAtRelease)
{
    auto& group = panel.getGroup (0, GroupClass::layerModeGroup);
    panel.enterFocus (group);
    ASSERT_TRUE (pumpUntil ([&] { return ! panel.isMoving(); }));

    auto& split = control (0, 15, 424);
    setOnInstrument (split, 40);
    auto& keys = *group.getSplitKeyboard();
    // The x of a note's middle on a keyboard of the current width, dividing the width into 127
    // parts.
    const auto xOf = [&keys] (int note) { return (int) (((float) note + 0.5f) * (float) keys.getWidth() / 127.0f); };
    const juce::Point<int> down (xOf (40), 10);

    keys.mouseDown (mouseAt (keys, down));
    // Dragging to the last pixel previews note 120 only: the preview is held to the parameter's
    // range.
    keys.mouseDrag (mouseAt (keys, { keys.getWidth() - 1, 10 }, down));

    // The preview stays inside the parameter's range and the model is untouched meanwhile.
    EXPECT_EQ (split.getValueText(), ParDes::displayText (ParDes::splitNoteName, 120));
    // During the drag only the text changes; the shown value stays 40 until release.
    EXPECT_EQ (split.getShownValue(), 40);

    keys.mouseDrag (mouseAt (keys, { xOf (60), 10 }, down));
    EXPECT_EQ (split.getValueText(), ParDes::displayText (ParDes::splitNoteName, 60));
    keys.mouseUp (mouseAt (keys, { xOf (60), 10 }, down));

    // Release sends the note at the release point, 60, not the furthest point reached.
    EXPECT_TRUE (waitForShown (split, 60));
    EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer()[424] == 60; }));
    EXPECT_EQ (controller.getValue (424), 60);
    EXPECT_EQ (keys.getSplitNote(), 60);

    // Waits 250 ms before leaving the focus view.
    pump (250);
    panel.leaveFocus();
}

TEST_F (PagesWithInstrument, TheLayerModeLampsLightAboveTheWordsOfTheirValue)
{
    auto& group = panel.getGroup (0, GroupClass::layerModeGroup);
    group.setLargeLayout (true);
    auto& mode = control (0, 15, 425);

    for (int value : { 1, 2 })
    {
        // Value 1 is "Split A|B", value 2 "Stack A+B": the lamp's word carries the same sign.
        const auto symbol = ParDes::displayText (ParDes::layerMode, value).contains ("|") ? "|" : "+";
        // Lamp x: the control's x plus (value − 1) × 40 × scale; lamp + 10 is a point inside that
        // lamp.
        const auto lamp = mode.getBounds().getX() + juce::roundToInt ((float) (value - 1) * 40.0f * mode.getScale());
        const auto label = group.layerModeLabelArea (value);

        EXPECT_TRUE (group.layerModeLabelText (value).contains (symbol)) << value;
        // The word of each value must contain that point horizontally.
        EXPECT_TRUE (label.getX() <= lamp + 10 && lamp + 10 <= label.getRight()) << value << " " << label.toString() << " " << lamp;
    }

    group.setLargeLayout (false);
}

//==============================================================================
namespace
{
    /** The whole editor against the simulated instrument: events reach the pages through the main component. */
    struct PagesInTheEditor : public ::testing::Test
    {
        PagesInTheEditor()
        {
            // The main component opens the ports itself, so the fixture waits for online before
            // asking for the edit buffer.
            EXPECT_TRUE (pumpUntil ([&] { return main.getStatusText() == MainComp::onlineText; }, 5000));
            controller.sendRequest (MidiCntrState::editBufferRequest, 0, 0);
            EXPECT_TRUE (pumpUntil ([&] { return controller.currentProgramData() == rig.simulator.editBuffer(); }, 5000));
            // A short pump lets the main component hand the loaded program to the pages.
            pump (100);
        }

        EditorPanel& panel() { return main.getEditorPanel(); }

        /** Every control of both layers that the strip or the top bar shows. */
        std::vector<StsCont*> everyControl()
        {
            std::vector<StsCont*> result;

            // Layer A's slots 0 to 15 include the top bar's layer-mode group; layer B's 1 to 14
            // skip both.
            for (int layer = 0; layer < 2; ++layer)
                for (int slot = layer; slot < (layer == 0 ? 16 : 15); ++slot)
                    for (auto* c : panel().getGroup (layer, slot).getControls())
                        result.push_back (c);

            return result;
        }

        bool everyControlShowsTheModel()
        {
            for (auto* c : everyControl())
                if (c->getShownValue() != juce::jlimit (c->getMinimum(), c->getMaximum(), controller.getValue (c->getModelIndex())))
                    return false;

            return true;
        }

        ScopedDisplay display { { 0, 0, 1920, 1200 } };
        DeviceRig::SimulatedRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MidiCntrState& controller = processor.getController();
        MainComp main { processor };
        MenuCatcher menus;
    };
}

TEST_F (PagesInTheEditor, AKnobTurnedOnTheInstrumentMovesItsControl)
{
    auto& drive = *panel().getGroup (1, 2).findControl (512 + 80);
    auto& driveA = *panel().getGroup (0, 2).findControl (80);
    const int other = driveA.getShownValue();
    // A value sure to differ from the shown one: 34 if it shows 33, else 33.
    const int v = drive.getShownValue() == 33 ? 34 : 33;

    rig.simulator.turnKnob (512 + 80, v);
    EXPECT_TRUE (pumpUntil ([&] { return drive.getShownValue() == v; }));
    EXPECT_EQ (drive.getValueText(), juce::String (v));
    // The same parameter of layer A is not touched.
    EXPECT_EQ (driveA.getShownValue(), other);
}

TEST_F (PagesInTheEditor, AProgramFromTheInstrumentShowsInEveryControl)
{
    rig.simulator.pickProgram (5, 17);
    // A program picked on the instrument reaches the controller and then every control.
    EXPECT_TRUE (pumpUntil ([&] { return controller.currentProgramData() == rig.simulator.program (5, 17); }, 5000));
    EXPECT_TRUE (pumpUntil ([&] { return everyControlShowsTheModel(); }));
}

TEST_F (PagesInTheEditor, APageShowsTheProgramAndTheInstrumentsEditsWhenItComesIntoView)
{
    // What the panel shows on a page, read from its children as a window paints them: the
    // controls in view whose value differs from the model.
    const auto staleControlsInView = [this] (int page, int& inView)
    {
        panel().selectPage (page);
        juce::StringArray stale;
        inView = 0;

        for (auto* child : panel().getChildren())
            if (auto* group = dynamic_cast<GroupClass*> (child); group != nullptr && group->isInView())
                for (auto* c : group->getControls())
                {
                    ++inView;
                    // The model value is held to the control's range before comparing.
                    const int model = juce::jlimit (c->getMinimum(), c->getMaximum(), controller.getValue (c->getModelIndex()));

                    if (c->getShownValue() != model)
                        stale.add (c->getLabel() + " " + juce::String (c->getModelIndex()));
                }

        return stale;
    };

    const auto turnOnInstrument = [this] (int index, int value)
    {
        // The value must differ, or the wait would pass at once.
        ASSERT_NE (controller.getValue (index), value);
        rig.simulator.turnKnob (index, value);
        ASSERT_TRUE (pumpUntil ([&] { return controller.getValue (index) == value; }));
        // A short pump after the change lets pending repaint work run.
        pump (50);
    };

    // A knob turned on the instrument while its page (3) is out of view.
    int inView = 0;
    EXPECT_TRUE (staleControlsInView (3, inView).isEmpty());
    panel().selectPage (1);
    // Parameter 85 is on page 3; the knob is turned while page 1 is shown.
    turnOnInstrument (85, controller.getValue (85) == 33 ? 34 : 33);
    EXPECT_EQ (staleControlsInView (3, inView).joinIntoString (", "), "");
    panel().selectPage (1);

    // A program change while page 3 is out of view and page 7 was never shown, then a knob
    // of page 7 turned on the instrument.
    const auto before = controller.currentProgramData();
    rig.simulator.pickProgram (5, 17);
    ASSERT_TRUE (pumpUntil ([&] { return controller.currentProgramData() == rig.simulator.program (5, 17); }, 5000));
    turnOnInstrument (128, controller.getValue (128) == 201 ? 202 : 201);

    int changed = 0;
    // The first 430 bytes of the two programs must differ in more than 50 places, so stale
    // controls would show.
    for (int i = 0; i < 430; ++i)
        changed += before[(size_t) i] != controller.currentProgramData()[(size_t) i] ? 1 : 0;
    ASSERT_GT (changed, 50) << "the programs should differ on every page";

    for (const int page : { 3, 7 })
    {
        EXPECT_EQ (staleControlsInView (page, inView).joinIntoString (", "), "") << "page " << page;
        // More than 20 controls in view ensures that the check looked at a whole page.
        EXPECT_GT (inView, 20) << "page " << page;
    }
}

TEST_F (PagesInTheEditor, EveryControlEditsItsParameterAndTheInstrumentEndsUpWithTheEditorsProgram)
{
    // Every parameter a page should offer has a control.
    std::set<int> covered;
    for (auto* c : everyControl())
        covered.insert (c->getModelIndex());

    const auto& table = controller.getTable();
    // A parameter of group 1 to 15 must have a control on each layer, except layer-mode on layer
    // B.
    for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < 512; ++i)
            if (const int g = table.parameterGroup (i); g > 0 && g <= 15 && ! (layer == 1 && g == 15))
                EXPECT_TRUE (covered.count (i + 512 * layer) == 1) << "no control for " << i + 512 * layer << " " << table.parameterName (i);

    // Touch every control with the mouse: a new value for each.
    for (auto* c : everyControl())
    {
        auto& control = *c;
        const int shown = control.getShownValue();
        const auto hot = control.hotSpot();

        switch (control.getKind())
        {
            case StsCont::knob:
                // A wheel turn goes up one step, or down when at the maximum.
                wheel (control, shown < control.getMaximum() ? 0.3f : -0.3f);
                break;

            case StsCont::selector:
                clickAt (control, hot);
                ASSERT_EQ (menus.control, &control);
                // The next value, wrapping: at maximum 19 and value 19, item 0 % 20 + 1 = 1 picks
                // value 0.
                control.handleValueMenu ((shown + 1) % (control.getMaximum() + 1) + 1);
                break;

            case StsCont::threeState:
                // A three-state control at 0 gets its second lamp clicked, otherwise the first.
                clickAt (control, hot + juce::Point<int> (shown == 0 ? 40 : 0, 0));
                break;

            default:
                clickAt (control, hot);
                break;
        }

        // Let the echoes arrive now and then, as they do while a person works.
        if (control.getParameterIndex() % 16 == 0)
            pump (1);
    }

    // Ten seconds for all echoes; then the whole edit buffer must match the editor's, byte by
    // byte.
    EXPECT_TRUE (pumpUntil ([&] { return everyControlShowsTheModel(); }, 10000));
    EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer() == controller.currentProgramData(); }, 10000));

    const auto instrument = rig.simulator.editBuffer();
    const auto editor = controller.currentProgramData();
    for (size_t i = 0; i < editor.size(); ++i)
        EXPECT_EQ ((int) instrument[i], (int) editor[i]) << "byte " << i;
}

TEST_F (PagesInTheEditor, ScreenshotsOfEveryPageAndTheFocusViews)
{
    // Names are indexed by page; entry 0 is never used since pages start at 1.
    const char* names[] = { "", "osc", "char", "lpf-vca", "hpf", "feedback", "delay", "lfo", "unison", "aux-env", "mods", "arp", "sliders" };

    for (int page = 1; page <= 12; ++page)
    {
        panel().selectPage (page);
        pump (20);
        EXPECT_TRUE (saveScreenshot (snapshot (main), juce::String::formatted ("pages-%02d-", page) + names[page]));
    }

    // Smaller and larger zooms.
    main.setZoomHeight (CorButton::dragMoved, (int) (0.6f * 640.0f + 70.0f));
    panel().selectPage (7);
    pump (20);
    EXPECT_FLOAT_EQ (panel().getZoom(), 0.6f);
    EXPECT_TRUE (saveScreenshot (snapshot (main), "pages-zoom-060"));

    // The focus view of the oscillators, pulled up from the small zoom.
    panel().selectPage (1);
    // The window is widened before the focus view of the oscillators opens.
    main.setSize (1700, main.getHeight());
    panel().enterFocus (panel().getGroup (0, 1));
    EXPECT_TRUE (pumpUntil ([&] { return ! panel().isMoving(); }));
    // 300 ms more after the movement stops before each focus screenshot.
    pump (300);
    EXPECT_TRUE (saveScreenshot (snapshot (main), "pages-focus-oscillators"));
    panel().leaveFocus();

    panel().enterFocus (panel().getGroup (0, 15));
    EXPECT_TRUE (pumpUntil ([&] { return ! panel().isMoving(); }));
    pump (300);
    EXPECT_TRUE (saveScreenshot (snapshot (main), "pages-focus-ab-mode"));
    panel().leaveFocus();
}

TEST (PagesLargeZoom, Screenshot)
{
    ScopedDisplay display ({ 0, 0, 2560, 1440 });
    DeviceRig::SimulatedRig rig;
    TonvexAudioProcessor processor { rig.service, rig.folder.path() };
    MainComp main (processor);
    main.setSize (1900, 1230);
    // With the same sum, (1030 − 70) / 640 = 1.5.
    main.setZoomHeight (CorButton::dragMoved, 1030);
    EXPECT_FLOAT_EQ (main.getEditorPanel().getZoom(), 1.5f);
    main.getEditorPanel().selectPage (3);
    pump (50);
    EXPECT_TRUE (saveScreenshot (snapshot (main), "pages-zoom-150"));
}

TEST (PagesReopened, AnEditorOpenedAgainShowsTheProgramOfNowNotTheOneTheLastEditorShowed)
{
    // Each group in view, as the panel paints it (through the group's image, which may
    // come from the editor before), against the group drawn directly. Edges may differ by
    // a shade; a picture of another program differs by whole pointers and texts.
    const auto stalePixels = [] (MainComp& main)
    {
        auto& panel = main.getEditorPanel();
        // The panel is painted whole into a transparent image, as a window would paint it.
        juce::Image painted (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        {
            juce::Graphics g (painted);
            panel.paintEntireComponent (g, true);
        }

        int stale = 0, groups = 0;

        for (auto* child : panel.getChildren())
            if (auto* group = dynamic_cast<GroupClass*> (child); group != nullptr && group->isInView())
            {
                ++groups;
                // Each group in view is also drawn by itself and compared with its area in the
                // panel's picture.
                const auto direct = group->createComponentSnapshot (group->getLocalBounds());
                const auto area = group->getBounds().getIntersection (panel.getLocalBounds());

                for (int y = 0; y < area.getHeight(); ++y)
                    for (int x = 0; x < area.getWidth(); ++x)
                    {
                        const auto a = painted.getPixelAt (area.getX() + x, area.getY() + y);
                        const auto b = direct.getPixelAt (x, y);
                        const int d = juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                                  std::abs (a.getBlue() - b.getBlue()));
                        // A pixel counts as stale when any colour channel differs by more than 40.
                        stale += d > 40 ? 1 : 0;
                    }
            }

        // More than two groups must be in view, so the test compares whole pages.
        EXPECT_GT (groups, 2);
        return stale;
    };

    ScopedDisplay display ({ 0, 0, 1920, 1200 });
    DeviceRig::SimulatedRig rig;
    TonvexAudioProcessor processor { rig.service, rig.folder.path() };
    auto& controller = processor.getController();

    // The same program twice (the kept pictures serve), then another one.
    for (const int program : { 0, 0, 1 })
    {
        // Program 0 twice then program 1 from bank 4, each shown by a new main component that may
        // reuse kept pictures.
        controller.getProgramBank().setCurrent (controller.getBank (4).slotRecord (program));
        MainComp main (processor);
        // A new editor must paint the current program even after an editor that showed another.
        EXPECT_EQ (stalePixels (main), 0) << "program " << program;
    }
}

TEST_F (PagesInTheEditor, HostAutomationAndAPastedProgramShowAtOnce)
{
    auto& girthB = *panel().getGroup (1, 2).findControl (512 + 77);
    // The host addresses layer B's Girth by its own index; setParameter takes v / 127, a value
    // from 0 to 1.
    const int hostIndex = controller.getTable().hostIndexOf (512 + 77);
    const int v = girthB.getShownValue() == 99 ? 98 : 99;

    processor.setParameter (hostIndex, (float) v / 127.0f);
    EXPECT_TRUE (pumpUntil ([&] { return girthB.getShownValue() == v; }));
    // The host's value reaches the instrument as well as the control.
    EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer()[512 + 77] == v; }));

    // Copy, change on the instrument, paste: the pages show the copied program again.
    auto& level = *panel().getGroup (0, 1).findControl (8);
    const int copied = level.getShownValue();
    main.getCurrentProgram().copyCurrent();
    // +40 wrapped at 128 gives a value that differs from the copied one.
    rig.simulator.turnKnob (8, (copied + 40) % 128);
    ASSERT_TRUE (pumpUntil ([&] { return level.getShownValue() == (copied + 40) % 128; }));

    // Edit menu item 2 pastes the copied program back.
    main.getMenus().handleEditMenu (2);
    EXPECT_TRUE (pumpUntil ([&] { return level.getShownValue() == copied; }));
    // After pasting, every control matches the model.
    EXPECT_TRUE (everyControlShowsTheModel());
}

//==============================================================================
TEST (PagesDrawing, KnobBacksAreRenderedAtTheScaleTheyAreShownAt)
{
    // The reused knob backs must look exactly like the knob drawn as vectors at
    // that scale: an image drawn once at scale 1 and stretched would not.
    for (float scale : { 0.5f, 1.0f, 1.5f })
        for (int style = 0; style <= 3; ++style)
        {
            SCOPED_TRACE (juce::String (scale) + " style " + juce::String (style));
            // A centre off the pixel grid makes edges anti-aliased, so stretching would show.
            const juce::Point<float> centre (50.0f + 0.25f, 40.0f + 0.5f);

            // Both images use software rendering, so the same renderer draws both.
            juce::Image cached (juce::Image::ARGB, 100, 80, true, juce::SoftwareImageType());
            juce::Image direct (juce::Image::ARGB, 100, 80, true, juce::SoftwareImageType());
            {
                juce::Graphics g (cached);
                PanelDrawing::drawKnobBack (g, centre, scale, style);
            }
            {
                juce::Graphics g (direct);
                // Styles 0 to 2 have a ring, drawn first; the shadow and the body follow in the
                // same order.
                if (style <= 2)
                    PanelDrawing::drawKnobRing (g, centre, scale, style);
                g.setColour (juce::Colour (0x88000000));
                g.fillEllipse (centre.x - 12.0f * scale, centre.y - 10.0f * scale, 30.0f * scale, 30.0f * scale);
                PanelDrawing::drawKnobBody (g, centre, scale);
            }

            // Anti-aliasing may round a few edge pixels differently; stretching would blur every edge.
            const auto premultiplied = [] (juce::Colour c, float channel) { return channel * c.getFloatAlpha() * 255.0f; };
            int differing = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 100; ++x)
                {
                    const auto a = cached.getPixelAt (x, y), b = direct.getPixelAt (x, y);
                    const float d = juce::jmax (std::abs ((float) a.getAlpha() - (float) b.getAlpha()),
                                                std::abs (premultiplied (a, a.getFloatRed()) - premultiplied (b, b.getFloatRed())),
                                                std::abs (premultiplied (a, a.getFloatGreen()) - premultiplied (b, b.getFloatGreen())));
                    // A pixel differs when a channel is more than 24 apart; at most six such
                    // pixels are allowed.
                    differing += d > 24.0f ? 1 : 0;
                }

            EXPECT_LE (differing, 6);
        }
}
