/*
 * Turns a geometry name into area bits by searching it for the current flag names, and holds the
 * one shared builder that adds nothing.
 */
#include "Engine/Navigation/oIDetourMeshTileTriangleBuilder.h"

#include "Engine/Navigation/oCDetourFlagSet.h"

#include <cstring>

bool oIDetourMeshTileTriangleBuilder::MatchGeometryName(const char* a_pName, std::uint8_t& a_ru8Area) const
{
    if (!a_pName || std::strncmp(a_pName, "Detour_", 7) != 0)
        return false;
    std::uint8_t u8Area = 0;
    // Matching is by substring, so one name can set several bits: hits on flags 0 and 2 give 1 | 4
    // = 5.
    for (std::uint32_t i = 0; i < 6; ++i)
    {
        const oCString& rsFlag = oGetDetourFlagsMgr().GetFlagName(i);
        // An empty flag name occurs nowhere.
        if (rsFlag.Length() > 0 && std::strstr(a_pName, rsFlag.GetText()))
            u8Area = static_cast<std::uint8_t>(u8Area | (1u << i));
    }
    a_ru8Area = u8Area;
    return true;
}

oCNullDetourMeshTileTriangleBuilder& oCNullDetourMeshTileTriangleBuilder::GetShared()
{
    static oCNullDetourMeshTileTriangleBuilder s_oShared;
    return s_oShared;
}
