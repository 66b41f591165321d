#include "DataFolder.h"
#include <mutex>

juce::File DataFolder::applicationData()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::File DataFolder::base (const juce::File& applicationDataFolder)
{
    return applicationDataFolder.getChildFile ("Merrowfold");
}

juce::File DataFolder::file (const juce::String& name, const juce::File& applicationDataFolder)
{
    return base (applicationDataFolder).getChildFile (name);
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

bool DataFolder::updateExclusively (const juce::String& fileName, const std::function<bool()>& update)
{
    // A lock across processes does not keep out the threads of this one.
    static std::mutex inThisProcess;
    const std::lock_guard<std::mutex> guard (inThisProcess);

    juce::InterProcessLock otherProcesses ("Merrowfold-" + fileName);
    const juce::InterProcessLock::ScopedLockType held (otherProcesses);

    return held.isLocked() && update();
}
