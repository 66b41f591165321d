// The program library's loader on any file.
//
// Properties: a refused file leaves the library as it was; a loaded one,
// saved and loaded again, holds the same programs.

#include "FuzzSupport.h"
#include "library/ProgramLibrary.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static ProgramLibrary library { FuzzSupport::scratchFolder() };
    std::vector<ProgramRecord> before;

    for (int i = 0; i < library.size(); ++i)
        before.push_back (library.program (i));

    const auto source = FuzzSupport::scratchFile ("input.p12l", data, size);

    if (library.loadFile (source).failed())
    {
        FUZZ_CHECK ((int) before.size() == library.size());

        for (int i = 0; i < library.size(); ++i)
            FUZZ_CHECK (library.program (i) == before[(size_t) i]);

        return 0;
    }

    // What the list shows of every program (names and categories from any bytes).
    library.setFilter (0, 0);
    FUZZ_CHECK (library.visibleSummaries().size() == (size_t) library.visibleRows().size());

    std::vector<ProgramRecord> loaded;

    for (int i = 0; i < library.size(); ++i)
        loaded.push_back (library.program (i));

    const auto copy = FuzzSupport::scratchFolder().getChildFile ("copy.p12l");

    if (library.size() > 0)
    {
        FUZZ_CHECK (library.saveFile (copy).wasOk());
        FUZZ_CHECK (library.loadFile (copy).wasOk());
        FUZZ_CHECK (library.size() == (int) loaded.size());

        for (int i = 0; i < library.size(); ++i)
            FUZZ_CHECK (library.program (i) == loaded[(size_t) i]);
    }

    // Staging for an append reads library and bank files alike.
    for (const char* name : { "stage.p12l", "stage.p12b" })
        library.stageFile (FuzzSupport::scratchFile (name, data, size));

    return 0;
}
