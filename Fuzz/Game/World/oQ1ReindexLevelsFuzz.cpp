// Fuzzes the level reindexing on fuzzed legacy level names. The input is
// split at zero bytes into up to 19 name fields (records 1 to 19); a field
// is handed over without its zero byte, so a reader that runs past its
// field reads outside the copy. Every slot must name record 0 to 19, slot 0
// must be 0, and slot k, when it holds a record that reads "[k]", holds the
// first such record or a later one of them that went to the spares.
#include "Game/World/oQ1LevelFlow.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    oSQ1LegacyLevelName aNames[Q1LevelSlotCount];
    std::unique_ptr<char[]> apFields[Q1LevelSlotCount];
    std::size_t uStart = 0;
    for (std::uint32_t r = 1; r < Q1LevelSlotCount && uStart <= a_uSize; ++r)
    {
        const void* pZero = std::memchr(a_pData + uStart, 0, a_uSize - uStart);
        const std::size_t uEnd = pZero ? std::size_t(static_cast<const std::uint8_t*>(pZero) - a_pData) : a_uSize;
        const std::size_t uLength = uEnd - uStart;
        apFields[r] = std::make_unique<char[]>(uLength ? uLength : 1);
        if (uLength)
            std::memcpy(apFields[r].get(), a_pData + uStart, uLength);
        aNames[r] = {apFields[r].get(), std::uint32_t(uLength)};
        uStart = uEnd + 1;
    }
    std::int32_t aiSlots[Q1LevelSlotCount];
    for (std::uint32_t k = 0; k < Q1LevelSlotCount; ++k)
        aiSlots[k] = std::int32_t(k);
    oReindexQ1Levels(aNames, aiSlots);
    if (aiSlots[0] != 0)
        std::abort();
    for (std::int32_t iSlot : aiSlots)
        if (iSlot < 0 || iSlot >= std::int32_t(Q1LevelSlotCount))
            std::abort();
    // No record of a number comes before the first one that claimed it.
    for (std::int32_t k = 1; k < std::int32_t(Q1LevelSlotCount); ++k)
        for (std::int32_t r = 1; r < std::int32_t(Q1LevelSlotCount); ++r)
        {
            std::int32_t iNumber = 0;
            if (!oParseQ1LevelNumber(aNames[r], iNumber) || iNumber != k)
                continue;
            std::int32_t iHeld = 0;
            const bool bHeldClaims = oParseQ1LevelNumber(aNames[aiSlots[k]], iHeld) && iHeld == k;
            if (bHeldClaims && aiSlots[k] < r)
                std::abort();
            break;
        }
    return 0;
}
