#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    One item of a librarian popup menu: the id the choice reports and the text
    shown. A separator has the id -1 and no text.
*/
struct LibraryMenuItem
{
    static constexpr int separatorId = -1;

    int id = separatorId;
    juce::String text;

    /** True for a separator line. */
    bool isSeparator() const noexcept     { return id == separatorId; }
};
