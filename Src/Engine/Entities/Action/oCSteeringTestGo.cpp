/*
 * Makes a heading follow the object's own yaw and draws both as lines. GameStart sets the steering
 * to the current yaw, then GameUpdate hands over the new yaw as target and advances by the frame
 * time. DebugDraw reads the target and heading back from the steering, so it shows the state after
 * the latest update.
 */
#include "Engine/Entities/Action/oCSteeringTestGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCSteeringTestGo, oCSteeringTestGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCSteeringTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCSteeringTestGo;
    a_pClass->SetLabel(oSStringRef("Steering Test"));
    a_pClass->SetVersion(1, VersionMinor);
    // Test objects are not copyable: without a copy callback a copy request
    // stops with an error before anything is built.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
    oCreateMetaAttribute<oCSteeringAngleSettings, C>(0x0016B97E, oSStringRef("m_oSteeringAngleSettings"),
                                                     oMETA_OFFSETOF(C, m_oSteeringAngleSettings));
}

// The settings are declared before the steering in the class, so they are already constructed when
// their address is passed. Keep that order of declaration.
oCSteeringTestGo::oCSteeringTestGo() : m_oSteeringAngle(&m_oSteeringAngleSettings)
{
    SetWantsGameUpdate(true);
}

bool oCSteeringTestGo::Serialize(oISerializer& a_rSerializer)
{
    return oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oSteeringAngleSettings, nullptr);
}

float oCSteeringTestGo::GetYaw() const
{
    // The forward axis (0, 0, 1) turned by the rotation, seen from above.
    const oCQuaternion& q = GetWorldRotation();
    // These are the x and z parts of the turned forward axis. A quarter turn about the vertical
    // has y and w near 0.7071, which gives x = 1 and z = 0, so a yaw of pi / 2.
    const float fX = 2.0f * (q.m_fX * q.m_fZ + q.m_fW * q.m_fY);
    const float fZ = 1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY);
    // The arctangent can return pi itself, which the wrap brings into the half-open range.
    return oWrapSteeringAngle(std::atan2(fX, fZ));
}

void oCSteeringTestGo::GameStart()
{
    oCPosRotGo::GameStart();
    // Starting at the current yaw leaves no turn to make at first.
    m_oSteeringAngle.Reset(GetYaw());
}

void oCSteeringTestGo::GameUpdate(const oSTime& a_rTime)
{
    oCPosRotGo::GameUpdate(a_rTime);
    // The target goes in before the step, so the heading follows this frame's yaw and not the
    // previous one.
    m_oSteeringAngle.SetTarget(GetYaw());
    m_oSteeringAngle.Update(a_rTime.m_fDelta);
}

void oCSteeringTestGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    const oCVec3 v3Position = GetWorldPosition();
    const float fTarget = m_oSteeringAngle.GetTarget();
    const float fHeading = m_oSteeringAngle.GetHeading();
    // Sine on x and cosine on z undo the arctangent of GetYaw: yaw 0 points along +z.
    a_rDrawer.DrawLine(v3Position, v3Position + oCVec3(std::sin(fTarget), 0.0f, std::cos(fTarget)),
                       oCColor(0, 1, 0, 1), 1.0f);
    a_rDrawer.DrawLine(v3Position, v3Position + oCVec3(std::sin(fHeading), 0.0f, std::cos(fHeading)),
                       oCColor(1, 0, 0, 1), 1.0f);
}
