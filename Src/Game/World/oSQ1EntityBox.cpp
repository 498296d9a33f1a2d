/*
 * Takes a snapshot of an entity's transform and a scaled settings box, then tests points against
 * it or draws it. Take must run again after the entity moves, turns or is scaled, since Contains
 * and Draw read only the stored frame and box.
 */
#include "Game/World/oSQ1EntityBox.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/oCEntity.h"

#include <cmath>

oCBox3 oSQ1EntityBox::DefaultBox() { return oCBox3(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f)); }

// Stops at the first failure, so a load that fails on the third float may already have replaced
// minimum x and y.
bool oSQ1EntityBox::SerializeBox(oISerializer& a_rSerializer, oCBox3& a_rBox)
{
    float* apf[6] = {&a_rBox.m_v3Min.m_fX, &a_rBox.m_v3Min.m_fY, &a_rBox.m_v3Min.m_fZ,
                     &a_rBox.m_v3Max.m_fX, &a_rBox.m_v3Max.m_fY, &a_rBox.m_v3Max.m_fZ};
    for (float* pf : apf)
        if (!a_rSerializer.SerializeFloat(pf, nullptr))
            return false;
    return true;
}

void oSQ1EntityBox::Take(const oCEntity& a_rEntity, const oCBox3& a_rSettingsBox)
{
    const oCQuaternion& q = a_rEntity.GetOrientation();
    const float x = q.m_fX, y = q.m_fY, z = q.m_fZ, w = q.m_fW;
    m_m4Frame.SetIdentity();
    // For the quaternion (0, 0, 0.7071, 0.7071) row 0 comes to about (0, 1, 0) and row 1 to (-1,
    // 0, 0), a quarter turn about z.
    m_m4Frame.SetRow(0, oCVec3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w)));
    m_m4Frame.SetRow(1, oCVec3(2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w)));
    m_m4Frame.SetRow(2, oCVec3(2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y)));
    m_m4Frame.SetRow(3, a_rEntity.GetPosition());
    const oCVec3& s = a_rEntity.GetScale();
    // The scale goes into the box and not into the rows, so the rows carry the rotation alone.
    m_oBox.m_v3Min.Set(a_rSettingsBox.m_v3Min.m_fX * s.m_fX, a_rSettingsBox.m_v3Min.m_fY * s.m_fY,
                       a_rSettingsBox.m_v3Min.m_fZ * s.m_fZ);
    m_oBox.m_v3Max.Set(a_rSettingsBox.m_v3Max.m_fX * s.m_fX, a_rSettingsBox.m_v3Max.m_fY * s.m_fY,
                       a_rSettingsBox.m_v3Max.m_fZ * s.m_fZ);
}

bool oSQ1EntityBox::Contains(const oCVec3& a_rPoint) const
{
    const oCVec3 v3Offset = a_rPoint - m_m4Frame.GetRow(3);
    const float afMin[3] = {m_oBox.m_v3Min.m_fX, m_oBox.m_v3Min.m_fY, m_oBox.m_v3Min.m_fZ};
    const float afMax[3] = {m_oBox.m_v3Max.m_fX, m_oBox.m_v3Max.m_fY, m_oBox.m_v3Max.m_fZ};
    for (int i = 0; i < 3; ++i)
    {
        const oCVec3 v3Row = m_m4Frame.GetRow(i);
        const float fLengthSquared = oCVec3::Dot(v3Row, v3Row);
        // Written as a negated comparison so that a NaN length is refused too, before the
        // division.
        if (!(fLengthSquared > 0.0f) || !std::isfinite(fLengthSquared))
            return false;
        // With row 0 at (0, 1, 0), origin (10, 0, 0) and point (10, 0.4, 0), the dot product is
        // 0.4, inside the default bounds of -0.5 and 0.5.
        const float fC = oCVec3::Dot(v3Row, v3Offset) / fLengthSquared;
        if (!(afMin[i] <= fC && fC <= afMax[i]))
            return false;
    }
    return true;
}

void oSQ1EntityBox::Draw(oIDebugDrawer& a_rDrawer, const oCColor& a_rColour) const
{
    a_rDrawer.DrawPlacedBox(m_oBox.m_v3Min, m_oBox.m_v3Max, m_m4Frame, a_rColour);
}
