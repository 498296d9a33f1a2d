/*
 * While active, each step turns a stick direction and two speeds into a steering vector, which is
 * kept for drawing and published as an output. The three inputs arrive through listeners bound to
 * the settings' pickers when links are resolved, so links must be resolved before stepping. The
 * stick's length picks the speed, its direction gives the wanted velocity, and the steering is
 * what separates that from the entity's current velocity, relative to the speed.
 */
#include "Engine/Entities/oCEntityCpntPadSteering.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPadSteeringSettings, oCEntityCpntPadSteeringSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPadSteering, oCEntityCpntPadSteering::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntPadSteeringSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Pad Steering"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntPadSteeringSettings::oCEntityCpntPadSteeringSettings()
    : m_oInputDirection(this), m_oSlowSpeed(this), m_oFastSpeed(this)
{
    m_oInputDirection.m_oDefaultValue.SetVec3(oCVec3());
    m_oSlowSpeed.m_oDefaultValue.SetFloat(2.0f);
    m_oFastSpeed.m_oDefaultValue.SetFloat(5.0f);
}

bool oCEntityCpntPadSteeringSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Groups the members that exist only from minor 3 on; for a minor 1 file the fast speed is all
    // that is read after the base part.
    const bool bCurrent = bWriting || uMinor >= 3;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    // The slow speed is stored before the direction, unlike the order of declaration; swapping the
    // two would misread existing files.
    if (bCurrent && (!a_rSerializer.SerializeObject(&m_oSlowSpeed, nullptr) ||
                     !a_rSerializer.SerializeObject(&m_oInputDirection, nullptr)))
        return false;
    if (!a_rSerializer.SerializeObject(&m_oFastSpeed, nullptr))
        return false;
    // Minor 2 alone has this value. It must still be consumed so that the stream stands at the
    // right place for whatever is read next.
    if (!bWriting && uMinor == 2)
    {
        bool bDropped = false;
        if (!a_rSerializer.SerializeBool(&bDropped, nullptr))
            return false;
    }
    if (!bCurrent)
        return true;
    return a_rSerializer.SerializeFloat(&m_fSpare, nullptr) && a_rSerializer.SerializeFloat(&m_fLowThreshold, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fHighThreshold, nullptr);
}

oIMetaClass* oCEntityCpntPadSteeringSettings::GetCpntMetaClass() const
{
    return oCEntityCpntPadSteering::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntPadSteeringSettings::CreateCpnt() const { return new oCEntityCpntPadSteering(this); }

void oCEntityCpntPadSteeringSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntValuePicker* p : {&m_oInputDirection, &m_oSlowSpeed, &m_oFastSpeed})
        p->ResolveRefs();
}

void oCEntityCpntPadSteeringSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // References are released before the base clears the owner, the reverse of SetOwner.
    for (oCEntityCpntValuePicker* p : {&m_oInputDirection, &m_oSlowSpeed, &m_oFastSpeed})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntPadSteering::GetOutput(std::uint32_t a_uId)
{
    // Ids this class does not know are left to the base.
    return a_uId == SteeringOutputId ? &m_oSteeringOutput : oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntPadSteering::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntPadSteeringSettings& r = Settings();
    m_oInputDirection.Bind(m_pEntity, r.m_oInputDirection);
    m_oSlowSpeed.Bind(m_pEntity, r.m_oSlowSpeed);
    m_oFastSpeed.Bind(m_pEntity, r.m_oFastSpeed);
}

void oCEntityCpntPadSteering::_UnresolveLinks()
{
    m_oInputDirection.Unbind();
    m_oSlowSpeed.Unbind();
    m_oFastSpeed.Unbind();
    oIEntityCpnt::_UnresolveLinks();
}

float oCEntityCpntPadSteering::GetSpeed(float a_fStickLength) const
{
    const oCEntityCpntPadSteeringSettings& r = Settings();
    const float fSlow = m_oSlowSpeed.GetFloat();
    const float fFast = m_oFastSpeed.GetFloat();
    const float fRange = r.m_fHighThreshold - r.m_fLowThreshold;
    // Equal or reversed thresholds give the fast speed and avoid a division by zero. Written as a
    // negation, the test also catches a NaN range.
    if (!(fRange > 0.0000001f))
        return fFast;
    // With the default thresholds 0.3 and 0.9 and speeds 2 and 5, a length of 0.6 gives 0.5 and so
    // a speed of 3.5. The clamp holds the speed at 2 below 0.3 and at 5 above 0.9.
    const float fT = std::min(std::max((a_fStickLength - r.m_fLowThreshold) / fRange, 0.0f), 1.0f);
    return (1.0f - fT) * fSlow + fT * fFast;
}

void oCEntityCpntPadSteering::Step()
{
    const oCVec3& v3Stick = m_oInputDirection.GetValue().AsVec3();
    // The speed depends on x and z only, while the division below uses the full length. A stick of
    // (0.6, 0.8, 0) gets the speed for 0.6, which is 3.5 by default, and a wanted x of 0.6 * 3.5 /
    // 1 = 2.1.
    const float fSpeed = GetSpeed(v3Stick.LengthXZ());
    oCVec3 v3Wanted;
    const float fSquared = v3Stick.SquaredLength();
    // A stick near zero has no usable direction, so the wanted velocity stays zero and the
    // steering points against the entity's motion.
    if (fSquared > oDegenerateSquaredLength)
        v3Wanted = oCVec3(v3Stick.m_fX, 0.0f, v3Stick.m_fZ) * (fSpeed / std::sqrt(fSquared));
    const oCVec3 v3Velocity = m_pEntity != nullptr ? m_pEntity->GetVelocity() : oCVec3();
    // Height never takes part: y is 0 whatever the stick or the entity does.
    m_v3Steering = oCVec3(v3Wanted.m_fX - v3Velocity.m_fX, 0.0f, v3Wanted.m_fZ - v3Velocity.m_fZ);
    // Makes the steering relative to the speed: wanted x 5 and current x 3 at speed 5 give 2 / 5 =
    // 0.4. A speed of about zero skips the division and leaves the plain difference.
    if (fSpeed > 0.0000001f)
        m_v3Steering /= fSpeed;
    (void)m_oSteeringOutput.PublishVec3(m_v3Steering); // nothing follows
}

void oCEntityCpntPadSteering::DebugDraw(oIDebugDrawer& a_rDrawer, bool, bool)
{
    // The vector drawn is the one kept by the last step; deactivation does not reset it.
    if (!Settings().m_bDebugDraw || m_pEntity == nullptr)
        return;
    const oCVec3 v3Position = m_pEntity->GetPosition();
    a_rDrawer.DrawLine(v3Position, v3Position + m_v3Steering, oCColor(1.0f, 1.0f, 0.0f, 1.0f), 1.0f);
}
