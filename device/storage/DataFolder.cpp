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

juce::Array<juce::File> DataFolder::leftTemporaries (const juce::File& target)
{
    // The temporaries beside the target are hidden and named after it (see writeAtomically).
    const auto pattern = "." + target.getFileNameWithoutExtension() + "_temp*" + target.getFileExtension();
    return target.getParentDirectory().findChildFiles (juce::File::findFiles, false, pattern);
}

void DataFolder::removeStaleTemporaries (const juce::File& target)
{
    // A write of these few kilobytes takes milliseconds: a temporary this old belongs to a
    // writer that was killed before it could rename it, never to one still writing.
    const auto staleBefore = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (staleTemporarySeconds);

    for (const auto& temp : leftTemporaries (target))
        if (temp.getLastModificationTime() < staleBefore)
            temp.deleteFile();
}

bool DataFolder::writeAtomically (const juce::File& target, const void* data, size_t size)
{
    if (target.isDirectory() || ! target.getParentDirectory().createDirectory())
        return false;

    removeStaleTemporaries (target);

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
