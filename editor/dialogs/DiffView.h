#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/controls/StsBut.h"
#include "model/ProgramDiff.h"

//==============================================================================
/**
    The difference list over the editor: every parameter in which two programs
    differ, by name, with both value texts side by side, under the titles of
    the two programs ("U1 5 Edited", "U1 5 Stored", a file's name ...).

    "CLOSE", a click outside the box or Escape report onClose; the owner
    removes the view. Message thread only.
*/
class DiffView : public juce::Component,
                 private juce::ListBoxModel
{
public:
    static constexpr int boxWidth = 640, rowHeight = 20, headerHeight = 58;

    /** The list of differences between the left and the right program. */
    DiffView (std::vector<ProgramDiff::Difference> differences, const juce::String& leftTitle,
              const juce::String& rightTitle);
    ~DiffView() override;

    /** Called when the person closes the view. */
    std::function<void()> onClose;

    /** The differences shown. */
    const std::vector<ProgramDiff::Difference>& getDifferences() const noexcept { return differences; }
    /** The summary line ("3 differences", "The programs are equal."). */
    juce::String getSummary() const;
    /** The box holding the list. */
    juce::Rectangle<int> getBox() const;
    /** The close button. */
    StsBut& getCloseButton() noexcept { return closeButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void close();

    std::vector<ProgramDiff::Difference> differences;
    juce::String leftTitle, rightTitle;
    juce::ListBox list;
    StsBut closeButton { "CLOSE", 1, StsBut::dialogKind };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiffView)
};
