// Fuzzes the legacy level table as the level flow reads it: the input's
// first byte picks a slot to select, the next 20 bytes are the slots'
// states, the rest fills the records (256 bytes each, in slot order; what
// the input lacks stays zero). The flow reindexes its levels from the
// records' names (each read only within its field), reads every level's
// name and selects the slot; the selected and current indices must stay
// within the table, and a slot starts only when it is ready and not 0.
#include "Game/World/oQ1LevelFlow.h"
#include "Legacy/Core/Game/KLegacyLevelTable.h"

#include <cstdlib>
#include <cstring>

namespace
{
std::uint32_t s_uStarted = 0;
void TableFuzzStart(void*, std::uint32_t a_uSlot) { s_uStarted = a_uSlot + 1; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 + KLegacyLevelTable::SlotCount)
        return 0;
    KLegacyLevelTable& rTable = KGetLegacyLevelTable();
    rTable.Reset();
    rTable.SetStartFunction(&TableFuzzStart, nullptr);
    s_uStarted = 0;
    for (std::uint32_t u = 0; u < KLegacyLevelTable::SlotCount; ++u)
        rTable.SetState(u, a_pData[1 + u]);
    const std::uint8_t* pRecords = a_pData + 1 + KLegacyLevelTable::SlotCount;
    std::size_t uLeft = a_uSize - 1 - KLegacyLevelTable::SlotCount;
    for (std::uint32_t u = 0; u < KLegacyLevelTable::SlotCount && uLeft > 0; ++u)
    {
        const std::size_t uCopy = uLeft < KLegacyLevelTable::RecordSize ? uLeft : KLegacyLevelTable::RecordSize;
        std::memcpy(rTable.GetRecord(u), pRecords, uCopy);
        pRecords += uCopy;
        uLeft -= uCopy;
    }
    oCQ1LevelFlow& rFlow = oCQ1LevelFlow::Get();
    rFlow.ReindexLevels();
    for (std::uint32_t uLevel = 0; uLevel < Q1LevelSlotCount; ++uLevel)
    {
        oSQ1LegacyLevelName oName;
        if (rFlow.GetLegacyLevelName(uLevel, oName))
        {
            std::int32_t iNumber = 0;
            (void)oParseQ1LevelNumber(oName, iNumber);
        }
    }
    const std::int32_t iSlot = std::int32_t(a_pData[0] % 24) - 2;
    rFlow.SelectLegacyLevel(iSlot);
    if (rTable.GetSelectedIndex() >= KLegacyLevelTable::SlotCount ||
        rTable.GetCurrentIndex() >= KLegacyLevelTable::SlotCount)
        std::abort();
    if (s_uStarted != 0 && (s_uStarted - 1 == 0 || rTable.GetState(s_uStarted - 1) != KLegacyLevelTable::ReadyToStart))
        std::abort();
    rTable.Reset();
    return 0;
}
