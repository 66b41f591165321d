// p12tool's readers, end to end: "check", "list" and "convert" on any file of
// every kind it knows, as a person would run them.
//
// Property: a file that "check" passes converts to every kind, and what was
// written passes "check" again.

#include "FuzzSupport.h"

#define main p12toolMain
#include "tools/p12tool.cpp"
#undef main

namespace
{
    int run (std::initializer_list<const char*> arguments)
    {
        std::vector<char*> argv { const_cast<char*> ("p12tool") };

        for (auto* a : arguments)
            argv.push_back (const_cast<char*> (a));

        return p12toolMain ((int) argv.size(), argv.data());
    }

    /** Keeps the tool's output off the fuzzer's console. */
    struct Silence
    {
        std::ostringstream sink;
        std::streambuf* out = std::cout.rdbuf (sink.rdbuf());
        std::streambuf* err = std::cerr.rdbuf (sink.rdbuf());
        ~Silence() { std::cout.rdbuf (out); std::cerr.rdbuf (err); }
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const Silence silence;
    const auto folder = FuzzSupport::scratchFolder().getFullPathName();

    for (const char* extension : { ".p12p", ".p12b", ".syx", ".p12l", ".fxp", ".fxb" })
    {
        const auto in = FuzzSupport::scratchFile (juce::String ("in") + extension, data, size).getFullPathName();
        const auto checked = run ({ "check", in.toRawUTF8() });
        FUZZ_CHECK (checked == 0 || checked == 1);
        const auto listed = run ({ "list", in.toRawUTF8() });
        FUZZ_CHECK (checked != 0 || listed == 0);

        if (checked != 0)
            continue;

        for (const char* to : { ".p12p", ".p12b", ".p12l", ".fxp", ".fxb" })
        {
            const auto out = folder + "/out" + to;
            juce::File (out).deleteFile();

            if (run ({ "convert", in.toRawUTF8(), out.toRawUTF8() }) == 0)
                FUZZ_CHECK (run ({ "check", out.toRawUTF8() }) == 0);
        }
    }

    return 0;
}
