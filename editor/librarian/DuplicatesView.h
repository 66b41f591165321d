#pragma once

#include "editor/controls/LibBut.h"
#include "library/LibraryDuplicates.h"
#include "library/ProgramLibrary.h"

//==============================================================================
/**
    The library's duplicates, grouped: programs whose 1024 bytes are identical,
    and programs that share a name but not their sound. The user selects
    programs (or lets the view select every copy but the first of each
    identical group) and deletes them from the library in one go.
*/
class DuplicatesView : public juce::Component,
                       private juce::ListBoxModel
{
public:
    enum ButtonId { selectCopiesId = 1410, deleteSelectedId = 1411, closeId = 1412 };

    /** "DELETE SELECTED": the library positions of the selected programs. */
    std::function<void (const juce::Array<int>& positions)> onDelete;
    /** "CLOSE". */
    std::function<void()> onClose;
    /** A program row was double-clicked: its library position. */
    std::function<void (int position)> onAudition;

    /** Shows the library's duplicates; the library must outlive the view. */
    explicit DuplicatesView (const ProgramLibrary& library);
    ~DuplicatesView() override;

    /** Finds the groups again (after the library changed). */
    void refresh();

    const std::vector<LibraryDuplicates::Group>& getGroups() const noexcept  { return groups; }

    /** The number of rows: a heading per group and a row per program in it. */
    int numRows() const noexcept                        { return (int) rows.size(); }
    /** The text of row r, as it is drawn. */
    juce::String rowText (int row) const;
    /** The library position of row r, -1 for a heading. */
    int positionAt (int row) const;

    /** Selects every program of an identical group but its first. */
    void selectExtraCopies();
    /** The library positions of the selected program rows. */
    juce::Array<int> selectedPositions() const;

    juce::ListBox& getListBox() noexcept                { return list; }
    LibBut& getButton (int id);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Row { int group; int position; };

    int getNumRows() override                           { return numRows(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int) override;

    const ProgramLibrary& library;
    std::vector<LibraryDuplicates::Group> groups;
    std::vector<Row> rows;
    juce::ListBox list { "duplicates", this };
    LibBut selectCopies { "SELECT EXTRA COPIES", selectCopiesId }, deleteSelected { "DELETE SELECTED", deleteSelectedId },
           close { "CLOSE", closeId };
    juce::String summary;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DuplicatesView)
};
