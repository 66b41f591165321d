/*
 * Checks and serves the factory banks embedded as one resource, and builds that same layout from
 * raw program data. The markers table is shared by the check and the build, so both agree on which
 * text sits at which offset. Validity is computed once and cached, and factoryBank hands out
 * pointers into the embedded bytes only after that check passes.
 */
#include "FactoryBanks.h"
#include "FactoryData.h"

namespace
{
    struct Marker { int offset; const char* text; };

    constexpr Marker markers[] =
    {
        { FactoryBanks::dataHeaderOffset, FactoryBanks::dataHeader },
        { FactoryBanks::dataTrailerOffset, FactoryBanks::dataTrailer },
        { FactoryBanks::listHeaderOffset, FactoryBanks::listHeader },
        { FactoryBanks::listTrailerOffset, FactoryBanks::listTrailer }
    };

    const juce::uint8* embeddedResource() noexcept
    {
        return reinterpret_cast<const juce::uint8*> (FactoryData::Ph12_factory_dat);
    }
}

//==============================================================================
bool FactoryBanks::isValidResource (const void* bytes, size_t size)
{
    // The exact size check comes first, so every marker offset lies inside the bytes before memcmp
    // reads them.
    if (bytes == nullptr || size != (size_t) resourceSize)
        return false;

    const auto* data = static_cast<const char*> (bytes);

    // Each marker is compared over its 13 characters, without any terminator.
    for (auto m : markers)
        if (std::memcmp (data + m.offset, m.text, (size_t) markerLength) != 0)
            return false;

    return true;
}

bool FactoryBanks::factoryResourceValid()
{
    // A function-local static, so the markers are checked on the first call only and the result is
    // reused.
    static const bool valid = isValidResource (embeddedResource(), (size_t) FactoryData::Ph12_factory_datSize);
    return valid;
}

const juce::uint8* FactoryBanks::factoryBank (int n)
{
    if (n < 0 || n >= numBanks || ! factoryResourceValid())
        return nullptr;

    // Banks lie back to back after the data header: bank index 2 starts at 13 + 2 × 101376 =
    // 202765.
    return embeddedResource() + firstBankOffset + n * ProgramFormat::bankBytes;
}

juce::MemoryBlock FactoryBanks::makeResource (const juce::uint8* programData)
{
    // Zero-filled, so the 320-byte list stays zero, and with a null programData the whole program
    // area stays zero while the markers are still written.
    juce::MemoryBlock resource ((size_t) resourceSize, true);

    for (auto m : markers)
        resource.copyFrom (m.text, m.offset, (size_t) markerLength);

    if (programData != nullptr)
        resource.copyFrom (programData, firstBankOffset, (size_t) programBytes);

    return resource;
}
