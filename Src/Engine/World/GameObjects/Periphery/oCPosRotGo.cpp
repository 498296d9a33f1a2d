/*
 * Loads, saves and applies a stored position and rotation for game objects that stand still.
 */
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCPosRotGo, oCPosRotGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

void oCPosRotGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Static position-rotation"));
    a_pClass->SetVersion(1, 1);
}

bool oCPosRotGo::Serialize(oISerializer& a_rSerializer)
{
    // The chain stops at the first part that fails, so the order here is the stored order.
    return oCGameObject::Serialize(a_rSerializer) && oSerializeVec3(a_rSerializer, m_v3Position) &&
           m_qRotation.Serialize(a_rSerializer, nullptr);
}

bool oCPosRotGo::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oCGameObject::FixupClassName(a_rContext) || oSClassAlias{"oCPosRotGO", "oCPosRotGo"}.Match(a_rContext);
}

oCVec3 oCPosRotGo::LocalPointToWorld(const oCVec3& a_rv3Point) const
{
    // A quarter turn about z, (0, 0, 0.707, 0.707), takes point (1, 0, 0) to t = (0, 0.707, 0) and
    // u x t = (-0.5, 0, 0), so the sum is p + (0, 1, 0).
    const oCVec3 v3Axis(m_qRotation.m_fX, m_qRotation.m_fY, m_qRotation.m_fZ);
    const oCVec3 v3T = oCVec3::Cross(v3Axis, a_rv3Point);
    const oCVec3 v3U = oCVec3::Cross(v3Axis, v3T);
    return m_v3Position + a_rv3Point + v3T * (2.0f * m_qRotation.m_fW) + v3U * 2.0f;
}
