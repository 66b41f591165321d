#pragma once

// The VST3 wrapper can read and write state blocks in the layout of the older
// plug-in format's bank files, so that hosts which knew this plug-in under its
// older class ID keep their projects. It needs only the bank block below; the
// layout is the one that format fixed (big-endian fields, 160-byte header).
// The wrapper includes this file inside its own namespace.

#include <cstdint>

struct fxBank
{
    int32_t chunkMagic;   // 'CcnK'
    int32_t byteSize;     // size of the block after these first 8 bytes
    int32_t fxMagic;      // 'FBCh' for an opaque chunk
    int32_t version;
    int32_t fxID;         // the plug-in's unique code
    int32_t fxVersion;
    int32_t numPrograms;
    char future[124];

    union
    {
        struct
        {
            int32_t size;
            char chunk[1];
        } data;
    } content;
};

static_assert (sizeof (fxBank) == 160, "the bank header is 160 bytes on every platform");
