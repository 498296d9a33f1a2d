#pragma once

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"

#include <string>
#include <vector>

// Every placed box, sphere, cylinder and capsule a debug drawing hands the
// drawer, in order: its kind, frame, sizes (a box's maximum corner, a
// radius with a half height or height) and colour. Other shapes are counted.
class oCPlacedShapeRecorder : public oIDebugDrawer
{
public:
    struct oSShape
    {
        std::string m_sKind;
        oCMatrix4 m_m4Frame;
        oCVec3 m_v3Size;
        oCColor m_cColor;
    };
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ++m_uOthers; }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override { ++m_uOthers; }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { ++m_uOthers; }
    void DrawPlacedBox(const oCVec3&, const oCVec3& a_v3Max, const oCMatrix4& a_m4Frame,
                       const oCColor& a_cColor) override
    {
        m_vShapes.push_back({"box", a_m4Frame, a_v3Max, a_cColor});
    }
    void DrawPlacedSphere(const oCMatrix4& a_m4Frame, float a_fRadius, const oCColor& a_cColor) override
    {
        m_vShapes.push_back({"sphere", a_m4Frame, oCVec3(a_fRadius, 0.0f, 0.0f), a_cColor});
    }
    void DrawPlacedCylinder(const oCMatrix4& a_m4Frame, float a_fRadius, float a_fHalfHeight,
                            const oCColor& a_cColor) override
    {
        m_vShapes.push_back({"cylinder", a_m4Frame, oCVec3(a_fRadius, a_fHalfHeight, 0.0f), a_cColor});
    }
    void DrawPlacedCapsule(const oCMatrix4& a_m4Frame, float a_fRadius, float a_fHeight,
                           const oCColor& a_cColor) override
    {
        m_vShapes.push_back({"capsule", a_m4Frame, oCVec3(a_fRadius, a_fHeight, 0.0f), a_cColor});
    }
    std::vector<oSShape> m_vShapes;
    unsigned m_uOthers = 0;
};
