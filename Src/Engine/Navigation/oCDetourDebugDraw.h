#pragma once

#include <recastnavigation/DebugDraw.h>

// The base of every DebugUtils drawer of the engine: walkable polygons are
// coloured by their navigation flags (the flags manager's packed colour of
// the area code; DebugUtils then sets the alpha it wants, 64 for the mesh's
// polygons), unwalkable ones (area 0) keep DebugUtils' own colour. The
// drawing primitives are the concrete drawer's.
class oCDetourDebugDraw : public duDebugDraw
{
public:
    unsigned int areaToCol(unsigned int a_uArea) override;
};
