#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    A question the librarian asks the user before it goes on: the window turns
    it into a message or text-input dialog and hands the answer back to the
    operation that asked.

    The texts are the ones the user sees; the buttons are listed in the order
    the dialog shows them.
*/
struct LibraryPrompt
{
    enum Kind
    {
        none,                 ///< nothing to ask: the operation is complete
        appendPrograms,       ///< "Append Programs?" NO / YES / CANCEL
        saveCurrentLibrary,   ///< "Save Current Library?" NO / YES / CANCEL
        programExists,        ///< the program is already in the library: OK
        programName,          ///< "Program name:" with a name and a category: OK / CANCEL
        renameProgram,        ///< "Rename ...:" with a name and a category: OK / CANCEL
        deleteProgram         ///< "Delete ... ?" OK / CANCEL
    };

    /** The user's answer to a three-button question. */
    enum class Answer { yes, no, cancel };

    Kind kind = none;
    juce::String text;
    juce::StringArray buttons;

    /** For the text-input prompts: the name and category the dialog starts with. */
    juce::String proposedName;
    int proposedCategory = 0;

    /** The program or entry the question is about (-1 when none). */
    int target = -1;

    /** True when the window has something to ask. */
    bool needsAnswer() const noexcept     { return kind != none; }
};
