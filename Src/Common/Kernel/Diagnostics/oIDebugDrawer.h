#pragma once

#include "Common/Kernel/Math/oCColor.h"
#include "Common/Kernel/Math/oCVec3.h"

#include <cstdint>

// Where debug shapes send their lines: the immediate renderer implements it
// with its default render state.
class oIDebugDrawer
{
public:
    virtual ~oIDebugDrawer() = default;
    virtual void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float a_fWidth) = 0;
    // One connected strip through a_uCount points.
    virtual void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor,
                               float a_fWidth) = 0;
    virtual void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor& a_cColor) = 0;
};
