#include "Tools/LegacyRecords/oLegacySampleLevel.h"

#include "Tools/LegacyRecords/oLegacyInputRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oBuildLegacySampleGame()
{
    // Sector 0 (level-wide) holds SAS 0: box A far away (sector 0), box B
    // around the origin (sector 1). Sector 1 holds SAS 1 (its sector file):
    // box A around the origin keeps sector 1.
    const oSLegacyBox oFar{{110.0f, 110.0f, 110.0f}, {100.0f, 100.0f, 100.0f}};
    const oSLegacyBox oOrigin{{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}};
    const std::vector<oSLegacyClassRecords> vLevel = {
        {0, 1, 0, 0, 0, {oLegacyRunListData({oLegacyRef(1, 3), oLegacyRef(1, 1), oLegacyRef(1, 2)})}},
        {1, 1, 0, 0, 0, {{}}},
        {1, 2, 0, 0, 0, {{}}},
        {1, 3, 0, 0, 0, {{}}},
        {4, 1, 1, 1, 0, {{}}},
        {12, 4, 2, 1, 0,
         {oLegacySectorData(oLegacyNoRef, 0, {oLegacyRef(12, 17, 0)}, oLegacyNoRef, 10, 11),
          oLegacySectorData(oLegacyNoRef, 1, {oLegacyRef(12, 17, 1)}, oLegacyNoRef, 12, 13)}},
        {12, 5, 0, 0, 0, {oLegacyLevelData({oLegacyRef(12, 4, 0), oLegacyRef(12, 4, 1)}, {}, {0}, {"Start"}, 1)}},
        {12, 9, 0, 0, 0, {oLegacyCoreManagerData(oLegacyRef(4, 1), oLegacyNoRef)}},
        {12, 17, 2, 1, 0, {oLegacySasData(0, 1, oFar, oOrigin)}},
    };
    const std::vector<oSLegacyClassRecords> vSector = {
        {12, 17, 2, 1, 1, {oLegacySasData(1, 0, oOrigin, oFar)}},
    };
    const oSLegacyObjectRecord oLoc{12, 59, {}};
    return {
        {"GAME.KWN", oBuildLegacyGameFile(49, {{12, 49, oLegacyGameManagerData(1)},
                                               {0, 4, oLegacyInputConfigData(oLegacySampleInputConfig())}})},
        {"LVL001\\LVL01.KWN", oBuildLegacyLevelFile(1, 1, vLevel)},
        {"LVL001\\STR01_01.KWN", oBuildLegacySectorFile(vSector)},
        {"00GLOC.KWN", oBuildLegacyLocFile({oLoc})},
        {"LVL001\\00LLOC01.KWN", oBuildLegacyLocFile({oLoc})},
    };
}
