// The dialogs laid over the editor: where their parts go, and who hears which answer.

#include "EditorTestSupport.h"

#include "editor/dialogs/ProgBar.h"
#include "editor/dialogs/RenameCnt.h"
#include "editor/dialogs/TextInputCont.h"
#include "model/ParDes.h"

using namespace EditorTest;

namespace
{
    struct AnswerLog : public textmsgListener
    {
        AnswerLog (std::vector<std::string>& l, std::string n) : log (l), name (std::move (n)) {}

        void okPressed (int a, int b) override     { add ("ok", a, b); }
        void noPressed (int a, int b) override     { add ("no", a, b); }
        void cancelPressed (int a, int b) override { add ("cancel", a, b); }

        void add (const char* what, int a, int b) { log.push_back (name + " " + what + " " + std::to_string (a) + "/" + std::to_string (b)); }

        std::vector<std::string>& log;
        std::string name;
    };

    struct ButtonLog : public stsbutChangeListener
    {
        void stsbutChanged (StsBut* b) override { ids.push_back (b->getId()); }
        std::vector<int> ids;
    };
}

TEST (EditorTextInputCont, ButtonsAndCategoryBoxFollowWhatWasAsked)
{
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
        box.open ("Append Programs?", "", "Cancel", "OK", c.no, c.category, 1, 2);

        EXPECT_TRUE (box.isVisible());
        EXPECT_EQ (box.getOkButton().getBounds(), juce::Rectangle<int> (c.okX, c.y, 100, 34));
        EXPECT_EQ (box.getCancelButton().getBounds(), juce::Rectangle<int> (c.cancelX, c.y, 100, 34));
        EXPECT_EQ (box.getNoButton().isVisible(), c.noShown);

        if (c.noShown)
            EXPECT_EQ (box.getNoButton().getBounds(), juce::Rectangle<int> (c.noX, c.y, 100, 34));

        EXPECT_EQ (box.getCategoryBox().isEmpty(), c.category < 0);
        EXPECT_EQ (box.getCategoryName(), c.category < 0 ? juce::String() : ParDes::categoryName (c.category));
        EXPECT_EQ (box.getEditor().getBounds(), juce::Rectangle<int> (160, 64, 280, 24));
    }

    TextInputCont box;
    box.open ("Rename", "Old Name", "", "OK", "", -1, 0, 0);
    EXPECT_FALSE (box.getCancelButton().isVisible()) << "a button with no text is hidden";
    EXPECT_EQ (box.getText(), juce::String ("Old Name"));
}

TEST (EditorTextInputCont, EachAnswerReachesEveryListenerLastFirstWithTheContext)
{
    std::vector<std::string> log;
    AnswerLog library (log, "library"), presets (log, "presets");

    TextInputCont box;
    box.addListener (&library);
    box.addListener (&presets);
    box.addListener (&library);
    box.open ("Delete?", "", "Cancel", "OK", "NO", -1, 7, 42);

    for (auto* button : { &box.getOkButton(), &box.getNoButton(), &box.getCancelButton() })
        click (*button, 50, 17);

    const std::vector<std::string> expected {
        "presets ok 7/42", "library ok 7/42", "presets no 7/42", "library no 7/42", "presets cancel 7/42", "library cancel 7/42"
    };
    EXPECT_EQ (log, expected);
}

TEST (EditorRenameCnt, SitsWhereAskedAndReportsBothButtons)
{
    RenameCnt rename ({ 72, 10 }, "Dusty Keys");
    EXPECT_EQ (rename.getBounds(), juce::Rectangle<int> (72, 10, 180, 50));
    EXPECT_EQ (rename.getText(), juce::String ("Dusty Keys"));
    EXPECT_EQ (rename.getCancelButton().getBounds(), juce::Rectangle<int> (0, 26, 50, 18));
    EXPECT_EQ (rename.getOkButton().getBounds(), juce::Rectangle<int> (130, 26, 50, 18));

    ButtonLog owner;
    rename.getOkButton().addListener (&owner);
    rename.getCancelButton().addListener (&owner);

    rename.getEditor().setText ("Dusty Keys 2", false);
    rename.getOkButton().getChildButton()->triggerClick();
    rename.getCancelButton().getChildButton()->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return owner.ids.size() == 2; }));
    EXPECT_EQ (owner.ids, (std::vector<int> { RenameCnt::okId, RenameCnt::cancelId }));
    EXPECT_EQ (rename.getText(), juce::String ("Dusty Keys 2"));
}

TEST (EditorProgBar, CoversItsOwnerWithTheBoxInTheMiddle)
{
    ProgBar bar (1200, 730);
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1200, 730));
    EXPECT_EQ (bar.getCancelButton().getBounds(), juce::Rectangle<int> (400 + 319, 345 + 40, 60, 24));

    for (const auto& [value, shown, width] : { std::tuple { -5, 0, 0 }, std::tuple { 64, 64, 192 }, std::tuple { 200, 127, 381 } })
    {
        bar.setProgress (value, "U1:" + juce::String (value + 1));
        EXPECT_EQ (bar.getValue(), shown);
        EXPECT_EQ (bar.getBarWidth(), width);
    }
}
