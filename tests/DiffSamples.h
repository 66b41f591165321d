#pragma once

// Two programs that differ in a known set of bytes: the name, the category, parameters
// of both layers with different display types, and bytes no parameter names.

#include "library/ProgramLibrary.h"
#include "model/ProgramDiff.h"

namespace DiffSamples
{
    inline ProgramRecord left()
    {
        auto r = initProgram();
        r[4] = 50;          // A Fine 1: 0
        r[64] = 0;          // unnamed
        r[85] = 64;         // A LPF Freq
        r[425] = 0;         // A B Mode: Normal
        r[525] = 1;         // B Shape 2: Sawtooth
        r[734] = 0;         // B Mod 1 Amt: -127
        r[938] = 0;         // unnamed (layer B's copy of the category byte)
        r[1022] = r[1023] = 0;   // a program file does not carry them
        return ProgramLibrary::withName (r, "Round Bass", 8);
    }

    inline ProgramRecord right()
    {
        auto r = left();
        r[4] = 75;
        r[64] = 3;
        r[85] = 80;
        r[425] = 2;
        r[525] = 4;
        r[734] = 254;
        r[938] = 5;
        return ProgramLibrary::withName (r, "Round Lead", 4);
    }
}
