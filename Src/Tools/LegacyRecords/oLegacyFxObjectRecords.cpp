#include "Tools/LegacyRecords/oLegacyFxObjectRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyLightningFxData(std::uint32_t a_uNode, std::uint32_t a_uAnimation, bool a_bLevelData)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uNode);
    if (a_bLevelData)
        o.U32(a_uAnimation);
    return o.Take();
}
