// The dialogs laid over the editor: where their parts go, and who hears which answer.

#include "EditorTestSupport.h"

#include "editor/dialogs/ProgBar.h"
#include "editor/dialogs/RenameCnt.h"
#include "editor/dialogs/TextInputCont.h"
#include "model/ParDes.h"

using namespace EditorTest;

TEST (EditorTextInputCont, ButtonsAndCategoryBoxFollowWhatWasAsked)
{
    // With a No text the three buttons sit 120 apart at x 130, 250 and 370; without one, No is
    // hidden and OK and Cancel close up to 190 and 310; a category of 0 or more fills the box and
    // moves the row from y 116 to 136.
    struct Case { const char* no; int category; int y; int okX, noX, cancelX; bool noShown; };
    const Case cases[] = {
        { "NO", -1, 116, 130, 250, 370, true },
        { "",   -1, 116, 190, -1,  310, false },
        { "NO",  5, 136, 130, 250, 370, true },
        { "",   24, 136, 190, -1,  310, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("no '") + c.no + "', category " + std::to_string (c.category));
        TextInputCont box;
        // The last two numbers are the context handed back to whichever answer callback fires.
        box.open ("Append Programs?", "", "Cancel", "OK", c.no, c.category, 1, 2);

        EXPECT_TRUE (box.isVisible());
        EXPECT_EQ (box.getOkButton().getBounds(), juce::Rectangle<int> (c.okX, c.y, 100, 34));
        EXPECT_EQ (box.getCancelButton().getBounds(), juce::Rectangle<int> (c.cancelX, c.y, 100, 34));
        EXPECT_EQ (box.getNoButton().isVisible(), c.noShown);

        if (c.noShown)
            EXPECT_EQ (box.getNoButton().getBounds(), juce::Rectangle<int> (c.noX, c.y, 100, 34));

        // A negative category leaves the box empty and the name blank; otherwise the name comes
        // from ParDes::categoryName.
        EXPECT_EQ (box.getCategoryBox().isEmpty(), c.category < 0);
        EXPECT_EQ (box.getCategoryName(), c.category < 0 ? juce::String() : ParDes::categoryName (c.category));
        EXPECT_EQ (box.getEditor().getBounds(), juce::Rectangle<int> (160, 64, 280, 24));
    }

    TextInputCont box;
    box.open ("Rename", "Old Name", "", "OK", "", -1, 0, 0);
    EXPECT_FALSE (box.getCancelButton().isVisible()) << "a button with no text is hidden";
    EXPECT_EQ (box.getText(), juce::String ("Old Name"));
}

TEST (EditorTextInputCont, EachAnswerReachesItsCallbackWithTheContext)
{
    std::vector<std::string> log;
    auto logAs = [&log] (const char* what)
    {
        return [&log, what] (int a, int b) { log.push_back (std::string (what) + " " + std::to_string (a) + "/" + std::to_string (b)); };
    };

    TextInputCont box;
    box.onOk = logAs ("ok");
    box.onNo = logAs ("no");
    box.onCancel = logAs ("cancel");
    box.open ("Delete?", "", "Cancel", "OK", "NO", -1, 7, 42);

    for (auto* button : { &box.getOkButton(), &box.getNoButton(), &box.getCancelButton() })
        click (*button, 50, 17);

    // Reopening replaces the context, so the next answer carries 3/9.
    box.open ("Rename", "", "Cancel", "OK", "", -1, 3, 9);
    click (box.getCancelButton(), 50, 17);
    click (box.getOkButton(), 50, 60);           // released outside: no answer

    EXPECT_EQ (log, (std::vector<std::string> { "ok 7/42", "no 7/42", "cancel 7/42", "cancel 3/9" }));
}

TEST (EditorTextInputCont, TheOwnerMayDeleteTheBoxFromItsAnswer)
{
    auto box = std::make_unique<TextInputCont>();
    int answers = 0;
    // The answer deletes the box that gave it; the sanitizer build catches any touch of the box
    // afterwards.
    box->onOk = [&] (int, int) { box.reset(); ++answers; };
    box->open ("Delete?", "", "Cancel", "OK", "", -1, 0, 0);

    click (box->getOkButton(), 50, 17);
    EXPECT_EQ (answers, 1);
    EXPECT_EQ (box, nullptr);
}

TEST (EditorRenameCnt, SitsWhereAskedAndReportsBothButtons)
{
    RenameCnt rename ({ 72, 10 }, "Dusty Keys");
    EXPECT_EQ (rename.getBounds(), juce::Rectangle<int> (72, 10, 180, 50));
    EXPECT_EQ (rename.getText(), juce::String ("Dusty Keys"));
    // Cancel sits at the left edge and OK flush with the right, 130 + 50 = 180.
    EXPECT_EQ (rename.getCancelButton().getBounds(), juce::Rectangle<int> (0, 26, 50, 18));
    EXPECT_EQ (rename.getOkButton().getBounds(), juce::Rectangle<int> (130, 26, 50, 18));

    std::vector<int> ids;
    rename.getOkButton().onClick = [&] (int id) { ids.push_back (id); };
    rename.getCancelButton().onClick = [&] (int id) { ids.push_back (id); };

    rename.getEditor().setText ("Dusty Keys 2", false);
    // Child clicks arrive asynchronously, so the loop is pumped until both ids are in.
    rename.getOkButton().getChildButton()->triggerClick();
    rename.getCancelButton().getChildButton()->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return ids.size() == 2; }));
    EXPECT_EQ (ids, (std::vector<int> { RenameCnt::okId, RenameCnt::cancelId }));
    EXPECT_EQ (rename.getText(), juce::String ("Dusty Keys 2"));
}

TEST (EditorProgBar, CoversItsOwnerWithTheBoxInTheMiddle)
{
    ProgBar bar (1200, 730);
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1200, 730));
    // The box's Cancel button sits at 719, 385 inside the 1200 by 730 cover.
    EXPECT_EQ (bar.getCancelButton().getBounds(), juce::Rectangle<int> (400 + 319, 345 + 40, 60, 24));

    // Progress is held within 0..127 and the bar is 3 pixels per step: -5 shows 0, 64 is 192 wide,
    // and 200 stops at 127, 381 wide.
    for (const auto& [value, shown, width] : { std::tuple { -5, 0, 0 }, std::tuple { 64, 64, 192 }, std::tuple { 200, 127, 381 } })
    {
        bar.setProgress (value, "U1:" + juce::String (value + 1));
        EXPECT_EQ (bar.getValue(), shown);
        EXPECT_EQ (bar.getBarWidth(), width);
    }
}
