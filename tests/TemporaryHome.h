#pragma once

// Every test and benchmark program runs in a home folder of its own: JUCE on
// Linux takes the application-data folder from $HOME (~/.config), whatever
// XDG_CONFIG_HOME says, so the plug-in, the tools started as child processes
// and a bundle loaded by the host tests all keep their files inside it and
// never see the user's own data folder.

#include <juce_core/juce_core.h>
#include <cstdio>
#include <cstdlib>

class TemporaryHome
{
public:
    /** Makes a fresh folder and points $HOME at it; the program stops when that fails. */
    TemporaryHome()
    {
        char pattern[] = "/tmp/tonvex-home-XXXXXX";

        if (mkdtemp (pattern) == nullptr || setenv ("HOME", pattern, 1) != 0)
            fail ("could not make a temporary home folder");

        home = juce::File (pattern);
        unsetenv ("XDG_CONFIG_HOME");

        if (! isInside (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)))
            fail ("the application-data folder is not inside the temporary home");
    }

    /** Deletes the folder, after checking once more that it is the temporary one. */
    ~TemporaryHome()
    {
        if (home.getFullPathName().startsWith (prefix) && home.isDirectory())
            home.deleteRecursively();
    }

    /** The temporary home folder. */
    const juce::File& getFolder() const noexcept { return home; }

    /** True when the file lies inside the temporary home. */
    bool isInside (const juce::File& file) const { return file.isAChildOf (home); }

    /** True when this program runs in a temporary home and the file lies inside it:
        a test asserts this before it deletes anything of the plug-in's. */
    static bool holds (const juce::File& file)
    {
        const juce::File current (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
        return current.getFullPathName().startsWith (prefix) && file.isAChildOf (current);
    }

private:
    static constexpr const char* prefix = "/tmp/tonvex-home-";

    [[noreturn]] static void fail (const char* what)
    {
        std::fprintf (stderr, "%s\n", what);
        std::exit (2);
    }

    juce::File home;
};
