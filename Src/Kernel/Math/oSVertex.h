#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"

// One vertex of a simple mesh: position, normal, texture coordinate and
// colour, twelve floats. A new vertex is all zero but its colour, which is
// opaque white.
struct oSVertex
{
    oCVec3 m_v3Position;
    oCVec3 m_v3Normal;
    oCVec2 m_v2TexCoord;
    oCColor m_cColor;
};
