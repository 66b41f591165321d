// The editor's general controls driven by synthesised mouse events: what each
// one reports, when, and the edges where a click must not count.

#include "DeviceRig.h"
#include "EditorTestSupport.h"

#include "editor/KeyBrd.h"
#include "editor/controls/Check_But.h"
#include "editor/controls/CorButton.h"
#include "editor/controls/GroupImg.h"
#include "editor/controls/HorScrollClass.h"
#include "editor/controls/LCD_Comp.h"
#include "editor/controls/RateSlider.h"
#include "editor/controls/StBut.h"
#include "editor/controls/StsBut.h"
#include "editor/controls/StsLabel.h"
#include "editor/controls/SwitchLED.h"
#include "editor/controls/WheelCnt.h"
#include "editor/controls/WinMovCan.h"
#include "editor/Menus.h"
#include "host/TonvexAudioProcessor.h"

using namespace EditorTest;

namespace
{
    /** A callback that appends what it was called with to a log. */
    template <typename... Args>
    std::function<void (Args...)> logInto (std::vector<std::string>& log, std::string name)
    {
        // The log is captured by reference, so it must outlive every control the callback is
        // handed to; the name is copied into the lambda, so a temporary string is fine.
        return [&log, name] (Args... args)
        {
            // Each argument is appended after a space through std::to_string, so a call with 7
            // under the name "click" logs "click 7", and a bool logs as 1 or 0.
            std::string entry = name;
            ((entry += " " + std::to_string (args)), ...);
            log.push_back (entry);
        };
    }

    using Log = std::vector<std::string>;
}

//==============================================================================
TEST (EditorStsBut, CheckKindShowsThePressOnlyOnItsLedButReportsEveryRelease)
{
    Log log;

    // The cases put the edge of the LED between x 25 and x 26: a press at 10 or 25 shows the
    // pressed look, one at 26 or 90 does not, yet every one of them reports on release.
    struct Case { int pressX; bool pressedLook; };
    for (const auto& c : { Case { 10, true }, Case { 25, true }, Case { 26, false }, Case { 90, false } })
    {
        // A fresh button for each case, so no pressed look or state carries over from one press to
        // the next.
        StsBut button ("Arp Latch", 7, StsBut::checkKind);
        button.setButtonBounds (0, 0, 120, 20, true);
        button.onClick = logInto<int> (log, "click");
        log.clear();

        press (button, c.pressX, 8);
        EXPECT_EQ (button.isPressed(), c.pressedLook) << "x " << c.pressX;
        EXPECT_TRUE (log.empty()) << "a press alone does not report";
        release (button, c.pressX, 8, { c.pressX, 8 });
        EXPECT_FALSE (button.isPressed());
        EXPECT_EQ (log, Log { "click 7" }) << "x " << c.pressX;
        EXPECT_FALSE (button.getState()) << "the owner decides the state, not the button";
    }
}

TEST (EditorStsBut, TextButtonKindsReportTheirChildsClickAndIgnoreTheirOwnPresses)
{
    Log log;

    // For these three kinds the click comes from the child button, never from mouse events on the
    // StsBut itself.
    for (int kind : { StsBut::functionKind, StsBut::tabKind, StsBut::dialogKind })
    {
        StsBut button ("FILE", 75, kind);
        button.setButtonBounds (0, 0, 46, 16, true);
        button.onClick = logInto<int> (log, "click");
        log.clear();

        // Asserted rather than expected, since the click further down goes through this pointer.
        ASSERT_NE (button.getChildButton(), nullptr);
        press (button, 20, 8);
        EXPECT_FALSE (button.isPressed());
        release (button, 20, 8, { 20, 8 });
        EXPECT_TRUE (log.empty()) << "kind " << kind;

        button.getChildButton()->triggerClick();
        // triggerClick delivers the click asynchronously, so the message loop is pumped until the
        // callback has logged something.
        EXPECT_TRUE (pumpUntil ([&] { return ! log.empty(); })) << "kind " << kind;
        EXPECT_EQ (log, Log { "click 75" });
    }
}

TEST (EditorStsBut, AnOwnerMayDeleteTheButtonFromItsCallback)
{
    // A dialog's owner closes the dialog from the click, deleting the button mid-report;
    // the sanitizer build catches any touch of the button afterwards.
    for (int kind : { StsBut::paintedKind, StsBut::dialogKind })
    {
        auto held = std::make_unique<StsBut> ("OK", 1111, kind);
        held->setButtonBounds (0, 0, 50, 18, true);
        int calls = 0;
        // The callback destroys the very button it was called from; the count lives in the test,
        // so nothing in the lambda touches the button after the reset.
        held->onClick = [&] (int id) { EXPECT_EQ (id, 1111); held.reset(); ++calls; };

        // The dialog kind reports through its child button and needs the loop pumped; the painted
        // kind reports from its own mouse handling, so a plain click is enough.
        if (kind == StsBut::dialogKind)
        {
            held->getChildButton()->triggerClick();
            EXPECT_TRUE (pumpUntil ([&] { return calls > 0; }));
        }
        else
        {
            click (*held, 10, 9);
        }

        EXPECT_EQ (calls, 1);
        EXPECT_EQ (held, nullptr);
    }
}

//==============================================================================
TEST (EditorLabels, StsLabelReportsOnlyPressesInside)
{
    StsLabel label;
    label.setBounds (0, 0, 56, 15);
    int clicks = 0;
    label.onClick = [&] { ++clicks; };

    struct Case { int x, y; bool counts; };
    // The label is 56 by 15, so x runs 0..55 and y 0..14, yet a press on column 0 or row 0 does
    // not count while column 55 and row 14 do; y 15 lies outside.
    const Case cases[] = { { 1, 1, true }, { 55, 14, true }, { 0, 5, false }, { 20, 0, false }, { 20, 15, false } };

    // expected grows only for a counting case, so each check compares against the running total of
    // reported clicks.
    int expected = 0;
    for (const auto& c : cases)
    {
        press (label, c.x, c.y);
        expected += c.counts ? 1 : 0;
        EXPECT_EQ (clicks, expected) << c.x << "," << c.y;
    }
}

//==============================================================================
TEST (EditorSwitches, CheckButTogglesOnPressAndSwitchLedOnlyOnItsLed)
{
    Log log;
    Check_But check;
    check.setLabel ("Clock ON/OFF", 10, 200, 14.0f);
    // With y 10 and width 200 the label box is expected at x 20 with height 15.
    EXPECT_EQ (check.getBounds(), juce::Rectangle<int> (20, 10, 200, 15));
    check.onStateChange = logInto<bool> (log, "check");

    // A press anywhere in the box toggles the state: x 5 turns it on here and x 150 turns it back
    // off; the release in between changes only the pressed look.
    press (check, 5, 5);
    EXPECT_TRUE (check.getState());
    EXPECT_TRUE (check.isPressed());
    release (check, 5, 5, { 5, 5 });
    EXPECT_FALSE (check.isPressed());
    press (check, 150, 5);
    EXPECT_FALSE (check.getState());
    check.setState (true);                       // set by the owner: not reported

    SwitchLED led ("Use Loaded Data", 12.0f);
    // Built from its text and font height alone, the switch takes the bounds (54, 21, 100, 15).
    EXPECT_EQ (led.getBounds(), juce::Rectangle<int> (54, 21, 100, 15));
    led.onStateChange = logInto<bool> (log, "led");

    press (led, 19, 7);
    EXPECT_TRUE (led.getState());
    // Only a press on the LED toggles: x 19 turns the switch on, while x 20 lies past the LED and
    // leaves it as it was, so the log holds a single led entry.
    press (led, 20, 7);
    EXPECT_TRUE (led.getState());
    led.setState (false);

    // setState from the owner is not logged for either control, so the log holds just the three
    // mouse toggles.
    EXPECT_EQ (log, (Log { "check 1", "check 0", "led 1" }));
}

TEST (EditorStBut, PressAndReleaseInsideReportWithTheId)
{
    StBut button ("LOAD", 1319, 0, 12.0f);
    button.setBounds (0, 0, 80, 24);
    Log log;
    button.onPress = logInto<int> (log, "press");
    button.onClick = logInto<int> (log, "click");

    // onPress fires on the press with the id, onClick only when the release lands inside the
    // 80-pixel width, so the second press gives no click.
    press (button, 40, 12);
    EXPECT_TRUE (button.isPressed());
    release (button, 40, 12, { 40, 12 });
    press (button, 40, 12);
    release (button, 200, 12, { 40, 12 });       // dragged off before letting go

    EXPECT_EQ (log, (Log { "press 1319", "click 1319", "press 1319" }));
    EXPECT_FALSE (button.isPressed());
}

TEST (EditorWinMovCan, ZonesGiveTheirCodesOnlyForPressAndReleaseInTheSameZone)
{
    WinMovCan tools;
    EXPECT_EQ (tools.getBounds().getWidth(), 54);
    std::vector<int> codes;
    tools.onToolClicked = [&] (int code) { codes.push_back (code); };

    struct Case { int pressX, releaseX; std::vector<int> codes; };
    // Zones by x: 5..19 gives 120, 20..37 gives 121, 38..50 gives 122; a press and release in
    // different zones, such as 10 to 30 or 30 to 45, gives nothing.
    const Case cases[] = { { 5, 10, { 120 } }, { 19, 19, { 120 } }, { 20, 37, { 121 } },
                           { 38, 50, { 122 } }, { 10, 30, {} }, { 30, 45, {} } };

    for (const auto& c : cases)
    {
        codes.clear();
        press (tools, c.pressX, 15);
        release (tools, c.releaseX, 15, { c.pressX, 15 });
        EXPECT_EQ (codes, c.codes) << c.pressX << " -> " << c.releaseX;
    }

    // A move highlights the zone under the pointer, x 25 being zone 121, and leaving the strip
    // clears the highlight to 0.
    tools.mouseMove (mouseAt (tools, { 25, 15 }));
    EXPECT_EQ (tools.getHighlighted(), 121);
    tools.mouseExit (mouseAt (tools, { 60, 15 }));
    EXPECT_EQ (tools.getHighlighted(), 0);

    // Built with false, the strip reports 122 from a click at x 8, which in the default strip
    // falls in zone 120.
    WinMovCan hideOnly (false);
    hideOnly.onToolClicked = [&] (int code) { codes.push_back (code); };
    codes.clear();
    click (hideOnly, 8, 15);
    EXPECT_EQ (codes, std::vector<int> { 122 });
}

//==============================================================================
TEST (EditorLcd, LocationTextsAndZones)
{
    struct Location { int bank, program; const char* text; };
    // Banks 0..3 show U1..U4, bank 5 shows F2 and bank 7 F4; the program is shown one higher, so
    // bank 3 program 41 reads U4 P 42.
    for (const auto& l : { Location { 0, 0, "U1 P 1" }, Location { 3, 41, "U4 P 42" },
                           Location { 5, 0, "F2 P 1" }, Location { 7, 98, "F4 P 99" } })
    {
        LCD_Comp lcd;
        lcd.setProgram (l.bank, l.program, 3, "Name", "Strings", "NOR", {});
        EXPECT_EQ (lcd.getLocation(), juce::String (l.text));
    }

    LCD_Comp lcd;
    std::vector<int> zones;
    lcd.onZoneClicked = [&] (int zone) { zones.push_back (zone); };

    struct Press { int x, y, zone; };
    // The name zone is hit low at y 30, the location at x 40 and the category at x 80 and 150 on
    // the top row; x 200 on the name row, x 5 and y 22 hit no zone.
    const Press presses[] = { { 20, 30, LCD_Comp::nameZone }, { 150, 10, LCD_Comp::categoryZone },
                              { 80, 10, LCD_Comp::categoryZone }, { 40, 10, LCD_Comp::locationZone },
                              { 200, 30, LCD_Comp::noZone }, { 5, 10, LCD_Comp::noZone }, { 40, 22, LCD_Comp::noZone } };

    std::vector<int> expected;
    int lastZone = LCD_Comp::noZone;
    for (const auto& p : presses)
    {
        press (lcd, p.x, p.y);

        // A press on no zone is neither reported nor changes getZone, which keeps the last zone
        // hit.
        if (p.zone != LCD_Comp::noZone)
        {
            expected.push_back (p.zone);
            lastZone = p.zone;
        }

        EXPECT_EQ (lcd.getZone(), lastZone) << p.x << "," << p.y;
        EXPECT_EQ (zones, expected) << p.x << "," << p.y;
    }
}

//==============================================================================
TEST (EditorCorButton, OnlyTheHandleDragsAndEveryStepOfTheDragArrives)
{
    CorButton grip;
    grip.setOwnerSize (1200, 710);
    Log log;
    grip.onDragStart = [&] { log.push_back ("start"); };
    grip.onDragMove = logInto<int, int> (log, "move");
    grip.onDragEnd = logInto<int, int> (log, "end");

    // x 38 lies off the handle: no drag starts and nothing is reported.
    press (grip, 38, 7);
    EXPECT_FALSE (grip.isDragging());
    EXPECT_TRUE (log.empty());

    // Nothing is pumped in between: every step must arrive on its own, in order.
    press (grip, 45, 7);
    // A press on the handle starts the drag at once and reports start before any move.
    EXPECT_EQ (grip.getMode(), CorButton::dragStarted);
    drag (grip, 40, 57, { 45, 7 });
    EXPECT_EQ (grip.getMode(), CorButton::dragMoved);
    drag (grip, 30, 57, { 45, 7 });              // only sideways: no new request
    drag (grip, 50, 27, { 45, 7 });
    release (grip, 45, -93, { 45, 7 });
    EXPECT_EQ (grip.getMode(), CorButton::dragEnded);
    EXPECT_EQ (grip.getRequestedHeight(), 610);
    EXPECT_FALSE (grip.isDragging());

    // Each move reports the requested height 710 plus the vertical offset and the width 1200 minus
    // the horizontal one: (40, 57) from (45, 7) gives 760 and 1205, (50, 27) gives 730 and 1195,
    // and the release at y -93 ends at 610 and 1200.
    EXPECT_EQ (log, (Log { "start", "move 760 1205", "move 730 1195", "end 610 1200" }));
}

TEST (EditorHorScroll, ArrowsStepTrackPagesAndEveryPositionStaysInRange)
{
    HorScrollClass scroller;
    scroller.setSize (1148, 14);
    std::vector<int> reported;
    scroller.onPositionChange = [&] (int position) { reported.push_back (position); };

    // thumb x = ((1148 - 88) / 11) * position + 14 = 96 p + 14
    struct Case { int start, pressX, expected; };
    // By the thumb formula, position 5 puts the thumb at x 494: a track press left of it, at 100,
    // pages down two to 3, one right of it, at 1000, pages up two to 7, and one on it, at 500,
    // changes nothing; the arrows at x 5 and 1140 step by one and stop at 0 and 11.
    const Case cases[] = {
        { 0, 5, 0 }, { 3, 5, 2 }, { 11, 1140, 11 }, { 10, 1140, 11 },
        { 5, 100, 3 }, { 5, 1000, 7 }, { 5, 500, 5 }, { 10, 600, 8 }, { 1, 1000, 3 }, { 0, 20, 0 }
    };

    for (const auto& c : cases)
    {
        scroller.setPosition (c.start);
        press (scroller, c.pressX, 7);
        EXPECT_EQ (scroller.getPosition(), c.expected) << "from " << c.start << " at x " << c.pressX;
    }

    scroller.setPosition (5);
    press (scroller, 500, 7);
    // Dragging the thumb keeps the position within 0..11 however far the mouse goes; x 438 lands
    // on 4.
    drag (scroller, 5000, 7, { 500, 7 });
    EXPECT_EQ (scroller.getPosition(), 11);
    drag (scroller, -300, 7, { 500, 7 });
    EXPECT_EQ (scroller.getPosition(), 0);
    drag (scroller, 44 + 96 * 4 + 10, 7, { 500, 7 });
    EXPECT_EQ (scroller.getPosition(), 4);

    // A wobble on an arrow is not a drag.
    scroller.setPosition (6);
    press (scroller, 5, 7);
    drag (scroller, 7, 8, { 5, 7 });
    // The arrow press steps 6 to 5; the two-pixel drag after it does not move the position again.
    EXPECT_EQ (scroller.getPosition(), 5);

    reported.clear();
    scroller.setPosition (5);
    // Both setPosition calls leave the position at the 5 it already had, so only moveBy's change
    // to 6 reaches onPositionChange.
    scroller.setPosition (5);
    scroller.moveBy (1);
    EXPECT_EQ (reported, (std::vector<int> { 6 })) << "an unchanged position is not reported";
}

TEST (EditorGroupImg, ShowsParksAndReportsClicks)
{
    GroupImg shade (juce::Colour (0x77000000));
    // Until shown, the shade is parked off the owner at (-100, -100), 2 by 2, and hide returns it
    // there.
    EXPECT_EQ (shade.getBounds(), juce::Rectangle<int> (-100, -100, 2, 2));

    shade.showAt ({ 10, 20, 300, 200 });
    EXPECT_TRUE (shade.isShown() && shade.isVisible());
    EXPECT_EQ (shade.getBounds(), juce::Rectangle<int> (10, 20, 300, 200));

    int clicks = 0;
    shade.onClick = [&] { ++clicks; };
    // A press anywhere on the shown shade reports one click.
    press (shade, 5, 5);
    EXPECT_EQ (clicks, 1);

    shade.hide();
    EXPECT_FALSE (shade.isShown() || shade.isVisible());
    EXPECT_EQ (shade.getBounds(), juce::Rectangle<int> (-100, -100, 2, 2));
}

//==============================================================================
namespace
{
    struct EditorWheel : public ::testing::Test
    {
        EditorWheel()
        {
            // The hook flushes the processor's MIDI ports, so what the controller queued reaches
            // the recording before the test reads it.
            rig.service.flush = [this] { processor.getController().getPorts().flush(); };
            rig.service.take();
        }

        // The destructor body runs before the members go, and the processor goes before the rig,
        // so the hook that reaches into the processor is cleared first.
        ~EditorWheel() override { rig.service.flush = nullptr; }

        std::vector<std::vector<juce::uint8>> sentOfStatus (juce::uint8 status)
        {
            std::vector<std::vector<juce::uint8>> result;

            // Only non-empty messages whose first byte equals the status are kept; the status byte
            // carries the channel, so 0xE0 is pitch bend and 0xB0 a controller, both on channel 1.
            for (auto& m : rig.service.takeMessages())
                if (! m.empty() && m[0] == status)
                    result.push_back (m);

            return result;
        }

        // Declared before the processor, which is built from its service and folder, so the rig
        // exists first.
        DeviceRig::RecordingRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
    };
}

TEST_F (EditorWheel, PitchWheelSpringsBackToTheCentreAndSendsIt)
{
    WheelCnt pitch (64, true);
    KeyBrd::connectWheel (pitch, processor);
    pitch.placeWheel (110);
    // placeWheel (110) puts the wheel at x 110, top 45, 31 wide and 112 high.
    EXPECT_EQ (pitch.getBounds(), juce::Rectangle<int> (110, 45, 31, 112));

    press (pitch, 15, 80);
    drag (pitch, 15, 44, { 15, 80 });           // up 36 from 64
    // Dragging 36 pixels up from the centre 64 raises the value by 36, to 100.
    EXPECT_EQ (pitch.getValue(), 100);
    release (pitch, 15, 44, { 15, 80 });
    // The release springs the pitch wheel back to 64, and that value is sent too.
    EXPECT_EQ (pitch.getValue(), 64);

    // Pitch bend is 14 bits sent low 7 bits first: 12800 gives 0x00 then 0x64 (12800 >> 7 = 100),
    // and 8192 gives 0x00 then 0x40.
    const std::vector<std::vector<juce::uint8>> expected { { 0xE0, 0x00, 0x64 }, { 0xE0, 0x00, 0x40 } };
    EXPECT_EQ (sentOfStatus (0xE0), expected) << "100 x 128 = 12800, then back to the centre, 8192";
}

TEST_F (EditorWheel, ModulationWheelClampsSendsControllerOneAndShowsWithoutSending)
{
    WheelCnt mod (0, false);
    KeyBrd::connectWheel (mod, processor);
    mod.placeWheel (170);

    press (mod, 15, 100);
    drag (mod, 15, -200, { 15, 100 });
    // 300 pixels up goes far past the top, so the value stops at 127 and the picture at frame 33.
    EXPECT_EQ (mod.getValue(), 127);
    EXPECT_EQ (mod.getFrame(), 33);
    release (mod, 15, -200, { 15, 100 });
    EXPECT_EQ (mod.getValue(), 127) << "only the pitch wheel springs back";

    // A downward wheel step of -0.1 lowers the value by one, to 126.
    wheel (mod, -0.1f);
    EXPECT_EQ (mod.getValue(), 126);

    // setWheel with false moves only the picture, 10 showing frame 2, so controller 1 goes out
    // just for 127 and 126.
    mod.setWheel (10, false);
    EXPECT_EQ (mod.getFrame(), 2);

    const std::vector<std::vector<juce::uint8>> expected { { 0xB0, 0x01, 0x7F }, { 0xB0, 0x01, 0x7E } };
    EXPECT_EQ (sentOfStatus (0xB0), expected);
}

//==============================================================================
TEST (EditorRateSlider, StaysWithinItsRangeWhateverTheMouseDoes)
{
    // The range is 0..50 and drags measure from the press at x 100: x 48 gives 10, while 5000 and
    // -400 stop at 50 and 0.
    RateSlider slider (50, 3.0f);
    std::vector<int> reported;
    slider.onValueChange = [&] (int v) { reported.push_back (v); };

    press (slider, 100, 9);
    for (const auto& [x, expected] : { std::pair { 48, 10 }, std::pair { 5000, 50 }, std::pair { -400, 0 }, std::pair { 20, 0 } })
    {
        drag (slider, x, 9, { 100, 9 });
        EXPECT_EQ (slider.getValue(), expected) << "x " << x;
    }
    release (slider, 20, 9, { 100, 9 });
    // The drag to x 20 gives 0 again and the log holds 0 twice, so a repeated value is not
    // filtered out.
    EXPECT_EQ (reported, (std::vector<int> { 10, 50, 0, 0 }));

    // Arrows: the press lights the arrow; each repeat steps once, never past the ends.
    auto& timer = static_cast<juce::Timer&> (slider);

    // x 10 is the left arrow; at 0 a repeat leaves the value at 0.
    press (slider, 10, 9);
    EXPECT_TRUE (slider.isLeftLit());
    EXPECT_TRUE (timer.isTimerRunning());
    timer.timerCallback();
    EXPECT_EQ (slider.getValue(), 0);
    release (slider, 10, 9, { 10, 9 });
    // The release turns the arrow light off and stops the repeat.
    EXPECT_FALSE (slider.isLeftLit() || timer.isTimerRunning());

    slider.setValue (49);
    press (slider, 190, 9);
    // From 49 the first repeat reaches 50 and the second stays there.
    timer.timerCallback();
    timer.timerCallback();
    EXPECT_EQ (slider.getValue(), 50);
    release (slider, 190, 9, { 190, 9 });
}

//==============================================================================
TEST (EditorMenus, ValueAndCategoryMenusListTheDisplayTextsWithOffsetIds)
{
    auto items = [] (const juce::PopupMenu& menu)
    {
        std::vector<std::pair<int, std::string>> result;
        // Each item's id and text, in menu order.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            result.push_back ({ it.getItem().itemID, it.getItem().text.toStdString() });
        return result;
    };

    // Ids are the value plus one, so 0 stays free for a dismissed JUCE menu; the categories
    // likewise run from id 1 to 26.
    const std::vector<std::pair<int, std::string>> layerModes { { 1, "Normal" }, { 2, "Split A|B" }, { 3, "Stack A+B" } };
    EXPECT_EQ (items (Menus::valueMenu (1, 2)), layerModes);

    const auto categories = items (Menus::categoryMenu());
    ASSERT_EQ (categories.size(), 26u);
    EXPECT_EQ (categories.front(), (std::pair<int, std::string> { 1, "- Not Assigned -" }));
    EXPECT_EQ (categories.back(), (std::pair<int, std::string> { 26, "Arpeggiator" }));

    auto look = Menus::menuLook();
    EXPECT_EQ (look->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff808080));
    EXPECT_EQ (look->findColour (juce::PopupMenu::textColourId), juce::Colour (0xffffffff));
}
