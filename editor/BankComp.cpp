/*
 * Builds the bank page: the program grid, eight bank buttons, the category buttons, the file, MIDI
 * and presets buttons, the data toggles and the audition controls. Choices are reported through
 * callbacks the owner sets. Bank and category buttons switch the grid's content themselves, then
 * relight through showBankButtons. The audition controls edit a local copy of Audition::Settings,
 * which showAudition fills and reportAudition sends back whole. layoutAt places everything at
 * fixed coordinates and sizes the grid to the height it is given.
 */
#include "BankComp.h"
#include "EditorArt.h"
#include "EditorFonts.h"
#include "Menus.h"
#include "device/MidiCntrState.h"

namespace
{
    // Test-note lengths in ms; each one is also its menu item id, so the chosen id is the length
    // itself.
    const int testLengths[] = { 100, 250, 500, 1000, 2000 };

    juce::String noteName (int note)
    {
        // Uses sharps and includes the octave, with middle C as octave 4: note 60 is C4.
        return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
    }

    juce::String bankButtonText (int bank)
    {
        // Banks 0..3 read U1..U4 and banks 4..7 read F1..F4, e.g. bank 5 gives BANK F2.
        return bank < 4 ? "BANK U" + juce::String (bank + 1) : "BANK F" + juce::String (bank - 3);
    }
}

BankComp::BankComp (MidiCntrState& model)
    : grid (model),
      wordmark (EditorArt::get (EditorArt::logoWordmark)),
      mark (EditorArt::get (EditorArt::logoMark))
{
    setOpaque (true);
    grid.setScrollbarWidth (32);
    addAndMakeVisible (grid);

    for (int b = 0; b < MidiCntrState::numBanks; ++b)
    {
        auto* button = bankButtons.add (new StsBut (bankButtonText (b), 0, StsBut::functionKind));
        addButton (*button);
        button->onClick = [this, b] (int)
        {
            grid.setGridContent (StsGrid::bankMode, b);
            showBankButtons();

            if (onBankChosen != nullptr)
                onBankChosen (b);
        };
    }

    for (int k = 0; k < numCategoryButtons; ++k)
    {
        // Button 0 reads -----; buttons from numShownCategories on get no text and are hidden.
        const auto text = k == 0 ? juce::String ("-----") : (k < numShownCategories ? ParDes::categoryName (k) : juce::String());
        auto* button = categoryButtons.add (new StsBut (text, 0, StsBut::functionKind));
        addButton (*button);
        button->setVisible (k < numShownCategories);
        button->onClick = [this, k] (int)
        {
            grid.setGridContent (StsGrid::categoryMode, k);
            showBankButtons();
        };
    }

    for (auto* b : { &fileButton, &midiButton, &presetsButton })
        addButton (*b);

    fileButton.onClick = [this] (int) { if (onFileButton != nullptr) onFileButton (fileButton); };
    midiButton.onClick = [this] (int) { if (onMidiButton != nullptr) onMidiButton (midiButton); };
    presetsButton.onClick = [this] (int) { if (onPresetsButton != nullptr) onPresetsButton (presetsButton); };

    addButton (okButton);
    okButton.onClick = [this] (int) { if (onClose != nullptr) onClose(); };

    addAndMakeVisible (useLoadedData);
    useLoadedData.onStateChange = [this] (bool on) { if (onUseLoadedData != nullptr) onUseLoadedData (on); };
    addAndMakeVisible (checkAfterSending);

    addAndMakeVisible (testNote);
    // Only the test-note toggle reports a change at once; the note and length buttons report after
    // their menus.
    testNote.onStateChange = [this] (bool on) { audition.testNote = on; reportAudition(); };
    addButton (noteButton, 44);
    addButton (lengthButton, 60);
    addButton (backButton, 96);

    noteButton.onClick = [this] (int)
    {
        juce::PopupMenu menu;

        for (int octave = 1; octave <= 7; ++octave)
        {
            juce::PopupMenu notes;

            // Octave k lists notes 12(k+1) to 12(k+2) − 1, e.g. octave 1 is 24..35, whose names
            // start at C1 with middle C as octave 4.
            for (int n = 12 * (octave + 1); n < 12 * (octave + 2); ++n)
                notes.addItem (n + 1, noteName (n), true, n == audition.note);

            menu.addSubMenu ("Octave " + juce::String (octave), notes);
        }

        // The SafePointer drops a result that arrives after this component is deleted.
        Menus::show (menu, &noteButton, [safe = juce::Component::SafePointer<BankComp> (this)] (int id)
        {
            if (safe != nullptr && id > 0)
                safe->chooseTestNote (id - 1);
        });
    };

    lengthButton.onClick = [this] (int)
    {
        juce::PopupMenu menu;

        for (int ms : testLengths)
            menu.addItem (ms, juce::String (ms) + " ms", true, ms == audition.lengthMs);

        Menus::show (menu, &lengthButton, [safe = juce::Component::SafePointer<BankComp> (this)] (int id)
        {
            if (safe != nullptr && id > 0)
                safe->chooseTestLength (id);
        });
    };

    backButton.onClick = [this] (int) { if (onBackToEdited != nullptr) onBackToEdited(); };
    // Fills the note and length texts from the default settings and dims the back button.
    showAudition (audition, false);
}

void BankComp::addButton (StsBut& button, int w)
{
    button.setButtonBounds (0, 0, w, 18, true);
    button.setFontHeight (11.0f);
    addAndMakeVisible (button);
}

//==============================================================================
void BankComp::layoutAt (int y, int width, int height)
{
    // The space below the top 60 px is rounded down to whole grid rows and never goes negative, so
    // the grid shows no partial row; the OK button and the check toggle follow its bottom.
    const int listHeight = juce::jmax (0, (height - 60) / StsGrid::rowHeight * StsGrid::rowHeight);

    for (int b = 0; b < bankButtons.size(); ++b)
        bankButtons[b]->setTopLeftPosition (102, 50 + 36 * b);

    fileButton.setTopLeftPosition (202, 20);
    midiButton.setTopLeftPosition (280, 20);
    presetsButton.setTopLeftPosition (358, 20);
    useLoadedData.setBounds (446, 26, 120, 15);

    for (int k = 0; k < categoryButtons.size(); ++k)
        categoryButtons[k]->setTopLeftPosition (582 + 78 * (k % 4), 50 + 36 * (k / 4));

    testNote.setBounds (582, 21, 90, 15);
    noteButton.setTopLeftPosition (660, 20);
    lengthButton.setTopLeftPosition (710, 20);
    backButton.setTopLeftPosition (790, 20);

    okButton.setTopLeftPosition (816, listHeight + 38);
    grid.setBounds (202, 50, 350, listHeight);
    checkAfterSending.setBounds (202, listHeight + 60, 160, 15);
    setBounds (0, y, width, height);
}

void BankComp::showBankButtons()
{
    // At most one button is lit: the shown bank in bank mode, otherwise the shown category.
    const bool bankMode = grid.getContentMode() == StsGrid::bankMode;

    for (int b = 0; b < bankButtons.size(); ++b)
        bankButtons[b]->setState (bankMode && grid.getContentValue() == b);

    for (int k = 0; k < categoryButtons.size(); ++k)
        categoryButtons[k]->setState (! bankMode && grid.getContentValue() == k);
}

void BankComp::showAudition (const Audition::Settings& settings, bool canGoBack)
{
    // The stored copy is what the note and length menus tick and what reportAudition sends.
    audition = settings;
    testNote.setState (settings.testNote);
    noteButton.setText (noteName (settings.note));
    lengthButton.setText (juce::String (settings.lengthMs) + " ms");
    backButton.setEnabled (canGoBack);
    // Dimmed to 0.35 alpha while there is no kept program to go back to.
    backButton.setAlpha (canGoBack ? 1.0f : 0.35f);
}

void BankComp::chooseTestNote (int note)
{
    audition.note = juce::jlimit (0, 127, note);
    noteButton.setText (noteName (audition.note));
    reportAudition();
}

void BankComp::chooseTestLength (int ms)
{
    // Clamped to 10..10000 ms; the menu itself offers only 100..2000.
    audition.lengthMs = juce::jlimit (10, 10000, ms);
    lengthButton.setText (juce::String (audition.lengthMs) + " ms");
    reportAudition();
}

void BankComp::reportAudition()
{
    if (onAuditionSettings != nullptr)
        onAuditionSettings (audition);
}

//==============================================================================
void BankComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF141414));
    g.drawImage (wordmark, juce::Rectangle<float> (600.0f, 320.0f, 275.0f, 43.0f));
    // The mark is drawn partly transparent, then the opacity is reset so later drawing in this
    // context is unaffected.
    g.setOpacity (0x9C / 255.0f);
    g.drawImage (mark, juce::Rectangle<float> (698.0f, 380.0f, 73.0f, 36.0f));
    g.setOpacity (1.0f);
}
