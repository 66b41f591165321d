#pragma once

#include "editor/controls/SimpleLabel.h"

//==============================================================================
/**
    The library's category filter: "LIST ALL", a "-----" separator and one item
    per category showing its name and, when the library holds programs of that
    category, their number. Choosing "LIST ALL" reports filter mode 0, choosing
    a category mode 1 with that category. The chosen item is lit.
*/
class CatContainer : public juce::Component
{
public:
    static constexpr int itemWidth = 100, itemHeight = 18;
    static constexpr int columnWidth = 108, rowPitch = 22, columns = 4;

    /** A choice: mode 0 (all) or 1 (the category). */
    std::function<void (int mode, int category)> onFilterChosen;

    CatContainer();

    /** Shows the counts (count (c) for each category c). */
    void setCounts (const std::function<int (int category)>& count);

    /** Lights the item of a filter without reporting it. */
    void showFilter (int mode, int category);

    /** Where the item of a category lies (-1: "LIST ALL"). */
    juce::Rectangle<int> itemBounds (int category) const;

    /** The text of a category's item (-1: "LIST ALL"). */
    juce::String itemText (int category) const;

    void mouseDown (const juce::MouseEvent&) override;

private:
    void light();

    SimpleLabel listAll, separator;
    juce::OwnedArray<SimpleLabel> items;
    int litCategory = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatContainer)
};
