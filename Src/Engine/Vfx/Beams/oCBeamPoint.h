#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oMetaExternalGlue.h"

#include <cstdint>

// One point of a beam's polyline (reflected class 306344696, no members):
// its world position, the unit direction towards the next point (for the
// last point the direction of the path's end), the colour of its vertices,
// the beam's full width there, an offset added to its texture coordinates
// and the polyline's length from the first point to it (0 at the first,
// the beam's length at the last).
class oCBeamPoint
{
public:
    static constexpr std::uint32_t ClassId = 306344696;

    oCVec3 m_v3Position;
    oCVec3 m_v3Direction{0.0f, 0.0f, 1.0f};
    float m_afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // red, green, blue, alpha
    float m_fSize = 1.0f;
    oCVec2 m_v2UvOffset;
    float m_fDistance = 0.0f;

    // Where the point lies along the beam whose last point is a_rLast: its
    // distance over the beam's length, 0 when that length is not positive.
    float RelativePosition(const oCBeamPoint& a_rLast) const
    {
        return a_rLast.m_fDistance > 0.0f ? m_fDistance / a_rLast.m_fDistance : 0.0f;
    }
};
oMETA_EXTERNAL_DECLARE(oCBeamPoint);

// One beam: its polyline (first point at the emitting end), how u runs
// along it (tiled: 1 every uv length world units; else 0 to 1 over the
// beam), and two offsets added to the path's start and end tangents in
// units of the beam's length, which effectors accumulate during a frame and
// the emitter reads in the next.
struct oSBeam
{
    oCTVector<oCBeamPoint> m_voPoints;
    bool m_bTileUv = false;
    float m_fUvLength = 1.0f;
    oCVec3 m_v3StartOffset;
    oCVec3 m_v3EndOffset;
};

// Sets the beam's point count; new points take the defaults. The storage
// holds exactly a_uCount points whenever the count leaves the capacity
// (either way), and is freed at 0; points that stay keep their values.
void oResizeBeamPoints(oSBeam& a_rBeam, std::uint32_t a_uCount);
