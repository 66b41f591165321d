/*
 * A grid of labels: "LIST ALL", a separator, then one item per category, laid out column by column
 * in four columns. The labels ignore the mouse, so mouseDown finds the item hit by testing
 * itemBounds. litCategory records which item is lit: -1 means "LIST ALL". showFilter changes it
 * without reporting, and a click both lights the item and reports it through onFilterChosen.
 */
#include "CatContainer.h"
#include "model/ParDes.h"

namespace
{
    const juce::Colour itemFill (0xff2a2a2d), litFill (0xff3d5a73), textColour (0xffe8e4e4);
    // Category items start two rows down, below the "LIST ALL" row and the separator row.
    constexpr int firstItemY = 2 * CatContainer::rowPitch;
}

CatContainer::CatContainer()
{
    for (auto* label : { &listAll, &separator })
    {
        label->setFontHeight (12.0f);
        // Clicks pass through the labels to the container's mouseDown.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }

    listAll.setText ("LIST ALL");
    listAll.setJustification (juce::Justification::centred);
    separator.setJustification (juce::Justification::centred);
    listAll.setBounds (itemBounds (-1));
    separator.setText ("-----");
    separator.setFillColour (juce::Colour (0xff373535));
    separator.setTextColour (juce::Colour (0xff8e8e96));
    separator.setBounds (0, rowPitch, itemWidth, itemHeight);

    for (int c = 0; c < ParDes::numCategories; ++c)
    {
        auto* item = items.add (new SimpleLabel());
        item->setFontHeight (12.0f);
        item->setJustification (juce::Justification::centred);
        item->setText (ParDes::categoryName (c));
        item->setBounds (itemBounds (c));
        item->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (item);
    }

    light();
    // The size holds four columns of 108 pixels and seven category rows below the first two rows.
    setSize (columns * columnWidth, firstItemY + 7 * rowPitch);
}

juce::Rectangle<int> CatContainer::itemBounds (int category) const
{
    if (category < 0)
        return { 0, 0, itemWidth, itemHeight };

    // rowsPerColumn is a ceiling division. With 25 categories it is 7, and category 9 lies in
    // column 1 (x 108) at row 2 (y 44 + 44 = 88).
    const int rowsPerColumn = (ParDes::numCategories + columns - 1) / columns;
    return { (category / rowsPerColumn) * columnWidth, firstItemY + (category % rowsPerColumn) * rowPitch,
             itemWidth, itemHeight };
}

juce::String CatContainer::itemText (int category) const
{
    return category < 0 ? listAll.getText() : items[category]->getText();
}

void CatContainer::setCounts (const std::function<int (int)>& count)
{
    for (int c = 0; c < items.size(); ++c)
    {
        const int n = count (c);
        // A count of 0 shows the bare name; a count of 3 shows "name (3)".
        items[c]->setText (ParDes::categoryName (c) + (n > 0 ? " (" + juce::String (n) + ")" : juce::String()));
    }
}

void CatContainer::showFilter (int mode, int category)
{
    // Any mode other than 1 lights "LIST ALL".
    litCategory = mode == 1 ? category : -1;
    light();
}

void CatContainer::light()
{
    listAll.setFillColour (litCategory < 0 ? litFill : itemFill);
    listAll.setTextColour (textColour);

    for (int c = 0; c < items.size(); ++c)
    {
        items[c]->setFillColour (c == litCategory ? litFill : itemFill);
        items[c]->setTextColour (textColour);
    }
}

void CatContainer::mouseDown (const juce::MouseEvent& e)
{
    // The loop starts at -1 so "LIST ALL" is tested too. The separator and empty space have no
    // entry here, so clicks on them do nothing.
    for (int c = -1; c < items.size(); ++c)
    {
        if (! itemBounds (c).contains (e.getPosition()))
            continue;

        // The item is lit before the choice is reported. "LIST ALL" reports category 0 through
        // jmax.
        showFilter (c < 0 ? 0 : 1, c);

        if (onFilterChosen != nullptr)
            onFilterChosen (c < 0 ? 0 : 1, juce::jmax (0, c));

        return;
    }
}
