#include "DataFolder.h"

namespace
{
    juce::SpinLock overrideLock;
    juce::File& overrideFolder()
    {
        static juce::File folder;
        return folder;
    }
}

juce::File DataFolder::applicationData()
{
    const juce::SpinLock::ScopedLockType sl (overrideLock);

    if (overrideFolder() != juce::File())
        return overrideFolder();

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::File DataFolder::base()
{
    return applicationData().getChildFile ("Merrowfold");
}

juce::File DataFolder::file (const juce::String& name)
{
    return base().getChildFile (name);
}

void DataFolder::setBaseForTesting (const juce::File& folder)
{
    const juce::SpinLock::ScopedLockType sl (overrideLock);
    overrideFolder() = folder;
}

bool DataFolder::writeAtomically (const juce::File& target, const void* data, size_t size)
{
    if (target.isDirectory() || ! target.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile());

        if (! out.openedOk() || ! out.write (data, size))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temp.overwriteTargetFileWithTemporary();
}
