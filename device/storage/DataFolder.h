#pragma once

#include <juce_core/juce_core.h>
#include <functional>

//==============================================================================
/**
    The plug-in's data folder ("Merrowfold" inside an application-data folder)
    and the crash-safe way every file in it is written.

    The application-data folder is the user's unless the owner of the device
    controller passes another one (tests pass a temporary folder of their own),
    so every function takes it as an argument.
*/
namespace DataFolder
{
    /** The user's application-data folder as the operating system reports it. */
    juce::File applicationData();

    /** The folder that holds the plug-in's own files, "Merrowfold" inside the
        application-data folder (not created here). */
    juce::File base (const juce::File& applicationDataFolder = applicationData());

    /** A file inside the data folder. */
    juce::File file (const juce::String& name, const juce::File& applicationDataFolder = applicationData());

    /** Writes the bytes to a temporary file beside the target, then renames it over the
        target, so that a crash mid-write leaves the previous file intact. Creates the
        parent folder when missing. Returns false when nothing could be written. Temporaries
        that writers killed mid-write left beside the target are removed first once they are
        older than staleTemporarySeconds. */
    bool writeAtomically (const juce::File& target, const void* data, size_t size);

    /** The hidden temporaries of writes of the target that never ended (or are under way). */
    juce::Array<juce::File> leftTemporaries (const juce::File& target);

    /** Removes the target's temporaries older than staleTemporarySeconds. */
    void removeStaleTemporaries (const juce::File& target);

    constexpr int staleTemporarySeconds = 30;

    /** Runs `update` while no other writer of the same file name runs, in this process or in
        another (instances in one host, another host, the file tool): a writer that re-reads,
        merges and replaces a shared file holds it throughout. False (nothing run) when the lock
        across processes could not be taken, otherwise what `update` returns. */
    bool updateExclusively (const juce::String& fileName, const std::function<bool()>& update);
}
