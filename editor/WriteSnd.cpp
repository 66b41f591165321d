/*
 * Builds the write dialog and keeps its target in step. The bank buttons, the slot grid and the
 * display each change targetBank, targetProgram, name or category, and showBank and showTarget
 * push those fields back to the grid and the display. The rename box is made on a click on the
 * display's name, and it is deleted through the message loop so it can close from its own
 * callbacks. Return, Escape, WRITE and CANCEL only call onWrite or onCancel; the owner reads the
 * choice through the getters.
 */
#include "WriteSnd.h"
#include "EditorFonts.h"
#include "Menus.h"
#include "device/MidiCntrState.h"

namespace
{
    // User banks are numbered 0 to 3 here: the constructor falls back to bank 0 for any other bank
    // number, and one bank button is made per user bank.
    constexpr int numUserBanks = 4;
}

WriteSnd::WriteSnd (MidiCntrState& m, int bank, int program, const juce::String& programName, int programCategory)
    : model (m), grid (m)
{
    setOpaque (true);
    // Needed for keyPressed to receive Return and Escape.
    setWantsKeyboardFocus (true);

    // Programs are written into the user banks only: the factory banks stay as the instrument has them.
    targetBank = juce::isPositiveAndBelow (bank, numUserBanks) ? bank : 0;
    // Out-of-range program and category numbers are pulled to the nearest end, e.g. a program of
    // -1 opens on slot 0.
    targetProgram = juce::jlimit (0, MidiCntrState::numSlots - 1, program);
    name = fixedName (programName);
    category = juce::jlimit (0, ParDes::numCategories - 1, programCategory);

    for (int b = 0; b < numUserBanks; ++b)
    {
        auto* button = bankButtons.add (new StsBut ("BANK U" + juce::String (b + 1), 0, StsBut::functionKind));
        button->setButtonBounds (0, 0, 70, 18, true);
        button->setFontHeight (11.0f);
        // Each button captures its own bank index, so a click shows that bank and moves the target
        // there.
        button->onClick = [this, b] (int) { showBank (b); };
        addAndMakeVisible (*button);
    }

    for (auto* b : { &writeButton, &cancelButton })
    {
        b->setButtonBounds (0, 0, 70, 18, true);
        addAndMakeVisible (*b);
    }

    // The callback is copied before the call, so it stays alive even if the owner clears onWrite
    // or deletes the dialog from inside it.
    writeButton.onClick = [this] (int) { if (auto callback = onWrite) callback(); };
    cancelButton.onClick = [this] (int) { if (auto callback = onCancel) callback(); };

    // Check After Writing starts on; the owner reads it through isCheckOn.
    checkSwitch.setState (true);
    addAndMakeVisible (checkSwitch);

    grid.setScrollbarWidth (32);
    // A grid choice becomes the target at once. A category command also asks for a category and
    // switches the grid to list it; menu ids are one above the category index, and 0 means
    // dismissed.
    grid.onGridCommand = [this] (StsGrid& g)
    {
        targetBank = g.getSelectedBank();
        targetProgram = g.getSelectedSlot();
        showTarget();

        if (g.getCommand() == StsGrid::categoryCommand)
            Menus::chooseCategory (nullptr, [safe = juce::Component::SafePointer<WriteSnd> (this)] (int id)
            {
                if (safe != nullptr && id > 0)
                    safe->grid.setGridContent (StsGrid::categoryMode, id - 1);
            });
    };
    addAndMakeVisible (grid);

    // The SafePointer lets the asynchronous menu answer arrive after the dialog is gone without
    // touching it.
    display.onZoneClicked = [this] (int zone)
    {
        if (zone == LCD_Comp::nameZone)
            openRename();
        else if (zone == LCD_Comp::categoryZone)
            Menus::chooseCategory (&display, [safe = juce::Component::SafePointer<WriteSnd> (this)] (int id)
            {
                if (safe != nullptr && id > 0)
                    safe->setCategory (id - 1);
            });
    };
    addAndMakeVisible (display);

    // Lights the target bank's button and selects the target program in that bank's grid.
    showBank (targetBank);
}

WriteSnd::~WriteSnd()
{
    // Drops a rename box still open when the dialog is destroyed; a box already handed to
    // closeRename's deferred delete is no longer owned here.
    rename.reset();
}

juce::String WriteSnd::fixedName (const juce::String& text)
{
    // E.g. with a name length of 16, 'Bass' gets 12 trailing blanks and a 20-character name loses
    // its last 4; showTarget trims the blanks again for display.
    auto fixed = text.substring (0, ProgramFormat::nameLength);

    while (fixed.length() < ProgramFormat::nameLength)
        fixed << ' ';

    return fixed;
}

//==============================================================================
void WriteSnd::showBank (int bank)
{
    grid.setGridContent (StsGrid::bankMode, bank);

    // Only the button of the shown bank stays lit.
    for (int b = 0; b < bankButtons.size(); ++b)
        bankButtons[b]->setState (b == bank);

    // The program number stays; the grid shows where it lands in the new bank.
    targetBank = bank;
    grid.selectRow (targetProgram);
}

void WriteSnd::showTarget()
{
    display.setProgram (targetBank, targetProgram, category, name.trimEnd(), ParDes::categoryName (category), {}, {});
}

void WriteSnd::setName (const juce::String& text)
{
    name = fixedName (text);
    showTarget();
}

void WriteSnd::setCategory (int c)
{
    category = juce::jlimit (0, ParDes::numCategories - 1, c);
    showTarget();
}

void WriteSnd::openRename()
{
    // A second click on the name while the box is open does nothing.
    if (rename != nullptr)
        return;

    // The box opens 72 px right of and 10 px below the display's top left, holding the name
    // without its padding.
    rename = std::make_unique<RenameCnt> (display.getPosition().translated (72, 10), name.trimEnd());
    rename->getOkButton().onClick = [this] (int) { closeRename (true); };
    rename->getCancelButton().onClick = [this] (int) { closeRename (false); };

    auto& editor = rename->getEditor();
    editor.onReturnKey = [this] { closeRename (true); };
    editor.onEscapeKey = [this] { closeRename (false); };
    addAndMakeVisible (*rename);
    rename->toFront (false);
    editor.grabKeyboardFocus();
    editor.selectAll();
}

void WriteSnd::closeRename (bool accept)
{
    if (rename == nullptr)
        return;

    // Cancel leaves the name as it was.
    if (accept)
        setName (rename->getText());

    // The box goes after the call that closed it has returned.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<WriteSnd> (this), box = rename.release()]
    {
        // release() has already cleared rename, so a second close returns early and openRename can
        // open a new box before this one is deleted.
        delete box;

        // Focus goes back to the dialog so Return and Escape reach keyPressed again, unless the
        // dialog was deleted in the meantime.
        if (safe != nullptr)
            safe->grabKeyboardFocus();
    });
}

//==============================================================================
void WriteSnd::layoutAt (int y, int width, int height)
{
    // The grid height is the space below 80 px, rounded down to whole rows and never negative;
    // e.g. with height 300 and a row height of 16, 220 / 16 = 13 rows, 208 px.
    const int listHeight = juce::jmax (0, (height - 80) / StsGrid::rowHeight * StsGrid::rowHeight);

    for (int b = 0; b < bankButtons.size(); ++b)
        bankButtons[b]->setTopLeftPosition (102, 80 + 36 * b);

    display.setBounds (202, 18, 217, 46);
    grid.setBounds (202, 74, 350, listHeight);
    // WRITE sits with its bottom on the grid's bottom and CANCEL 36 px above it, so both follow
    // the grid height.
    writeButton.setTopLeftPosition (582, 74 + listHeight - 18);
    cancelButton.setTopLeftPosition (582, 74 + listHeight - 54);
    checkSwitch.setBounds (582, 74, 160, 15);
    // The children are placed in the dialog's own coordinates, so their positions do not depend on
    // y.
    setBounds (0, y, width, height);
}

void WriteSnd::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF141414));
    g.setColour (juce::Colour (0xff8c9094));
    g.setFont (EditorFonts::arial (12.0f));
    g.drawText ("Write the current program to the slot chosen below.", 440, 20, 400, 16, juce::Justification::centredLeft, true);
    g.drawText ("Click the name or the category on the display to change them.", 440, 38, 400, 16, juce::Justification::centredLeft, true);
}

bool WriteSnd::keyPressed (const juce::KeyPress& key)
{
    // Both keys are consumed even when no callback is set; other keys go on to the parent.
    if (key == juce::KeyPress::returnKey)
    {
        if (auto callback = onWrite) callback();
        return true;
    }

    if (key == juce::KeyPress::escapeKey)
    {
        if (auto callback = onCancel) callback();
        return true;
    }

    return false;
}
