/*
 * Computes eye and target for six kinds of camera track, most of them from the point or node the
 * camera service follows. Start sets a track's first state, and Update then moves it once per
 * step. The rigid, fixed and axis tracks derive their view afresh from the followed point, while
 * the two path tracks carry a distance along a path from step to step, and the spy track carries
 * two movers and a height. Path and spy motion is scaled by the frame time; the others ignore it.
 * Saving and loading go through shared record helpers, with each class supplying its own field
 * list.
 */
#include "Legacy/Services/Camera/CKCameraTracks.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Camera/KCameraMath.h"
#include "Legacy/Services/Camera/KCameraRecords.h"
#include "Legacy/Services/PathFinding/CKSpline4L.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CKCameraRigidTrack> s_oRigidTrackRegistration(7, 2);
const CKTClassRegistration<CKCameraPathTrack> s_oPathTrackRegistration(7, 4);
const CKTClassRegistration<CKCameraFixTrack> s_oFixTrackRegistration(7, 6);
const CKTClassRegistration<CKCameraAxisTrack> s_oAxisTrackRegistration(7, 7);
const CKTClassRegistration<CKCameraSpyTrack> s_oSpyTrackRegistration(7, 8);
const CKTClassRegistration<CKCameraPassivePathTrack> s_oPassivePathTrackRegistration(7, 10);

// A null time, or one that is not a CKTime, gives a step of 0, so whatever is scaled by it stands
// still.
float TrackDt(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}

GfxVector3 TrackRaised(const GfxVector3& a_rPoint, float a_fHeight)
{
    return {a_rPoint.x, a_rPoint.y + a_fHeight, a_rPoint.z};
}

// A path point as a camera vector (the tangent too when asked for).
GfxVector3 TrackPathPoint(IKPath* a_pPath, float a_fDistance, GfxVector3* a_pTangent = nullptr)
{
    KV3d vPoint, vTangent;
    a_pPath->ComputePoint(vPoint, a_fDistance, a_pTangent ? &vTangent : nullptr);
    if (a_pTangent)
        *a_pTangent = {vTangent.x, vTangent.y, vTangent.z};
    return {vPoint.x, vPoint.y, vPoint.z};
}
} // namespace

// Advances a mover in a straight line to its goal, updating the speed before the position. The
// limit is a ceiling under positive acceleration and a floor under negative; with zero
// acceleration it is not applied. A mover already at its goal is left alone, speed included.
void KCameraMoverStep(KCameraMover& a_rMover, float a_fDt)
{
    if (KCamEqual(a_rMover.m_vPosition, a_rMover.m_vGoal))
        return;
    a_rMover.m_fSpeed += a_rMover.m_fAcceleration * a_fDt;
    if ((a_rMover.m_fAcceleration > 0.0f && a_rMover.m_fSpeed > a_rMover.m_fLimit)
        || (a_rMover.m_fAcceleration < 0.0f && a_rMover.m_fSpeed < a_rMover.m_fLimit))
        a_rMover.m_fSpeed = a_rMover.m_fLimit;
    GfxVector3 vToGoal = KCamSub(a_rMover.m_vGoal, a_rMover.m_vPosition);
    const float fStep = a_rMover.m_fSpeed * a_fDt;
    const float fDistance = KCamNormalize(vToGoal);
    // The last step lands exactly on the goal instead of passing it: with 1 unit left, speed 20
    // and a step of 0.1, the move would be 2, so the goal is taken.
    if (fDistance < fStep)
        a_rMover.m_vPosition = a_rMover.m_vGoal;
    else
        a_rMover.m_vPosition = KCamMad(a_rMover.m_vPosition, vToGoal, fStep);
}

// --- Rigid track ---

int CKCameraRigidTrack::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    return DeclareTrackSave();
}

int CKCameraRigidTrack::Save(IKFile* a_pFile, int a_iKind)
{
    return SaveTrackRecord(a_pFile, a_iKind, [this](auto& a_rIo) { Fields(a_rIo); });
}

int CKCameraRigidTrack::Load(IKFile* a_pFile, int a_iKind)
{
    return LoadTrackRecord(a_pFile, a_iKind, true, [this](auto& a_rIo) { Fields(a_rIo); });
}

// The eye offset is added to the target, not to the followed point, so changing the target offset
// shifts the eye too. Without a service the last view stays.
void CKCameraRigidTrack::Place()
{
    if (const CKSrvCamera* pService = KGetCameraService())
    {
        m_vTarget = KCamAdd(pService->m_vFollowedPoint, m_vTargetOffset);
        m_vEye = KCamAdd(m_vTarget, m_vEyeOffset);
    }
}

void CKCameraRigidTrack::Start()
{
    m_vUp = m_vInitialUp;
    m_fFov = m_fInitialFov;
    Place();
}

void CKCameraRigidTrack::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    Place();
}

// --- Fixed track ---

int CKCameraFixTrack::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    return DeclareTrackSave();
}

int CKCameraFixTrack::Save(IKFile* a_pFile, int a_iKind)
{
    return SaveTrackRecord(a_pFile, a_iKind, [this](auto& a_rIo) { Fields(a_rIo); });
}

int CKCameraFixTrack::Load(IKFile* a_pFile, int a_iKind)
{
    return LoadTrackRecord(a_pFile, a_iKind, false, [this](auto& a_rIo) { Fields(a_rIo); });
}

// Turns relative mode on with zero offsets: NodeRelativeStep then succeeds but leaves the point
// where it was until an offset is set.
void CKCameraFixTrack::ResetNodeRelativeOffsets()
{
    m_fSideOffset = 0.0f;
    m_fForwardOffset = 0.0f;
    m_uRelative = 1;
}

// Shifts the point along the followed node's own right and forward axes, so the shift turns with
// the node. Returns false with the point unchanged when relative mode is off or there is no
// service, node or world matrix.
bool CKCameraFixTrack::NodeRelativeStep(GfxVector3& a_rTarget) const
{
    const CKSrvCamera* pService = KGetCameraService();
    const GfxMatrix* pWorld = pService && pService->m_pFollowedNode ? pService->m_pFollowedNode->GetWorldMatrix() : nullptr;
    if (!m_uRelative || !pWorld)
        return false;
    a_rTarget = KCamMad(KCamMad(a_rTarget, pWorld->m_vRight, m_fSideOffset), pWorld->m_vAt, m_fForwardOffset);
    return true;
}

// Sets the target alone; the eye keeps its place, which is what makes this track fixed.
void CKCameraFixTrack::Aim()
{
    if (const CKSrvCamera* pService = KGetCameraService())
    {
        m_vTarget = TrackRaised(pService->m_vFollowedPoint, m_fTargetHeight);
        NodeRelativeStep(m_vTarget);
    }
}

void CKCameraFixTrack::Start()
{
    CKCamera::Start();
    // Aiming comes after the base start, so the computed target has the last word.
    if (HasFlag(FlagComputeAtStart))
        Aim();
}

void CKCameraFixTrack::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    Aim();
}

// --- Axis track ---

int CKCameraAxisTrack::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    return DeclareTrackSave();
}

int CKCameraAxisTrack::Save(IKFile* a_pFile, int a_iKind)
{
    return SaveTrackRecord(a_pFile, a_iKind, [this](auto& a_rIo) { Fields(a_rIo); });
}

int CKCameraAxisTrack::Load(IKFile* a_pFile, int a_iKind)
{
    return LoadTrackRecord(a_pFile, a_iKind, false, [this](auto& a_rIo) { Fields(a_rIo); });
}

// Puts the eye on the horizontal line through the followed point and the axis, m_fDistance from
// the followed point towards the axis, or away from it with AxisAway. With the point at x 3, z 0,
// the axis at x 0, z 4 and distance 10, the length is 5 and k is 2, so the eye stands at x -3, z
// 8, beyond the axis; with AxisAway it stands at x 9, z -8.
void CKCameraAxisTrack::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    const CKSrvCamera* pService = KGetCameraService();
    if (!pService)
        return;
    const GfxVector3& rF = pService->m_vFollowedPoint;
    m_vTarget = TrackRaised(rF, m_fTargetHeight);
    // A locked coordinate replaces the followed one for the eye only; the target keeps following
    // the real point.
    const float a = pService->HasFlag(CKSrvCamera::FlagLockX) ? pService->m_vLockedPoint.x : rF.x;
    const float c = pService->HasFlag(CKSrvCamera::FlagLockZ) ? pService->m_vLockedPoint.z : rF.z;
    float ax = m_vInitialTarget.x, az = m_vInitialTarget.z;
    if (m_pAxisNode)
    {
        const GfxVector3 vAxis = m_pAxisNode->GetPosition();
        ax = vAxis.x;
        az = vAxis.z;
    }
    float e = ax - a, d = az - c;
    if (m_uAxisFlags & AxisAway)
        e = -e, d = -d;
    float fLength = TableSqrt(e * e + d * d);
    // The point lies on the axis, so there is no direction to take. Dividing by 1 avoids a
    // division by zero and leaves the eye at the point's own x and z.
    if (fLength == 0.0f)
        fLength = 1.0f;
    const float k = m_fDistance / fLength;
    m_vEye = {a + e * k, m_vTarget.y + m_fEyeHeight, c + d * k};
}

// --- Path track ---

int CKCameraPathTrack::DeclareSave(int a_iKind)
{
    // The camera first, then its path.
    DeclareTrackSave();
    if (m_pPath)
        m_pPath->DeclareSave(a_iKind);
    return 1;
}

int CKCameraPathTrack::Save(IKFile* a_pFile, int a_iKind)
{
    return SaveTrackRecord(a_pFile, a_iKind, [this](auto& a_rIo) { Fields(a_rIo); });
}

int CKCameraPathTrack::Load(IKFile* a_pFile, int a_iKind)
{
    return LoadTrackRecord(a_pFile, a_iKind, true, [this](auto& a_rIo) { Fields(a_rIo); });
}

void CKCameraPathTrack::Start()
{
    // The path's first point becomes the initial eye, so the eye-to-target offset used by Update
    // is measured from the start of the path.
    m_fPosition = 0.0f;
    if (m_pPath)
        m_vInitialEye = TrackPathPoint(m_pPath, 0.0f);
    CKCamera::Start();
}

void CKCameraPathTrack::Update(IKTime* a_pTime)
{
    const CKSrvCamera* pService = KGetCameraService();
    if (!m_pPath || !pService)
        return;
    // The position only ever grows up to the path's length; a NaN from the
    // data stays at the start.
    const float fAdvanced = std::min(m_fPosition + m_fSpeed * TrackDt(a_pTime), m_pPath->GetLength());
    m_fPosition = std::isnan(fAdvanced) ? 0.0f : fAdvanced;
    const GfxVector3 vOffset = KCamSub(m_vInitialTarget, m_vInitialEye);
    switch (GetMode())
    {
    case 0:
        m_vTarget = TrackRaised(pService->m_vFollowedPoint, m_fTargetHeight);
        m_vEye = TrackPathPoint(m_pPath, m_fPosition);
        break;
    case 1:
        m_vTarget = TrackRaised(m_vInitialTarget, m_fTargetHeight);
        m_vEye = TrackPathPoint(m_pPath, m_fPosition);
        break;
    case 2:
        m_vEye = TrackPathPoint(m_pPath, m_fPosition);
        m_vTarget = KCamAdd(m_vEye, vOffset);
        break;
    default:
    {
        GfxVector3 t0, t1;
        TrackPathPoint(m_pPath, 0.0f, &t0);
        m_vEye = TrackPathPoint(m_pPath, m_fPosition, &t1);
        // A tangent with no horizontal part gives no sideways direction. The eye has already
        // moved, but the target of the step before is kept.
        if ((t0.x == 0.0f && t0.z == 0.0f) || (t1.x == 0.0f && t1.z == 0.0f))
            break;
        // Splits the offset into parts along and across the starting tangent and rebuilds it on
        // the current one, so the view turns with the path. With a start along z, a current
        // tangent along x and an offset of x 2, z 5, the parts are 5 along and -2 across, and the
        // target lies at the eye plus x 5, z -2.
        const GfxVector3 h0{-t0.z, 0.0f, t0.x};
        const GfxVector3 h1{-t1.z, 0.0f, t1.x};
        m_vTarget = KCamMad(KCamMad(m_vEye, h1, GfxDot3(vOffset, h0)), t1, GfxDot3(vOffset, t0));
        break;
    }
    }
}

// --- Passive path track ---

int CKCameraPassivePathTrack::DeclareSave(int a_iKind)
{
    // The camera first, then its path.
    DeclareTrackSave();
    if (m_pPath)
        m_pPath->DeclareSave(a_iKind);
    return 1;
}

int CKCameraPassivePathTrack::Save(IKFile* a_pFile, int a_iKind)
{
    return SaveTrackRecord(a_pFile, a_iKind, [this](auto& a_rIo) { Fields(a_rIo); });
}

int CKCameraPassivePathTrack::Load(IKFile* a_pFile, int a_iKind)
{
    return LoadTrackRecord(a_pFile, a_iKind, false, [this](auto& a_rIo) { Fields(a_rIo); });
}

// Gives the distance along the path for a point, kept between 0 and the path's length. Only a
// CKSpline4L can be projected on; for another path the current position comes back, so the eye
// does not move along it.
float CKCameraPassivePathTrack::Project(const GfxVector3& a_rPoint) const
{
    const CKSpline4L* pSampled = dynamic_cast<const CKSpline4L*>(m_pPath);
    if (!pSampled)
        return m_fPosition;
    const float fDistance = pSampled->ProjectPoint({a_rPoint.x, a_rPoint.y, a_rPoint.z});
    return std::isnan(fDistance) ? 0.0f : std::clamp(fDistance, 0.0f, std::max(m_pPath->GetLength(), 0.0f));
}

// Keeps the stored distance and the eye in step. The path must not be null; Start and Update check
// it before calling.
void CKCameraPassivePathTrack::StandAt(float a_fPosition)
{
    m_fPosition = a_fPosition;
    m_vEye = TrackPathPoint(m_pPath, m_fPosition);
}

void CKCameraPassivePathTrack::Start()
{
    if (!m_pPath)
        return;
    CKCamera::Start();
    const CKSrvCamera* pService = KGetCameraService();
    if (pService)
        m_vTarget = TrackRaised(pService->m_vFollowedPoint, m_fTargetHeight);
    switch (GetMode())
    {
    case 0:
    {
        const float fLength = m_pPath->GetLength();
        const GfxVector3 vStart = TrackPathPoint(m_pPath, 0.0f);
        const GfxVector3 vEnd = TrackPathPoint(m_pPath, fLength);
        const float fStart = KCamLength({vStart.x - m_vTarget.x, 0.0f, vStart.z - m_vTarget.z});
        const float fEnd = KCamLength({vEnd.x - m_vTarget.x, 0.0f, vEnd.z - m_vTarget.z});
        // Starts at the end of the path that is horizontally nearer to the target; a tie goes to
        // the beginning.
        StandAt(fEnd < fStart ? fLength : 0.0f);
        break;
    }
    case 2:
    {
        // Starts from the previous camera's eye, so the change of camera begins on the path near
        // the old view; without a previous camera the target is projected instead.
        const CKCamera* pPrevious = pService ? pService->m_pPreviousCamera : nullptr;
        StandAt(Project(pPrevious ? pPrevious->m_vEye : m_vTarget));
        break;
    }
    default:
        StandAt(Project(m_vTarget));
        break;
    }
    m_fSpeed = 0.0f;
}

// Moves the eye along the path as if on a damped spring, drawn towards the target when too far and
// pushed off when too near. The speed is carried between steps, and between the two bands it only
// decays.
void CKCameraPassivePathTrack::Update(IKTime* a_pTime)
{
    const CKSrvCamera* pService = KGetCameraService();
    if (!m_pPath || !pService)
        return;
    const float fDt = TrackDt(a_pTime);
    m_vTarget = TrackRaised(pService->m_vFollowedPoint, m_fTargetHeight);
    // Mode 3 has no spring: the eye goes straight to the target's projection each step, and the
    // speed is held at zero.
    if (GetMode() == 3)
    {
        StandAt(Project(m_vTarget));
        m_fSpeed = 0.0f;
        return;
    }
    const float dx = m_vTarget.x - m_vEye.x;
    const float dz = m_vTarget.z - m_vEye.z;
    // This is a squared horizontal distance, so the near and far bands it is compared with are
    // squared distances too.
    const float q = dx * dx + dz * dz;
    GfxVector3 vTangent;
    TrackPathPoint(m_pPath, m_fPosition, &vTangent);
    const auto Pull = [&](float a_fBand) {
        // r is the band's distance over the actual one, so 1 - r is positive beyond the far band
        // and negative inside the near one. With a far band of 100 and q 400, r is 0.5 and half
        // the offset pulls; with a near band of 16 and q 4, r is 2 and the offset pushes with its
        // full length.
        const float r = TableSqrt(a_fBand / q);
        m_fSpeed += ((vTangent.x * dx + vTangent.z * dz) * (1.0f - r) * m_fStiffness - m_fDamping * m_fSpeed) * fDt;
    };
    bool bCoasting = false;
    if (q > m_fFarBand)
        Pull(m_fFarBand);
    else if (q > 0.0f && q < m_fNearBand)
        Pull(m_fNearBand);
    else
    {
        if (m_fSpeed == 0.0f)
            return;
        m_fSpeed -= m_fDamping * m_fSpeed * fDt;
        bCoasting = true;
    }
    const float fLimit = std::fabs(m_fSpeedLimit);
    if (std::fabs(m_fSpeed) > fLimit)
        m_fSpeed = std::copysign(fLimit, m_fSpeed);
    if (std::isnan(m_fSpeed))
        m_fSpeed = 0.0f;
    // The position stays on the path: it is limited before the eye is
    // placed, so that a line is not followed past its start.
    float fPosition = m_fPosition + m_fSpeed * fDt;
    const float fLength = std::max(m_pPath->GetLength(), 0.0f);
    // Written as a negation so that a NaN also ends up at the start. Reaching either end stops the
    // motion, so no speed builds up against it.
    if (!(fPosition >= 0.0f))
        fPosition = 0.0f, m_fSpeed = 0.0f;
    else if (fPosition > fLength)
        fPosition = fLength, m_fSpeed = 0.0f;
    // Damping alone only shrinks the speed, so a small remainder is cut to zero. This is limited
    // to coasting because the spring passes through small speeds when it sets the eye moving from
    // rest.
    if (bCoasting && std::fabs(m_fSpeed) < StopSpeed)
        m_fSpeed = 0.0f;
    StandAt(fPosition);
}

// --- Spy track ---

int CKCameraSpyTrack::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    return DeclareTrackSave();
}

int CKCameraSpyTrack::Save(IKFile* a_pFile, int a_iKind)
{
    return SaveTrackRecord(a_pFile, a_iKind, [this](auto& a_rIo) { Fields(a_rIo); });
}

int CKCameraSpyTrack::Load(IKFile* a_pFile, int a_iKind)
{
    return LoadTrackRecord(a_pFile, a_iKind, false, [this](auto& a_rIo) { Fields(a_rIo); });
}

GfxVector3 CKCameraSpyTrack::Pitched(const GfxVector3& a_rPoint) const
{
    const float fRadians = m_fPitch * 0.01745329f;
    const float fCos = std::cos(fRadians), fSin = std::sin(fRadians);
    GfxVector3 vEye = a_rPoint;
    vEye.y = (vEye.y + m_fHeight) * fCos + vEye.z * fSin;
    vEye.z = vEye.z * fCos - vEye.y * fSin;
    return vEye;
}

void CKCameraSpyTrack::Start()
{
    CKCamera::Start();
    // The height is set before Pitched is called, since the eye is computed from it.
    m_fHeight = m_fZoomOutHeight;
    m_fHeightGoal = m_fZoomOutHeight;
    m_fHeightRate = 0.0f;
    const CKSrvCamera* pService = KGetCameraService();
    // Takes over the target last shown, so the view carries on from the camera before.
    if (pService)
        m_vTarget = pService->m_oLastOutput.m_vTarget;
    m_vEye = Pitched(m_vTarget);
    // Update plans a move only when the node leaves this position, so the camera waits for the
    // node's first movement instead of travelling to it at once.
    if (pService && pService->m_pFollowedNode)
        m_vPlannedNodePosition = pService->m_pFollowedNode->GetPosition();
    m_vPlannedEyeGoal = m_vEye;
    m_oTargetMover.m_vPosition = m_oTargetMover.m_vGoal = m_vTarget;
    m_oTargetMover.m_fSpeed = m_fFollowSpeed;
    m_oEyeMover.m_vPosition = m_oEyeMover.m_vGoal = m_vEye;
    m_oEyeMover.m_fSpeed = m_fMoveSpeed;
}

// Handles one kind of input per step, in this order: zoom, then the four move actions, then action
// 4, and with none of them the automatic follow of the node. Zooming or moving by hand halts both
// movers; they run again after a new plan or action 4.
void CKCameraSpyTrack::Update(IKTime* a_pTime)
{
    const CKSrvCamera* pService = KGetCameraService();
    if (!pService)
        return;
    const float fDt = TrackDt(a_pTime);
    std::uint8_t au[7];
    for (int i = 0; i < 7; ++i)
        au[i] = pService->GetCameraAction(i);
    GfxVector3 vTarget = m_vTarget;
    // Starts from the eye the service last put out, not from m_vEye, so what the service made of
    // the eye carries into this step.
    GfxVector3 vEye = pService->m_oLastOutput.m_vEye;
    if (au[5] != 0 || au[6] != 0)
    {
        // Action 5 wins when both zoom actions are given.
        m_fHeightGoal = au[5] != 0 ? m_fZoomInHeight : m_fZoomOutHeight;
        m_fHeightRate = m_fMoveSpeed;
        m_oTargetMover.m_fSpeed = m_oEyeMover.m_fSpeed = 0.0f;
        const float fStep = m_fHeightRate * fDt;
        // The clamp stops the height at its goal: from 10 towards 12 with a step of 3 it ends at
        // 12, not 13.
        if (m_fHeight < m_fHeightGoal)
            m_fHeight = std::min(m_fHeight + fStep, m_fHeightGoal);
        else if (m_fHeight > m_fHeightGoal)
            m_fHeight = std::max(m_fHeight - fStep, m_fHeightGoal);
        m_vEye = Pitched(vTarget);
        return;
    }
    if (au[0] == 0 && au[1] == 0 && au[2] == 0 && au[3] == 0)
    {
        if (au[4] != 0)
        {
            // Gives the movers their speeds back, so a follow halted by zoom or hand movement can
            // go on next step without a new plan.
            m_oTargetMover.m_fSpeed = m_fFollowSpeed;
            m_oEyeMover.m_fSpeed = m_fMoveSpeed;
            m_vEye = vEye;
            return;
        }
        if (pService->m_pFollowedNode)
        {
            const GfxVector3 vNode = pService->m_pFollowedNode->GetPosition();
            // A new plan is made only when the node has moved; both movers then start again from
            // the current view towards the node and the eye that belongs to it.
            if (!KCamEqual(vNode, m_vPlannedNodePosition))
            {
                m_vPlanDirection = KCamSub(vNode, vTarget);
                m_vPlanDirection.y = 0.0f;
                KCamNormalize(m_vPlanDirection);
                m_oTargetMover = {vNode, vTarget, 0.0f, m_fFollowSpeed, 0.0f};
                m_afFollowSpeeds[0] = 0.0f;
                m_afFollowSpeeds[1] = m_fFollowSpeed;
                m_afFollowSpeeds[2] = 1.0f;
                const GfxVector3 vEyeGoal = Pitched(vNode);
                m_oEyeMover = {vEyeGoal, vEye, 0.0f, m_fMoveSpeed, 0.0f};
                // Slowing down begins at a percentage of the whole way: for 20 units and 25
                // percent, the last 5.
                m_fTargetSlowDown = KCamLength(KCamSub(vNode, vTarget)) * m_fSlowDownPercent / 100.0f;
                m_fEyeSlowDown = KCamLength(KCamSub(vEyeGoal, vEye)) * m_fSlowDownPercent / 100.0f;
                m_vPlannedNodePosition = vNode;
                m_vPlannedEyeGoal = vEyeGoal;
            }
        }
        // Steps one mover and hands out its position; a halted or arrived mover leaves the output
        // as it was.
        const auto Follow = [fDt](KCameraMover& a_rMover, float a_fSlowDown, float a_fSpeed, GfxVector3& a_rOut) {
            if (a_rMover.m_fSpeed == 0.0f || KCamEqual(a_rMover.m_vPosition, a_rMover.m_vGoal))
                return;
            const float fDistance = KCamLength(KCamSub(a_rMover.m_vGoal, a_rMover.m_vPosition));
            // The braking is proportional to the way left: with slow-down distance 5 and speed 10
            // it is -10 at 5 units and -5 at 2.5. A distance is not negative, so passing this test
            // means the divisor is above zero.
            if (fDistance < a_fSlowDown)
                a_rMover.m_fAcceleration = -fDistance * a_fSpeed / a_fSlowDown;
            KCameraMoverStep(a_rMover, fDt);
            a_rOut = a_rMover.m_vPosition;
        };
        Follow(m_oTargetMover, m_fTargetSlowDown, m_fFollowSpeed, vTarget);
        Follow(m_oEyeMover, m_fEyeSlowDown, m_fMoveSpeed, vEye);
    }
    else
    {
        m_oTargetMover.m_fSpeed = m_oEyeMover.m_fSpeed = 0.0f;
        // The action's value scales the speed, 255 being full: value 51 at speed 10 for 0.1 gives
        // a move of 0.2.
        const auto Move = [&](std::uint8_t a_uValue) { return fDt * float(a_uValue) * m_fMoveSpeed / 255.0f; };
        // Target and eye shift by the same amount along the world axes, so the viewing angle
        // stays. In each pair one action has priority, 0 over 1 and 3 over 2, while the two axes
        // can combine into a diagonal.
        if (au[0] != 0)
            vTarget.z -= Move(au[0]), vEye.z -= Move(au[0]);
        else if (au[1] != 0)
            vTarget.z += Move(au[1]), vEye.z += Move(au[1]);
        if (au[3] != 0)
            vTarget.x += Move(au[3]), vEye.x += Move(au[3]);
        else if (au[2] != 0)
            vTarget.x -= Move(au[2]), vEye.x -= Move(au[2]);
    }
    m_vTarget = vTarget;
    m_vEye = vEye;
}
