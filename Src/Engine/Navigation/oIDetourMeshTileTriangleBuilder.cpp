#include "Engine/Navigation/oIDetourMeshTileTriangleBuilder.h"

oCNullDetourMeshTileTriangleBuilder& oCNullDetourMeshTileTriangleBuilder::GetShared()
{
    static oCNullDetourMeshTileTriangleBuilder s_oShared;
    return s_oShared;
}
