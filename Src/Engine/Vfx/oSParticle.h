#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"

#include <cfloat>
#include <cstdint>

// One particle of a tank, as the emitters write it and the render module
// expands it into a quad. A default record is what a newly appended slot
// receives.
struct oSParticle
{
    oCVec3 m_v3Position;
    oCVec3 m_v3Speed;
    oCVec3 m_v3AxisY; // first orientation axis of oriented drawing
    oCVec3 m_v3AxisZ; // second orientation axis
    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
    oCVec2 m_v2Size{1.0f, 1.0f};       // half extents
    oCVec2 m_v2SizeFactor{1.0f, 1.0f}; // this frame's multipliers of the half extents
    oCVec2 m_v2Param;                  // centre shift in the drawing plane (drawn at twice the value)
    oCVec2 m_v2UvOffset;
    float m_fLife = 0.0f; // remaining seconds; drawn while greater than 0
    float m_fLifeTime = FLT_MAX;
    bool m_bInfiniteLife = false;
    float m_fAngle = 0.0f;         // rotation in the drawing plane, radians
    float m_fAngleSpeed = 0.0f;
    float m_fSubImage = 0.0f;      // atlas frame; FLT_MAX: none
    float m_fRandom = 0.0f;        // handed to the shader beside the quad
    uint32_t m_uId = 0;
};
