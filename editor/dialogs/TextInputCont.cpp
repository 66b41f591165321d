/*
 * Runs a reusable question box. open fills the title, text, category and three answer buttons,
 * hiding any button with empty text, and keeps the two context numbers. resized sets out the shown
 * buttons in one row, lower when a category box is shown. Return, Escape, button clicks and the
 * editor's own key callbacks all go to answer, which picks onOk, onNo or onCancel and hands over
 * the context numbers. A press on the category box opens the category menu.
 */
#include "TextInputCont.h"
#include "editor/EditorFonts.h"
#include "editor/Menus.h"
#include "model/ParDes.h"

TextInputCont::TextInputCont()
{
    title.setFont (EditorFonts::arial (titleFontHeight, juce::Font::bold));
    title.setJustificationType (juce::Justification::centred);
    title.setMinimumHorizontalScale (1.0f);
    title.setColour (juce::Label::textColourId, juce::Colour (0xfff2f0f0));
    addAndMakeVisible (title);

    editor.setLookAndFeel (&look.get());
    editor.setMultiLine (false);
    editor.setFont (EditorFonts::arial (14.0f));
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x40ffffff));
    // The editor usually holds the focus and handles Return and Escape itself; keyPressed below
    // covers the case where the box has the focus. Escape falls back to "OK" when "Cancel" is
    // hidden.
    editor.onReturnKey = [this] { answer (okId); };
    editor.onEscapeKey = [this] { answer (cancel.isVisible() ? cancelId : okId); };
    addAndMakeVisible (editor);
    setWantsKeyboardFocus (true);

    for (auto* b : { &ok, &no, &cancel })
    {
        b->onClick = [this] (int id) { answer (id); };
        addChildComponent (*b);
    }

    setSize (600, 400);
}

TextInputCont::~TextInputCont()
{
    editor.setLookAndFeel (nullptr);
}

void TextInputCont::open (const juce::String& titleText, const juce::String& text, const juce::String& cancelText,
                          const juce::String& okText, const juce::String& noText, int newCategory, int a, int b)
{
    title.setText (titleText, juce::dontSendNotification);
    editor.setText (text, false);
    contextA = a;
    contextB = b;
    setCategory (newCategory);

    // Pairs each button with its text; an empty text hides the button, which resized then leaves
    // out of the row.
    const std::pair<LibBut*, juce::String> buttons[] = { { &cancel, cancelText }, { &ok, okText }, { &no, noText } };

    for (const auto& [button, buttonText] : buttons)
    {
        button->setText (buttonText);
        button->setVisible (buttonText.isNotEmpty());
    }

    editor.setVisible (true);
    // The layout is redone after the buttons' visibility is set, because resized checks whether
    // "NO" is visible.
    resized();
    setVisible (true);
}

void TextInputCont::setEditorVisible (bool shouldShow)
{
    editor.setVisible (shouldShow);
    resized();
}

bool TextInputCont::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
        answer (okId);
    else if (key == juce::KeyPress::escapeKey)
        answer (cancel.isVisible() ? cancelId : okId);
    else
        return false;

    return true;
}

void TextInputCont::setCategory (int newCategory)
{
    category = newCategory;
    // A category below 0 has no name and no box.
    categoryName = newCategory >= 0 ? ParDes::categoryName (newCategory) : juce::String();
    resized();
    repaint();
}

juce::Rectangle<int> TextInputCont::getCategoryBox() const noexcept
{
    if (category < 0)
        return {};

    // With a width of 600 the box is at x 160, y 94, 280x30, between the editor (y 64 to 88) and
    // the buttons.
    return { (getWidth() - categoryBoxWidth) / 2, categoryBoxY, categoryBoxWidth, categoryBoxHeight };
}

//==============================================================================
void TextInputCont::resized()
{
    const int w = getWidth();
    editor.setBounds ((w - 280) / 2, 64, 280, 24);
    // A question without a text to edit has room for a message of several lines.
    title.setBounds (20, 24, w - 40, editor.isVisible() ? 30 : 76);

    // With a category shown the buttons move down to y 136, clear of the category box, which ends
    // at 124.
    const int y = category >= 0 ? 136 : 116;

    if (no.isVisible())
    {
        // Three 100-pixel buttons with 20-pixel gaps take 340 pixels: at a width of 600 they start
        // at x 130. Two take 220 and start at 190, and "Cancel" keeps the second slot even when
        // "OK" is hidden.
        const int x = (w - 340) / 2;
        ok.setBounds (x, y, 100, 34);
        no.setBounds (x + 120, y, 100, 34);
        cancel.setBounds (x + 240, y, 100, 34);
    }
    else
    {
        const int x = (w - 220) / 2;
        ok.setBounds (x, y, 100, 34);
        cancel.setBounds (x + 120, y, 100, 34);
    }
}

void TextInputCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff191919));

    if (category < 0)
        return;

    const auto box = getCategoryBox();
    g.setColour (juce::Colour (0xff272527));
    g.fillRect (box);
    g.setColour (juce::Colour (0xfff2f0f0));
    g.setFont (EditorFonts::arial (titleFontHeight));
    g.drawText (categoryName, box, juce::Justification::centred, true);

    // The box opens the category menu: a small arrow says so.
    juce::Path arrow;
    const auto centre = juce::Point<float> ((float) box.getRight() - 14.0f, (float) box.getCentreY() + 1.0f);
    arrow.addTriangle (centre.x - 4.0f, centre.y - 2.5f, centre.x + 4.0f, centre.y - 2.5f, centre.x, centre.y + 2.5f);
    g.setColour (juce::Colour (0xff9a9aa0));
    g.fillPath (arrow);
}

void TextInputCont::mouseDown (const juce::MouseEvent& e)
{
    if (! getCategoryBox().contains (e.getPosition()))
        return;

    juce::Component::SafePointer<TextInputCont> safe (this);

    Menus::chooseCategory (this, [safe] (int id)
    {
        // Menu ids are the category plus 1, so 0 (no choice) is ignored and id 1 selects category
        // 0; the SafePointer skips the update if the box was deleted meanwhile.
        if (safe != nullptr && id > 0)
            safe->setCategory (id - 1);
    });
}

void TextInputCont::answer (int id)
{
    // Any id other than OK or NO counts as "Cancel".
    const auto& callback = id == okId ? onOk : (id == noId ? onNo : onCancel);

    // The owner may delete the box: a copy runs.
    if (auto copy = callback)
        copy (contextA, contextB);
}
