// p12tool: the plug-in's program files on the command line, for people who keep
// their sounds in files.
//
//     p12tool list FILE         one line per program: slot, name, category, A/B mode, "(A)"
//     p12tool convert IN OUT    rewrites IN's programs in the kind of OUT's extension
//     p12tool check FILE        says what is wrong with a file; exit code 1 when anything is
//     p12tool diff A[:N] B[:M]  every parameter in which program N of A and program M of B
//                               differ (1 when not given); exit code 0 equal, 1 different
//
// Every format goes through the plug-in's own readers and writers: the program,
// bank and library files through ProgramFiles, the FX preset files (which are
// the host's state chunks) through StateChunk. No plug-in is built, so the
// user's banks, settings and MIDI ports are never touched.
//
// A bank file and an FX preset bank hold 99 programs: fewer are padded with the
// init program (and the tool says so), more are refused, since dropping programs
// silently would lose sounds. An FX preset bank written here has entry 0 as its
// current program.

#include "library/ProgramFileIO.h"
#include "library/ProgramSummary.h"
#include "model/ProgramDiff.h"
#include "model/StateChunk.h"

#include <iostream>
#include <optional>

namespace
{
    // diff also uses these values: problem means the programs differ, and badArguments means a
    // program could not be read.
    enum ExitCode { success = 0, problem = 1, badArguments = 2 };

    using Kind = ProgramFiles::Kind;

    constexpr const char* usageText =
        "usage: p12tool list FILE\n"
        "       p12tool convert IN OUT\n"
        "       p12tool check FILE\n"
        "       p12tool diff FILE[:N] FILE[:N]\n"
        "\n"
        "File kinds, by extension: .p12p program, .p12b bank, .syx program or bank,\n"
        ".p12l library, .fxp FX preset, .fxb FX preset bank.\n"
        "convert writes the kind of OUT's extension. A program file or FX preset takes one\n"
        "program; a bank or FX preset bank takes up to 99 (fewer are padded with the init\n"
        "program, more are refused); a library takes any number.\n"
        "check exits with 1 when the file is refused or anything in it had to be mended.\n"
        "diff lists every parameter in which program N (1 when not given) of the first file\n"
        "differs from program N of the second; it exits with 0 when they are equal, 1 when\n"
        "they differ and 2 when a program cannot be read.\n";

    // Returns badArguments so that main can return it directly.
    int usage()
    {
        std::cerr << usageText;
        return badArguments;
    }

    // Notes go to standard error with the given prefix, one line each, so they stay out of
    // listings written to standard output.
    void printNotes (const juce::StringArray& notes, const juce::String& prefix)
    {
        for (const auto& note : notes)
            std::cerr << prefix << note << "\n";
    }

    //==============================================================================
    ProgramFiles::Read readPresetFile (const juce::File& file, bool wholeBank)
    {
        // A read failure becomes a refused Read that carries the reader's message, matching what
        // the other readers return.
        const auto content = ProgramFileIO::readFile (file);

        if (! content.ok())
        {
            ProgramFiles::Read refused;
            refused.error = content.error;
            return refused;
        }

        const auto* data = content.data.getData();
        const auto size = content.data.getSize();
        // The file is validated before any program is extracted; a failed check is returned as it
        // is, with no programs.
        auto read = wholeBank ? ProgramFiles::checkPresetBankFile (data, size) : ProgramFiles::checkPresetFile (data, size);

        if (! read.ok())
            return read;

        // A bank yields its entries in order, numSlots of them; if readFull returns nothing,
        // programs stays empty even though the check passed.
        if (wholeBank)
        {
            if (const auto state = StateChunk::readFull (data, size))
                for (int e = 0; e < ProgramFormat::numSlots; ++e)
                    read.programs.push_back (state->entry (e));
        }
        else if (const auto program = StateChunk::readProgram (data, size))
        {
            read.programs.push_back (*program);
        }

        // Applied to every preset read that passed the check, single or bank alike.
        ProgramFiles::noteOddCategories (read);
        return read;
    }

    ProgramFiles::Read readAny (const juce::File& file)
    {
        // The extension decides the reader: FX presets through StateChunk, an unknown extension is
        // refused with the list of known ones, and every other kind goes through ProgramFileIO.
        switch (ProgramFiles::kindOf (file))
        {
            case Kind::preset:      return readPresetFile (file, false);
            case Kind::presetBank:  return readPresetFile (file, true);
            case Kind::unknown:
            {
                ProgramFiles::Read refused;
                refused.error = "\"" + file.getFileName() + "\" has no known extension (.p12p, .p12b, .syx, .p12l, .fxp, .fxb).";
                return refused;
            }
            case Kind::program:
            case Kind::bank:
            case Kind::sysex:
            case Kind::library:
            default:
                return ProgramFileIO::readPrograms (file, ProgramFiles::kindOf (file));
        }
    }

    //==============================================================================
    int list (const juce::File& file)
    {
        // Lines are numbered from 1, with the number padded to 4 and the name and category to 16.
        // Notes go to standard error after the list, and notes alone still return success, unlike
        // check.
        const auto read = readAny (file);

        if (! read.ok())
        {
            std::cerr << file.getFileName() << ": " << read.error << "\n";
            return problem;
        }

        const auto summaries = ProgramSummary::of (read.programs);

        for (size_t k = 0; k < summaries.size(); ++k)
        {
            const auto& s = summaries[k];
            std::cout << juce::String (k + 1).paddedLeft (' ', 4) << "  " << s.name.paddedRight (' ', 16) << "  "
                      << s.categoryName.paddedRight (' ', 16) << "  " << s.layerTag.paddedRight (' ', 5) << "  "
                      << s.arpMark << "\n";
        }

        printNotes (read.notes, "note: ");
        return success;
    }

    //==============================================================================
    /** The 99 programs of a bank: padded with the init program, or an error when there are more. */
    juce::String fillBank (std::vector<ProgramRecord>& programs, juce::StringArray& notes)
    {
        // More than numSlots programs returns an error and leaves the vector as it is. Fewer are
        // padded with copies of the init program and noted: 40 programs give "Slots 41 to 99 hold
        // the init program." Exactly 99 passes unchanged.
        const auto numPrograms = (int) programs.size();

        if (numPrograms > ProgramFormat::numSlots)
            return "A bank holds 99 programs; the input holds " + juce::String (numPrograms)
                 + ". Convert it to a library (.p12l) instead.";

        if (numPrograms < ProgramFormat::numSlots)
        {
            notes.add ("Slots " + juce::String (numPrograms + 1) + " to 99 hold the init program.");
            programs.resize ((size_t) ProgramFormat::numSlots, initProgram());
        }

        return {};
    }

    juce::String onlyOne (const std::vector<ProgramRecord>& programs, const juce::String& what)
    {
        // Zero programs is refused too, reported as "the input holds 0".
        if (programs.size() == 1)
            return {};

        return what + " holds one program; the input holds " + juce::String ((int) programs.size())
             + ". Convert it to a bank (.p12b), library (.p12l) or FX preset bank (.fxb) instead.";
    }

    /** The bytes of OUT's kind, or the reason they cannot be made. */
    juce::String encode (Kind kind, std::vector<ProgramRecord> programs, juce::MemoryBlock& bytes,
                         juce::StringArray& notes)
    {
        // .syx takes its form from the count: one program is written as a program file, any other
        // count by the bank rules, padded or refused. Programs is taken by value, so the padding
        // does not alter the caller's read.
        if (kind == Kind::sysex)
            kind = programs.size() == 1 ? Kind::program : Kind::bank;

        juce::String error;

        switch (kind)
        {
            case Kind::program:
                if ((error = onlyOne (programs, "A program file")).isEmpty())
                    bytes = ProgramFiles::programFileBytes (programs.front());
                break;

            case Kind::bank:
                if ((error = fillBank (programs, notes)).isEmpty())
                    bytes = ProgramFiles::bankFileBytes (programs, 0);
                break;

            case Kind::library:
                // A library takes the programs as they are, with no limit and no padding.
                bytes = ProgramFiles::libraryFileBytes (programs);
                break;

            case Kind::preset:
                if ((error = onlyOne (programs, "An FX preset")).isEmpty())
                    bytes = StateChunk::writeProgram (programs.front());
                break;

            case Kind::presetBank:
                if ((error = fillBank (programs, notes)).isEmpty())
                    bytes = StateChunk::writeFull (programs, programs.front(), 0);
                break;

            // sysex was turned into program or bank above, so only an output without a known
            // extension reaches this branch.
            case Kind::sysex:
            case Kind::unknown:
            default:
                error = "The output needs a known extension (.p12p, .p12b, .syx, .p12l, .fxp, .fxb).";
                break;
        }

        return error;
    }

    int convert (const juce::File& in, const juce::File& out)
    {
        // Steps run in order: read, print the input's notes, encode, write, then print the
        // output's notes. OUT is written only after encode succeeds, so a refused conversion does
        // not call writeFile.
        const auto read = readAny (in);

        if (! read.ok())
        {
            std::cerr << in.getFileName() << ": " << read.error << "\n";
            return problem;
        }

        printNotes (read.notes, "note: " + in.getFileName() + ": ");

        juce::MemoryBlock bytes;
        juce::StringArray notes;
        const auto error = encode (ProgramFiles::kindOf (out), read.programs, bytes, notes);

        if (error.isNotEmpty())
        {
            std::cerr << out.getFileName() << ": " << error << "\n";
            return problem;
        }

        const auto written = ProgramFileIO::writeFile (out, bytes);

        if (written.failed())
        {
            std::cerr << written.getErrorMessage() << "\n";
            return problem;
        }

        printNotes (notes, "note: " + out.getFileName() + ": ");
        // The count is of programs read, not written: 40 read into a bank are reported as 40
        // although 99 are written.
        std::cout << "Wrote " << out.getFullPathName() << " (" << (int) read.programs.size() << " programs read).\n";
        return success;
    }

    //==============================================================================
    int check (const juce::File& file)
    {
        // Unlike list and convert, a refusal goes to standard output, since it is this command's
        // result.
        const auto read = readAny (file);

        if (! read.ok())
        {
            std::cout << file.getFileName() << ": refused: " << read.error << "\n";
            return problem;
        }

        std::cout << file.getFileName() << ": " << (int) read.programs.size() << " programs";

        if (read.notes.isEmpty())
        {
            std::cout << ", no problems found.\n";
            return success;
        }

        // Any note counts as a problem, so a file that was read but needed mending exits with 1.
        std::cout << ", " << read.notes.size() << (read.notes.size() == 1 ? " problem" : " problems") << ":\n";

        for (const auto& note : read.notes)
            std::cout << "  - " << note << "\n";

        return problem;
    }

    //==============================================================================
    /** A file argument with an optional ":N" (1-based program number) at its end. */
    struct ProgramArgument
    {
        juce::File file;
        int number = 1;
        // The argument as typed, kept for messages.
        juce::String text;
    };

    // Only a colon followed by digits alone splits off a number: "bank.p12b:12" gives file
    // bank.p12b and number 12, while "bank.p12b:" and a colon followed by a path keep the whole
    // text as the name. colon > 0 also keeps ":5" whole. ":0" gives number 0, which readProgram
    // refuses.
    ProgramArgument parseProgramArgument (const juce::File& cwd, const juce::String& text)
    {
        ProgramArgument argument { cwd.getChildFile (text), 1, text };
        const auto colon = text.lastIndexOfChar (':');
        const auto suffix = text.substring (colon + 1);

        // A colon that belongs to the path (no digits after it) is left in the name.
        if (colon > 0 && suffix.isNotEmpty() && suffix.containsOnly ("0123456789"))
        {
            argument.file = cwd.getChildFile (text.substring (0, colon));
            argument.number = suffix.getIntValue();
        }

        return argument;
    }

    // The read's notes are not printed here, so diff shows no mending notes. Numbers run from 1 to
    // the file's count, and anything outside gets a message that gives the count.
    std::optional<ProgramRecord> readProgram (const ProgramArgument& argument)
    {
        const auto read = readAny (argument.file);

        if (! read.ok())
        {
            std::cerr << argument.file.getFileName() << ": " << read.error << "\n";
            return {};
        }

        const auto count = (int) read.programs.size();

        if (argument.number < 1 || argument.number > count)
        {
            std::cerr << argument.text << ": " << argument.file.getFileName() << " holds " << count
                      << (count == 1 ? " program" : " programs") << "; there is no program " << argument.number << ".\n";
            return {};
        }

        return read.programs[(size_t) (argument.number - 1)];
    }

    int diff (const ProgramArgument& left, const ProgramArgument& right)
    {
        // Both sides are read before either is checked, so both errors print when both fail.
        const auto a = readProgram (left), b = readProgram (right);

        if (! a.has_value() || ! b.has_value())
            return badArguments;

        // Passed to ProgramDiff::compare, which produces the labels listed for each difference.
        const ParameterTable table;
        const auto differences = ProgramDiff::compare (*a, *b, table);
        // Gives, for example, bank.p12b:3 "Name", using the program number as typed or defaulted.
        const auto title = [] (const ProgramArgument& arg, const ProgramRecord& record)
        {
            return arg.file.getFileName() + ":" + juce::String (arg.number) + " \"" + ProgramSummary::of (record).name + "\"";
        };

        if (differences.empty())
        {
            std::cout << title (left, *a) << " and " << title (right, *b) << " are equal.\n";
            return success;
        }

        std::cout << title (left, *a) << " -> " << title (right, *b) << ": " << (int) differences.size()
                  << (differences.size() == 1 ? " difference" : " differences") << "\n";

        // One line per difference: the label padded to 20, then the left value, an arrow and the
        // right value.
        for (const auto& d : differences)
            std::cout << "  " << d.label.paddedRight (' ', 20) << "  " << d.left << " -> " << d.right << "\n";

        return problem;
    }
}

//==============================================================================
int main (int argc, char* argv[])
{
    juce::StringArray args;

    // args holds the arguments after the program name. With none, args[0] is an empty string in
    // JUCE, which matches no command and leads to the usage.
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    const auto command = args[0];
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto fileArg = [&] (int i) { return cwd.getChildFile (args[i]); };

    const bool twoFiles = command == "convert" || command == "diff";

    // list and check need exactly one file, convert and diff exactly two; anything else prints the
    // usage and exits with 2.
    if (! ((command == "list" || command == "check") && args.size() == 2) && ! (twoFiles && args.size() == 3))
        return usage();

    // Only diff reads ":N"; the other commands take paths literally, so "list a.p12b:3" looks for
    // a file named with the colon.
    if (command == "diff")
        return diff (parseProgramArgument (cwd, args[1]), parseProgramArgument (cwd, args[2]));

    if (command == "list")
        return list (fileArg (1));

    if (command == "check")
        return check (fileArg (1));

    // Every other command has returned by now, so only convert is left.
    return convert (fileArg (1), fileArg (2));
}
