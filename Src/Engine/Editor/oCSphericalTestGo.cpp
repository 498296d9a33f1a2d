/*
 * Turns a longitude, latitude and radius, kept relative to the object's world position, into a
 * world point and draws it for inspection. GetPoint does the conversion, and DebugDraw builds on
 * its result, so the drawing follows the object and the three stored values.
 */
#include "Engine/Editor/oCSphericalTestGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Editor/oEditorTestDrawing.h"
#include "Engine/World/GameObjects/oIGameObject.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCSphericalTestGo, oCSphericalTestGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCSphericalTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Spherical test"));
    a_pClass->SetVersion(1, 0);
    // Test objects are not copyable.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

bool oCSphericalTestGo::Serialize(oISerializer& a_rSerializer)
{
    // The && chain fixes the stream order and stops at the first failure, so later fields keep the
    // values they had.
    return oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_oVal.m_fLongitude, nullptr) &&
           a_rSerializer.SerializeFloat(&m_oVal.m_fLatitude, nullptr) &&
           a_rSerializer.SerializeFloat(&m_oVal.m_fRadius, nullptr);
}

oCVec3 oCSphericalTestGo::GetPoint() const
{
    const float fLon = m_oVal.m_fLongitude, fLat = m_oVal.m_fLatitude, fRadius = m_oVal.m_fRadius;
    // Angles are in radians. Longitude 0, latitude 0 and radius 1 give the position plus (0, 0,
    // 1), while latitude pi/2 points straight up Y whatever the longitude.
    return GetWorldPosition() + oCVec3(std::sin(fLon) * std::cos(fLat), std::sin(fLat), std::cos(fLon) * std::cos(fLat)) *
                                    fRadius;
}

void oCSphericalTestGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& /*a_rOptions*/)
{
    using namespace oEditorTestDrawing;
    const float fLon = m_oVal.m_fLongitude, fLat = m_oVal.m_fLatitude;
    const oCVec3 v3Centre = GetWorldPosition();
    const oCVec3 v3Point = GetPoint();
    // At radius 0 the sphere is left out, but the direction lines below are still drawn.
    if (m_oVal.m_fRadius > 0.0f)
        a_rDrawer.DrawSphere(v3Centre, m_oVal.m_fRadius, s_cWhite);
    a_rDrawer.DrawLine(v3Centre, v3Point, s_cBlue, 1.0f);
    // The derivative of GetPoint's direction by latitude. Its length is already 1, so the line has
    // the same size at every radius; at longitude 0 and latitude 0 it is (0, 1, 0).
    const oCVec3 v3Latitude(-std::sin(fLon) * std::sin(fLat), std::cos(fLat), -std::cos(fLon) * std::sin(fLat));
    const oCVec3 v3Inward(-std::sin(fLon) * std::cos(fLat), -std::sin(fLat), -std::cos(fLon) * std::cos(fLat));
    a_rDrawer.DrawLine(v3Point, v3Point + v3Latitude, s_cGreen, 2.0f);
    a_rDrawer.DrawLine(v3Point, v3Point + v3Inward, s_cBlue, 2.0f);
}
