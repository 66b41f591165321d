#pragma once

// The VST3 wrapper can read and write state blocks in the layout of the older
// plug-in format's bank files, so that hosts which knew this plug-in under its
// older class ID keep their projects. It needs only the bank block below; the
// layout is the one that format fixed (big-endian fields, a 160-byte header
// before the chunk).
// The wrapper includes this file inside its own namespace, so it includes
// nothing itself. Every field is 32 bits wide.

static_assert (sizeof (int) == 4, "the fields are 32-bit");

struct fxBank
{
    int chunkMagic;   // 'CcnK'
    int byteSize;     // size of the block after these first 8 bytes
    int fxMagic;      // 'FBCh' for an opaque chunk
    int version;
    int fxID;         // the plug-in's unique code
    int fxVersion;
    int numPrograms;
    int currentProgram;
    char future[124];

    union
    {
        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};

static_assert (__builtin_offsetof (fxBank, content) == 156, "the chunk size sits at byte 156");
static_assert (__builtin_offsetof (fxBank, content) + sizeof (int) == 160, "the chunk starts after the 160-byte header");
