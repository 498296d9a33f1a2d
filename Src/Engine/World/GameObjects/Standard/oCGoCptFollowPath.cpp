/*
 * Advances a distance along a polyline on each update and turns that distance into a point.
 * Registration measures the path and resets distance and direction; updates then work with that
 * cached length, so a path edited later needs a new registration for its length to count. Speed,
 * loop and ping-pong are read afresh on each update and may change during a run.
 */
#include "Engine/World/GameObjects/Standard/oCGoCptFollowPath.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptFollowPath, oCGoCptFollowPath::ClassId, oCGoComponent,
                            oEMetaRoute::Virtual)

    void oCGoCptFollowPath::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoCptFollowPath;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<oCLine3d, C>(pRow, "m_oPath", oMETA_OFFSETOF(C, m_oPath));
    oAddGoTableProperty<C>(pRow, "GetSpeed/SetSpeed", &C::GetSpeed, &C::SetSpeed);
    oAddGoTableProperty<C>(pRow, "GetLoop/SetLoop", &C::GetLoop, &C::SetLoop);
    oAddGoTableProperty<C>(pRow, "GetPingPong/SetPingPong", &C::GetPingPong, &C::SetPingPong);
}

oCGoCptFollowPath::oCGoCptFollowPath()
{
    m_oPath.AddPoint(oCVec3(0.0f, 0.0f, 0.0f));
    m_oPath.AddPoint(oCVec3(1.0f, 0.0f, 0.0f));
    m_oPath.AddPoint(oCVec3(0.0f, 1.0f, 0.0f));
    m_oPath.UpdateLength();
}

// The stream order, ping-pong, speed, loop, differs from the order of the fields and must stay as
// it is for existing data.
bool oCGoCptFollowPath::Serialize(oISerializer& a_rSerializer)
{
    return oCGoComponent::Serialize(a_rSerializer) && m_oPath.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeBool(&m_bPingPong, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fSpeed, nullptr) && a_rSerializer.SerializeBool(&m_bLoop, nullptr);
}

void oCGoCptFollowPath::GameRegister()
{
    oCGoComponent::GameRegister();
    m_oPath.UpdateLength();
    m_fLength = m_oPath.GetLength();
    m_fDistance = 0.0f;
    m_fDirection = 1.0f;
}

void oCGoCptFollowPath::GameUpdate(const oSTime& a_rTime)
{
    // A path read from a file may hold no point: there is nothing to follow.
    if (m_oPath.GetNbPoints() == 0)
        return;
    const float b = m_fDistance + m_fSpeed * a_rTime.m_fDelta * m_fDirection;
    // The direction is tested along with the distance so that an end counts only when moving
    // towards it. After a turn at the far end, an update with zero delta still has b equal to the
    // length, but does not turn again.
    if (m_bLoop && ((b <= 0.0f && m_fDirection < 0.0f) || (b >= m_fLength && m_fDirection > 0.0f)))
    {
        if (m_bPingPong)
        {
            // The overshoot is dropped by the clamp below: with length 10, distance 9.9 and a step
            // of 0.2, b is 10.1, the point stands at 10 and the next step gives 9.8. Without
            // ping-pong the same b wraps to 0.1.
            m_fDirection = -m_fDirection;
            m_fDistance = b;
        }
        else
            m_fDistance = b >= m_fLength ? b - m_fLength : m_fLength;
    }
    else
        m_fDistance = b;
    // Written so that a distance that is not a number comes back to 0.
    m_fDistance = m_fDistance > 0.0f ? std::min(m_fDistance, m_fLength) : 0.0f;
    m_oPath.GetPointAtDistance(m_fDistance, m_v3Current);
}
