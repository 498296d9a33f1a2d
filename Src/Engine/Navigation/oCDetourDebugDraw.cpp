#include "Engine/Navigation/oCDetourDebugDraw.h"

#include "Engine/Navigation/oCDetourFlagSet.h"

unsigned int oCDetourDebugDraw::areaToCol(unsigned int a_uArea)
{
    if (a_uArea == 0)
        return duDebugDraw::areaToCol(a_uArea);
    return oGetDetourFlagsMgr().GetPackedFlagsColor(oCDetourFlagSet(static_cast<std::uint8_t>(a_uArea & 0x3F)), 255);
}
