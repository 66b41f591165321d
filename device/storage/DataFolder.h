#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The plug-in's data folder ("Merrowfold" inside the user's application-data
    folder) and the crash-safe way every file in it is written.

    Tests point the base folder at a temporary folder so that they never touch
    the user's files.
*/
namespace DataFolder
{
    /** The user's application-data folder (a temporary folder under tests). */
    juce::File applicationData();

    /** The folder that holds the plug-in's own files, "Merrowfold" inside the
        application-data folder (not created here). */
    juce::File base();

    /** A file inside the data folder. */
    juce::File file (const juce::String& name);

    /** Replaces the application-data folder; an empty File restores the user's folder. */
    void setBaseForTesting (const juce::File& folder);

    /** Writes the bytes to a temporary file beside the target, then renames it over the
        target, so that a crash mid-write leaves the previous file intact. Creates the
        parent folder when missing. Returns false when nothing could be written. */
    bool writeAtomically (const juce::File& target, const void* data, size_t size);
}
