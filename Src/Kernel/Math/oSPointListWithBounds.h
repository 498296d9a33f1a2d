#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec4.h"

#include <cstdint>

class oISerializer;

// Points of four floats (x, y, z and a value carried along) with the box of
// their x, y, z kept up to date.
struct oSPointListWithBounds
{
    oCBox3 m_oBounds;
    oCTVector<oCVec4> m_vPoints;

    // The point array; a load recomputes the bounds.
    bool Serialize(oISerializer& a_rSerializer);
    // A zero box for no points, else the box of the points.
    void RecomputeBounds();
    // Replaces x, y, z of point a_uIndex (below the count).
    void SetPoint(uint32_t a_uIndex, float a_fX, float a_fY, float a_fZ, bool a_bRecomputeBounds);
    // The first point sets the bounds, later ones grow them.
    void AddPoint(float a_fX, float a_fY, float a_fZ, float a_fValue);
};
