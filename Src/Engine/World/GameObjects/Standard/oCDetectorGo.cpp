/*
 * Tests on each run of a scheduler step whether target objects lie within an extent, and triggers
 * enter, inside and exit signals from the change since the previous run. m_bActive mirrors
 * membership of the step and is changed only together with it, in JoinStep and LeaveStep. The test
 * uses a current position and rotation kept beside the stored ones, with the rotation cached as
 * three rows; ResetCurrent copies the stored pair back. Targets are linked in GameRegister and
 * resolved in OnPostGameRegister, and an unlinked list counts as nobody inside.
 */
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/GameObjects/Bindings/oGameObjectMembers.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCDetectorGo, oCDetectorGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

    namespace
{
    using oCDetectorStep =
        oCTGameAtomArrayScheduleStep<oCDetectorGo, &oCDetectorGo::GameUpdateDetector,
                                     oCDetectorGo::UpdatePriority, oCDetectorGo::ClassId, false>;
} // namespace

void oCDetectorGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterDetectorGoMembers(a_pClass);
    RegisterMethods(a_pClass);
}

oCDetectorGo::oCDetectorGo() : m_oEnterSignal(this), m_oInsideSignal(this), m_oExitSignal(this)
{
    m_vpTargets.SetOwner(static_cast<oIGoPtrOwner*>(this));
    m_oExtent.SetBox(oCVec3(1.0f, 0.5f, 1.0f));
}

bool oCDetectorGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the newest layout; reading follows the stored minor. Minor 0 holds the start
    // flag, six floats, one target and the signals. Minor 1 drops the floats and adds the extent
    // after the signals, minor 2 adds the auto-deactivate flag, and minor 3 replaces the single
    // target with the list and the all-targets flag at the end.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCPosRotGo::Serialize(a_rSerializer) || !a_rSerializer.SerializeBool(&m_bActiveOnStart, nullptr))
        return false;
    if (!bWriting && uMinor == 0)
    {
        // The box of the first files, replaced by the extent.
        float fDropped = 0.0f;
        // The values are unused but must be read to bring the stream to the target that follows.
        for (int i = 0; i < 6; ++i)
            if (!a_rSerializer.SerializeFloat(&fDropped, nullptr))
                return false;
    }
    if (!bWriting && uMinor <= 2)
    {
        // Files before the target list hold a single target.
        oCTGoPtr<oCGameObject> pTarget;
        if (!pTarget.Serialize(a_rSerializer))
            return false;
        // Moved into the list so that the rest of the class deals with one form only.
        m_vpTargets.Add(pTarget);
    }
    if (!m_oEnterSignal.SerializeMember(a_rSerializer) || !m_oInsideSignal.SerializeMember(a_rSerializer) ||
        !m_oExitSignal.SerializeMember(a_rSerializer))
        return false;
    // Data of minor 0 has no extent, so the object keeps the one it already has, by default the
    // constructor's box.
    if ((bWriting || uMinor >= 1) && !m_oExtent.Serialize(a_rSerializer))
        return false;
    if ((bWriting || uMinor >= 2) && !a_rSerializer.SerializeBool(&m_bAutoDeactivate, nullptr))
        return false;
    if (bWriting || uMinor >= 3)
    {
        if (!a_rSerializer.SerializeObject(&m_vpTargets, nullptr) ||
            !a_rSerializer.SerializeBool(&m_bAllTargets, nullptr))
            return false;
    }
    return true;
}

void oCDetectorGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    if (!m_oEnterSignal.Register(GetScene()))
        return; // the signal went, and its holder with it
    if (!m_oInsideSignal.Register(GetScene()))
        return; // the signal went, and its holder with it
    if (!m_oExitSignal.Register(GetScene()))
        return; // the signal went, and its holder with it
    // Brings the cached rows in line with the loaded rotation, which WorldToLocal depends on.
    ResetCurrent();
    m_vpTargets.LinkAll();
}

void oCDetectorGo::OnPostGameRegister()
{
    oCPosRotGo::OnPostGameRegister();
    if (!m_oEnterSignal.OnSignalPostRegister())
        return; // the signal went, and its holder with it
    if (!m_oInsideSignal.OnSignalPostRegister())
        return; // the signal went, and its holder with it
    if (!m_oExitSignal.OnSignalPostRegister())
        return; // the signal went, and its holder with it
    m_vpTargets.ResolveAll();
}

void oCDetectorGo::GameUnregister()
{
    // A detector unregistered without a stop must not stay in the step.
    LeaveStep();
    oCPosRotGo::GameUnregister();
    (void)m_oEnterSignal.CancelPending(); // a teardown goes on
    (void)m_oInsideSignal.CancelPending(); // a teardown goes on
    (void)m_oExitSignal.CancelPending(); // a teardown goes on
    m_vpTargets.UnlinkAll();
}

void oCDetectorGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCPosRotGo::CheckData(a_uLevel, a_rReport);
    if (!m_oEnterSignal.CheckData(a_uLevel, a_rReport, this))
        return; // the signal went, and its holder with it
    if (!m_oInsideSignal.CheckData(a_uLevel, a_rReport, this))
        return; // the signal went, and its holder with it
    if (!m_oExitSignal.CheckData(a_uLevel, a_rReport, this))
        return; // the signal went, and its holder with it
}

void oCDetectorGo::GameStart()
{
    oCPosRotGo::GameStart();
    // Leaving first makes the start flag decide alone: a detector that was still active ends up
    // out of the step when m_bActiveOnStart is false.
    LeaveStep();
    ResetCurrent();
    if (m_bActiveOnStart)
        JoinStep();
}

void oCDetectorGo::GameStop()
{
    LeaveStep();
    oCPosRotGo::GameStop();
}

void oCDetectorGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    // The scene has no debug-draw modes: the volume shows while inside.
    if (!m_bInside)
        return;
    const bool bHighlighted = a_rOptions.m_u8DrawBounds != 0 || a_rOptions.m_u8Selected != 0;
    oCColor cColor(1.0f, 0.6f, 0.0f, 1.0f);
    if (bHighlighted)
        cColor = !m_bActive  ? oCColor(0.5f, 0.5f, 0.5f, 1.0f)
                 : m_bInside ? oCColor(0.0f, 1.0f, 0.0f, 1.0f)
                             : oCColor(1.0f, 1.0f, 0.0f, 1.0f);
    m_oExtent.DebugDraw(a_rDrawer, CurrentFrame(), cColor, bHighlighted);
}

void oCDetectorGo::GetBounds(oCBox3& a_rOut) const
{
    // Growing from an empty box leaves only the transformed extent. The current frame is used, so
    // the bounds agree with the volume that is tested.
    a_rOut.SetEmpty();
    a_rOut.GrowByTransformedBox(oGetShapeBounds(m_oExtent), CurrentFrame());
}

oIMetaClass* oCDetectorGo::GetSaveStateClass() const
{
    return oCGoStateDetectorGo::GetStaticMetaClass();
}

void oCDetectorGo::SaveState(oIGoState* a_pState)
{
    // Only the activity is saved, not whether targets were inside.
    static_cast<oCGoStateDetectorGo*>(a_pState)->m_bActive = m_bActive;
}

void oCDetectorGo::LoadState(oIGoState* a_pState)
{
    const bool bActive = static_cast<const oCGoStateDetectorGo*>(a_pState)->m_bActive;
    // Goes through the step functions instead of assigning m_bActive, which would leave the flag
    // and the step in disagreement. Equal states need nothing.
    if (bActive && !m_bActive)
        JoinStep();
    else if (!bActive && m_bActive)
        LeaveStep();
}

void oCDetectorGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCPosRotGo::SetPosition(a_rv3Position);
    m_v3CurrentPosition = a_rv3Position;
}

void oCDetectorGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCPosRotGo::SetRotation(a_rqRotation);
    m_qCurrentRotation = a_rqRotation;
    UpdateRows();
}

// Changes only the current rotation. The stored m_qRotation stays, so the next ResetCurrent, for
// example in GameStart, drops this turn.
void oCDetectorGo::SetWorldRotation(const oCQuaternion& a_rqRotation)
{
    m_qCurrentRotation = a_rqRotation;
    UpdateRows();
}

void oCDetectorGo::GameUpdateDetector(const oSTime& /*a_rTime*/)
{
    const bool bNow = AreTargetsInside();
    // From outside to inside fires enter and then inside; staying inside fires inside on each run;
    // from inside to outside fires exit; staying outside fires nothing.
    if (bNow && !m_bInside)
    {
        Fire(m_oEnterSignal);
        Fire(m_oInsideSignal);
        // Once out of the step no further inside or exit signal fires until the detector joins it
        // again.
        if (m_bAutoDeactivate)
            LeaveStep();
    }
    else if (bNow)
        Fire(m_oInsideSignal);
    else if (m_bInside)
        Fire(m_oExitSignal);
    m_bInside = bNow;
}

bool oCDetectorGo::AreTargetsInside() const
{
    if (!m_vpTargets.IsLinked())
        return false;
    for (std::uint32_t i = 0; i < m_vpTargets.Count(); ++i)
    {
        const oCGameObject* pTarget = m_vpTargets[i].GetTarget();
        // A target that does not resolve counts as outside. It therefore fails the all-targets
        // test but is merely passed over when one target suffices.
        const bool bInside = pTarget && m_oExtent.Contains(WorldToLocal(pTarget->GetWorldPosition()), 0.0f);
        if (m_bAllTargets && !bInside)
            return false;
        if (!m_bAllTargets && bInside)
            return true;
    }
    // Reaching the end means no target failed in all-targets mode, or none was inside otherwise.
    // With two of three targets inside, the first mode gives false and the second true; an empty
    // list gives true and false respectively.
    return m_bAllTargets;
}

oCVec3 oCDetectorGo::WorldToLocal(const oCVec3& a_rv3Point) const
{
    // Subtracting the position and projecting on the rows undoes the frame without inverting a
    // matrix. With no rotation and the detector at (10, 0, 0), the point (11, 0, 0) becomes (1, 0,
    // 0).
    const oCVec3 d = a_rv3Point - m_v3CurrentPosition;
    return oCVec3(oCVec3::Dot(m_av3Rows[0], d), oCVec3::Dot(m_av3Rows[1], d), oCVec3::Dot(m_av3Rows[2], d));
}

oCTypedPtr oCDetectorGo::Sc_GetFirstTarget()
{
    // An unlinked or empty list gives an empty pointer, as does an unresolved first entry. Whether
    // the target is inside plays no part.
    if (!m_vpTargets.IsLinked() || m_vpTargets.Count() == 0)
        return oCTypedPtr();
    oCGameObject* pTarget = m_vpTargets[0].GetTarget();
    return pTarget ? oCTypedPtr(pTarget, pTarget->GetMetaClass()) : oCTypedPtr();
}

void oCDetectorGo::Fire(oCGameCallSignal& a_rSignal)
{
    a_rSignal.Trigger(oSGameCallContext::Of(this, GetWorldPosition()));
}

void oCDetectorGo::JoinStep()
{
    // Joining twice would schedule the object twice. Without a scene m_bActive stays false, so a
    // later call can still join.
    if (m_bActive || !GetScene())
        return;
    m_bActive = true;
    oCDetectorStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCDetectorGo::LeaveStep()
{
    if (!m_bActive)
        return;
    // The flag is cleared even when there is no scene to unschedule from.
    m_bActive = false;
    if (GetScene())
        oCDetectorStep::Unschedule(GetScene()->GetMainScheduler(), this);
}

void oCDetectorGo::ResetCurrent()
{
    m_v3CurrentPosition = m_v3Position;
    m_qCurrentRotation = m_qRotation;
    UpdateRows();
}

// Must run after every change of m_qCurrentRotation, or the inside test would use the old
// orientation. Caching spares building a matrix for each target.
void oCDetectorGo::UpdateRows()
{
    oCMatrix4 m4;
    m4.SetRotationTranslation(oCVec3(), m_qCurrentRotation);
    // Only the rotation is kept, since WorldToLocal subtracts the position itself.
    for (int i = 0; i < 3; ++i)
        m_av3Rows[i] = m4.GetRow(i);
}

// Maps local to world, the opposite way to WorldToLocal, for the bounds and the debug drawing.
oCMatrix4 oCDetectorGo::CurrentFrame() const
{
    oCMatrix4 m4;
    m4.SetRotationTranslation(m_v3CurrentPosition, m_qCurrentRotation);
    return m4;
}
