#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    A scrolling list of programs, one row each: the number, the name and the
    category. Only the rows in view are painted, so a list of ten thousand
    programs redraws as fast as one of ten.

    A click or an arrow key selects a row (onRowSelected says which way); a
    double-click or Return activates it (onRowActivated). Subclasses say how
    many rows there are and what each shows.
*/
class ProgramList : public juce::Component,
                    protected juce::ListBoxModel
{
public:
    struct Row
    {
        juce::String number, name, detail;
    };

    /** A row was selected: by a click (byKey false) or an arrow key (byKey true). */
    std::function<void (int row, bool byKey)> onRowSelected;
    /** A row was double-clicked or Return was pressed on it. */
    std::function<void (int row)> onRowActivated;

    ProgramList();
    ~ProgramList() override;

    /** Reads the rows again and repaints. */
    void refresh();

    /** Selects a row (-1: none) and scrolls it into view, without calling onRowSelected. */
    void selectRow (int row);

    /** The selected row, -1 for none. */
    int getSelectedRow() const;

    /** The list box inside (for tests and keyboard focus). */
    juce::ListBox& getListBox() noexcept            { return list; }

    /** Where row r lies, in this component's coordinates. */
    juce::Rectangle<int> rowBounds (int row) const;

    static constexpr int rowHeight = 20;

    void resized() override;
    void paint (juce::Graphics&) override;

protected:
    /** Subclasses call this at the end of their constructor: the list then asks them for rows. */
    void connectRows()                              { list.setModel (this); }

    /** The number of rows. */
    virtual int rowCount() = 0;
    /** The texts of row r. */
    virtual Row rowAt (int row) = 0;

private:
    class Box;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int lastRowSelected) override;

    std::unique_ptr<Box> box;
    juce::ListBox& list;
    bool notifying = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramList)
};
