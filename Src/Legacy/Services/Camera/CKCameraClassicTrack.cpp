/*
 * Keeps an eye at a set distance and height from the camera service's followed point, with
 * turning, recentring and zooming by input. Update places the target, reads the input while the
 * service is at rest, moves the three zoom offsets towards their goals and then places the eye.
 * OnEyeCorrected feeds the eye the service corrected back into the offsets, so that the next step
 * goes on from there. The forced and held zoom states live in the service's flags, not in the
 * camera, and so outlast a change of camera. Start must run before the first Update, since it
 * resets the offsets and picks the first view.
 */
#include "Legacy/Services/Camera/CKCameraClassicTrack.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Camera/KCameraGameState.h"
#include "Legacy/Services/Camera/KCameraMath.h"
#include "Legacy/Services/Camera/KCameraRecords.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CKCameraClassicTrack> s_oClassicTrackRegistration(7, 3);

constexpr std::uint32_t ClassicForcedShift = 28;
constexpr std::uint32_t ClassicHeldShift = 30;
constexpr std::uint32_t ClassicForcedBits = 3u << ClassicForcedShift;
constexpr std::uint32_t ClassicHeldBits = 3u << ClassicHeldShift;

// Heights are left out: points at (0, 9, 0) and (3, 0, 4) are 5 apart.
float ClassicHorizontalDistance(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    const float x = a_rA.x - a_rB.x, z = a_rA.z - a_rB.z;
    return TableSqrt(x * x + z * z);
}

// Moves a value towards a goal by rate x step, never past it.
void ClassicApproach(float& a_rfCurrent, float a_fGoal, float a_fRate, float a_fStep)
{
    if (a_rfCurrent == a_fGoal)
        return;
    // The direction comes from the comparison below, so the sign of the rate does not matter. With
    // rate 2 and step 0.5, a value of 0 going to 3 becomes 1, and one of 2.5 stops at 3.
    const float fMove = std::fabs(a_fRate * a_fStep);
    if (a_rfCurrent < a_fGoal)
        a_rfCurrent = std::min(a_rfCurrent + fMove, a_fGoal);
    else
        a_rfCurrent = std::max(a_rfCurrent - fMove, a_fGoal);
}

// Within [lower, upper], the upper bound winning when they cross.
float ClassicClamp(float a_f, float a_fLower, float a_fUpper)
{
    // The lower bound is applied last, so it is the result when the bounds cross: lower 2 and
    // upper 1 give 2 for any input.
    return std::max(a_fLower, std::min(a_f, a_fUpper));
}

// The horizontal part of a vector, normalised ((0, 0, 1) for none).
GfxVector3 ClassicHorizontalUnit(const GfxVector3& a_rV)
{
    GfxVector3 v{a_rV.x, 0.0f, a_rV.z};
    if (KCamNormalize(v) == 0.0f)
        v = {0.0f, 0.0f, 1.0f};
    return v;
}

// The held state, 0 to 3, is what DecideZoom falls back on without input: 0 none, 1 the near
// setting, 2 preset A, 3 the offsets as they were left.
std::uint32_t ClassicHeld(const CKSrvCamera& a_rService)
{
    return (a_rService.m_uFlags & ClassicHeldBits) >> ClassicHeldShift;
}

// The forced state, 0 to 3, goes before input and held state in DecideZoom.
std::uint32_t ClassicForced(const CKSrvCamera& a_rService)
{
    return (a_rService.m_uFlags & ClassicForcedBits) >> ClassicForcedShift;
}

// A zoom input with a held state: the state becomes 3 (keep the held
// offsets), the forced preset is dropped.
void ClassicMarkHeld(CKSrvCamera& a_rService)
{
    // State 0 stays 0, so a zoom input alone does not start a hold here. Held 1 with forced 2
    // becomes held 3 with forced 0.
    if (ClassicHeld(a_rService) != 0)
        a_rService.m_uFlags = (a_rService.m_uFlags & ~(ClassicForcedBits | ClassicHeldBits)) | ClassicHeldBits;
}
} // namespace

int CKCameraClassicTrack::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    return DeclareTrackSave();
}

int CKCameraClassicTrack::Save(IKFile* a_pFile, int a_iKind)
{
    // Save and Load both go through Fields, which keeps one field order for the two.
    return SaveTrackRecord(a_pFile, a_iKind, [this](auto& a_rIo) { Fields(a_rIo); });
}

int CKCameraClassicTrack::Load(IKFile* a_pFile, int a_iKind)
{
    return LoadTrackRecord(a_pFile, a_iKind, false, [this](auto& a_rIo) { Fields(a_rIo); });
}

float CKCameraClassicTrack::TurnStep(const CKSrvCamera& a_rService) const
{
    // While the sweep is blocked the step is fixed, whatever the frame rate. Otherwise it is the
    // last delta above zero that Update saw, so a frame with a delta of zero still turns by the
    // previous step.
    return a_rService.HasFlag(CKSrvCamera::FlagSweepBlocked) ? 0.025f : m_fFrameTime;
}

GfxVector3 CKCameraClassicTrack::BehindFollowed(const CKSrvCamera& a_rService) const
{
    // The node's heading is flattened first, so a node looking up or down does not shorten the
    // horizontal distance. Followed at x 10, heading along +x at distance 4, the result has x 6.
    // Its y is the followed point's own; the callers take x and z alone.
    const GfxVector3 vAt = ClassicHorizontalUnit(a_rService.GetFollowedAt());
    const GfxVector3& rF = a_rService.m_vFollowedPoint;
    return {rF.x - vAt.x * CurrentDistance(), rF.y, rF.z - vAt.z * CurrentDistance()};
}

// --- Zoom cases ---

void CKCameraClassicTrack::ResetOffsets()
{
    // Offsets are relative to m_afBase, so a goal of 0 means the base setting. The current values
    // stay, and FollowZoom brings them back over the next steps.
    for (KOffset& r : m_aoOffsets)
    {
        r.m_fRate = m_fPresetRate;
        r.m_fGoal = 0.0f;
    }
}

void CKCameraClassicTrack::ToPreset(const float* a_pfPreset, float a_fScale)
{
    // With base 4, preset 10 and scale 0.5 the goal is 3, half of the way out. Rates are left to
    // the caller.
    for (int i = 0; i < 3; ++i)
        m_aoOffsets[i].m_fGoal = (a_pfPreset[i] - m_afBase[i]) * a_fScale;
}

void CKCameraClassicTrack::GoalsFromCurrents()
{
    // Freezes the zoom where it is: with goal and current equal, ClassicApproach has nothing to
    // move.
    for (KOffset& r : m_aoOffsets)
        r.m_fGoal = r.m_fCurrent;
}

void CKCameraClassicTrack::GoalsFromHeld()
{
    // Heads back to the offsets Hold stored, even after OnEyeCorrected has changed the current
    // ones.
    for (int i = 0; i < 3; ++i)
        m_aoOffsets[i].m_fGoal = m_afHeldOffsets[i];
}

void CKCameraClassicTrack::Hold(CKSrvCamera& a_rService)
{
    // Unlike ClassicMarkHeld this enters state 3 from state 0 too, and it stores the offsets.
    // DecideZoom calls it on each step with zoom input, so the stored offsets follow the zoom
    // until the input ends.
    a_rService.m_uFlags = (a_rService.m_uFlags & ~(ClassicForcedBits | ClassicHeldBits)) | ClassicHeldBits;
    for (int i = 0; i < 3; ++i)
        m_afHeldOffsets[i] = m_aoOffsets[i].m_fCurrent;
}

void CKCameraClassicTrack::ReleaseHold(CKSrvCamera& a_rService)
{
    const KOffset& rDistance = m_aoOffsets[Distance];
    const KOffset& rEye = m_aoOffsets[EyeHeight];
    if (Steered() || ClassicHeld(a_rService) != 3)
        return;
    // A hold inside the base setting is not kept: distance offset -1 with goal -1 clears the state
    // and sends the goals to 0. An offset of 2 is held on, and so is a negative one whose goal is
    // above 0, unless the eye height meets the test.
    if ((rDistance.m_fGoal <= 0.0f && rDistance.m_fCurrent < 0.0f) || (rEye.m_fGoal <= 0.0f && rEye.m_fCurrent < 0.0f))
    {
        for (KOffset& r : m_aoOffsets)
            r.m_fGoal = 0.0f;
        a_rService.m_uFlags &= ~(ClassicForcedBits | ClassicHeldBits);
    }
}

// Sets goals and rates; FollowZoom does the moving. A forced state goes first, then input, then
// the held state. a_bTurned tells that Turn had input in this step.
void CKCameraClassicTrack::DecideZoom(CKSrvCamera& a_rService, bool a_bTurned)
{
    const bool bOne = m_uVariant != 0;
    std::uint8_t uIn = a_rService.GetCameraAction(ActionUp);
    std::uint8_t uOut = a_rService.GetCameraAction(ActionDown);
    // Swapped before either is read, so the branches below need no knowledge of the setting.
    if (bOne && KGetCameraGameState().m_uSwapZoom != 0)
        std::swap(uIn, uOut);
    const std::uint32_t uForced = ClassicForced(a_rService);
    const std::uint32_t uHeld = ClassicHeld(a_rService);
    const auto Rates = [this](float a_fScale) {
        for (KOffset& r : m_aoOffsets)
            r.m_fRate = m_fPresetRate * a_fScale;
    };
    // Runs after the goals are set, but Hold stores the current offsets, not those goals.
    const auto Input = [&]() {
        SetSteered();
        if (bOne)
        {
            Hold(a_rService);
            ReleaseHold(a_rService);
        }
        else
            ClassicMarkHeld(a_rService);
    };
    if (HasFlag(FlagContinuousZoom))
    {
        if (uForced == 1 || uForced == 2)
            ResetOffsets();
        else if (uForced == 3)
        {
            Rates(1.0f);
            ToPreset(m_afPresetA);
        }
        else if (uIn != 0)
        {
            // Zooming in ends at the base setting in this mode. The input sets the speed and not
            // the place: 51 of 255 gives 0.2 of the preset rate.
            for (KOffset& r : m_aoOffsets)
                r.m_fGoal = 0.0f;
            Rates(float(uIn) / 255.0f);
            Input();
        }
        else if (uOut != 0)
        {
            ToPreset(m_afPresetA);
            Rates(float(uOut) / 255.0f);
            Input();
        }
        else
        {
            if (uHeld == 0)
            {
                // With nothing held, an eye nearer than the base, such as one a correction pulled
                // in, goes back out. While the camera is being turned it stays where it is, and so
                // does an eye at or beyond the base.
                if (!a_bTurned && m_aoOffsets[Distance].m_fCurrent < 0.0f)
                    ResetOffsets();
                else
                    GoalsFromCurrents();
            }
            else if (uHeld == 1)
                ResetOffsets();
            else if (uHeld == 2)
            {
                Rates(1.0f);
                ToPreset(m_afPresetA);
            }
            else if (bOne)
                GoalsFromHeld();
            else
                GoalsFromCurrents();
            if (bOne)
                ReleaseHold(a_rService);
        }
    }
    else if (HasFlag(FlagStepZoom))
    {
        // The step mode has three places: preset B, the base and preset A, for forced states 1, 2
        // and 3.
        if (uForced == 1)
            ToPreset(m_afPresetB);
        else if (uForced == 2)
            for (KOffset& r : m_aoOffsets)
                r.m_fGoal = 0.0f;
        else if (uForced == 3)
            ToPreset(m_afPresetA);
        else if (uIn != 0 || uOut != 0)
        {
            // With both inputs pressed, zooming in wins.
            const float* pfPreset = uIn != 0 ? m_afPresetB : m_afPresetA;
            const float fValue = float(uIn != 0 ? uIn : uOut) / 255.0f;
            // The input means different things by variant. For a preset 6 beyond the base and an
            // input of 51, variant 0 sets a goal of 1.2, while the others set a goal of 6 at 0.2
            // of the preset rate.
            if (bOne)
            {
                ToPreset(pfPreset);
                Rates(fValue);
            }
            else
                ToPreset(pfPreset, fValue);
            Input();
        }
        else
        {
            // Without a hold the zoom lasts as long as the input does, and then returns to the
            // base.
            if (uHeld == 0)
                ResetOffsets();
            else if (uHeld == 1)
                ToPreset(m_afPresetB);
            else if (uHeld == 2)
                ToPreset(m_afPresetA);
            else if (bOne)
                GoalsFromHeld();
            else
                GoalsFromCurrents();
            if (bOne)
                ReleaseHold(a_rService);
        }
    }
    else
        ResetOffsets();
}

void CKCameraClassicTrack::FollowZoom(const CKSrvCamera& a_rService, float a_fDt)
{
    const bool bAtRest = a_rService.HasFlag(CKSrvCamera::FlagAtRest);
    if (m_uVariant == 0)
    {
        // At rest, variant 0 zooms with the same step as the turn, fixed while the sweep is
        // blocked.
        const float fStep = bAtRest ? TurnStep(a_rService) : a_fDt;
        for (KOffset& r : m_aoOffsets)
            ClassicApproach(r.m_fCurrent, r.m_fGoal, r.m_fRate, fStep);
    }
    else if (Steered() || m_uZoomFollowing != 0)
    {
        // The three offsets arrive together.
        float fMost = 0.0f;
        // The widest gap is taken before an offset moves; measured inside the next loop it would
        // shrink as they go.
        for (const KOffset& r : m_aoOffsets)
            fMost = std::max(fMost, std::fabs(r.m_fGoal - r.m_fCurrent));
        for (KOffset& r : m_aoOffsets)
        {
            // Each rate is scaled by the offset's share of the widest gap. At rate 2, gaps of 4, 2
            // and 1 move at 2, 1 and 0.5, and each takes 2 units of time. The test for 0 keeps the
            // division defined when the goals are already reached.
            if (fMost == 0.0f)
                r.m_fCurrent = r.m_fGoal;
            else
                ClassicApproach(r.m_fCurrent, r.m_fGoal, r.m_fRate * std::fabs(r.m_fGoal - r.m_fCurrent) / fMost, a_fDt);
        }
    }
    // Turn does not run off rest, so a speed left here would carry over into the next turn.
    if (!bAtRest)
        m_fTurnSpeed = 0.0f;
}

// --- Update ---

void CKCameraClassicTrack::Turn(CKSrvCamera& a_rService, bool& a_rbTurned)
{
    const float fStep = TurnStep(a_rService);
    float fSign = -1.0f;
    if (m_uVariant != 0 && KGetCameraGameState().m_uInvertTurning != 0)
        fSign = 1.0f;
    // Opposite inputs cancel, and one full input gives the whole of m_fMaxTurnSpeed.
    m_fTurnGoal = (float(a_rService.GetCameraAction(ActionLeft)) - float(a_rService.GetCameraAction(ActionRight)))
                  / 255.0f * m_fMaxTurnSpeed * fSign;
    // These variants take the goal speed at once; variant 0 builds it up through ClassicApproach
    // below.
    if (m_uVariant != 0)
        m_fTurnSpeed = m_fTurnGoal;
    if (m_fTurnGoal == 0.0f)
    {
        // A running swing keeps the speed it has built up, because SwingBehindTarget accelerates
        // from it.
        if (!(m_uFollowFlags & FollowSwing))
            m_fTurnSpeed = 0.0f;
        return;
    }
    SetSteered();
    a_rbTurned = true;
    // Turning by hand ends a swing and drops its speed, which may point the other way.
    if (m_uFollowFlags & FollowSwing)
    {
        m_uFollowFlags &= ~FollowSwing;
        m_fTurnSpeed = 0.0f;
    }
    const float fBase = m_afBase[Distance];
    float fRadius = fBase;
    if (m_uVariant != 0 && a_rService.HasFlag(CKSrvCamera::FlagSweepBlocked))
    {
        // A blocked eye stands nearer than the base distance, so it turns on the smaller radius,
        // at least 1, and more slowly. With base 4 and a corrected distance of 1, the ratio 0.25
        // is raised to 0.5 and the speed is halved.
        fRadius = std::max(std::min(ClassicHorizontalDistance(m_vTarget, a_rService.m_vCorrectedEye), fBase), 1.0f);
        const float fScale = fBase != 0.0f ? ClassicClamp(fRadius / fBase, 0.5f, 1.0f) : 1.0f;
        m_fTurnGoal *= fScale;
        m_fTurnSpeed *= fScale;
    }
    ClassicApproach(m_fTurnSpeed, m_fTurnGoal, m_fTurnAcceleration, fStep);
    // The eye moves along the tangent, which takes it slightly outwards. The last case of Place
    // scales it back to the wanted distance, so Turn has to run first. The cross product is not
    // normalised: the move also grows with the distance between eye and target.
    const float k = std::tan(m_fTurnSpeed) * fRadius * fStep;
    m_vEye = KCamMad(m_vEye, KCamCross(m_vUp, KCamSub(m_vTarget, m_vEye)), k);
}

void CKCameraClassicTrack::Recentre(CKSrvCamera& a_rService)
{
    // The swing advances one step per call, so the input must stay on until it arrives, while
    // aligning jumps at once. With both inputs the swing wins.
    if (a_rService.GetCameraAction(ActionSwing) != 0)
    {
        SwingBehindTarget();
        SetSteered();
    }
    else if (a_rService.GetCameraAction(ActionAlign) != 0)
    {
        SnapBehindTarget();
        SetSteered();
        m_uFollowFlags &= ~FollowSwing;
    }
}

// Picks a horizontal direction by follow mode, then adds the eye height. a_rP is the target with
// the service's locked axes put in, so a lock moves the eye but not the point looked at.
void CKCameraClassicTrack::Place(const CKSrvCamera& a_rService, const GfxVector3& a_rPreviousTarget,
                                 const GfxVector3& a_rP)
{
    const float fDistance = CurrentDistance();
    GfxVector3 vOffset{};
    if (m_uFollowFlags & FollowSlope)
    {
        GfxVector3 h{m_vEye.x - a_rP.x, 0.0f, m_vEye.z - a_rP.z};
        // An eye nearly above the point gives no direction, and the cross products below would
        // vanish.
        if (std::fabs(h.x) + std::fabs(h.z) < 0.001f)
            h = {0.0f, 0.0f, 1.0f};
        GfxVector3 r = KCamCross(GfxVector3{0.0f, 1.0f, 0.0f}, h);
        KCamNormalize(r);
        GfxVector3 n = a_rService.GetFollowedUp();
        // Takes the sideways lean out of the node's up vector, so the eye follows the slope ahead
        // but not a roll.
        n = KCamMad(n, r, -GfxDot3(n, r));
        // The double cross product is h laid into the plane across n. On level ground it has the
        // direction of h; on a slope it tilts with it, and vOffset.y raises or lowers the eye.
        const GfxVector3 e = KCamCross(KCamCross(n, h), n);
        const float fLength = KCamLength(e);
        vOffset = fLength != 0.0f ? KCamScale(e, fDistance / fLength) : GfxVector3{};
    }
    else if (m_uFollowFlags & FollowBehindNode)
        vOffset = KCamScale(a_rService.GetFollowedAt(), -fDistance);
    else if (m_uFollowFlags & FollowTrail)
    {
        // Points from the new target to the old one, against the movement. A target that stood
        // still gives no direction, so the last one is used again.
        GfxVector3 d = KCamSub(a_rPreviousTarget, m_vTarget);
        if (KCamNormalize(d) == 0.0f)
            d = m_vTrailDirection;
        else
            m_vTrailDirection = d;
        vOffset = KCamScale(d, fDistance);
    }
    else
    {
        // Keeps the eye's bearing and changes its distance: an eye 3 and 4 away, wanted at 10,
        // goes to 6 and 8. The length of 1 covers an eye straight above the point, which stays
        // there.
        const float hx = m_vEye.x - a_rP.x, hz = m_vEye.z - a_rP.z;
        float fLength = TableSqrt(hx * hx + hz * hz);
        if (fLength == 0.0f)
            fLength = 1.0f;
        const float k = fDistance / fLength;
        vOffset = {hx * k, 0.0f, hz * k};
    }
    const float fEyeHeight = GetEyeHeight();
    m_vEye.x = a_rP.x + vOffset.x;
    m_vEye.z = a_rP.z + vOffset.z;
    // Variant 0 measures from the target, so a target height offset lifts the eye as well. The
    // others measure from the followed point, and the two heights stay independent.
    m_vEye.y = (m_uVariant != 0 ? a_rService.m_vFollowedPoint.y : m_vTarget.y) + vOffset.y + fEyeHeight;
}

void CKCameraClassicTrack::WatchForSnap(CKSrvCamera& a_rService, const GfxVector3& a_rP, float a_fDt)
{
    // Compared with the target stored at the last move, not the last frame, so slow movement adds
    // up until it passes 0.5.
    const GfxVector3 vMoved = KCamSub(m_vTarget, m_vStoredTarget);
    if (std::fabs(vMoved.x) > 0.5f || std::fabs(vMoved.y) > 0.5f || std::fabs(vMoved.z) > 0.5f
        || KCamLength(vMoved) > 0.5f)
    {
        m_vStoredTarget = m_vTarget;
        m_uZoomFollowing = 1;
        m_fStillness = 0.0f;
    }
    else if (a_rService.HasFlag(CKSrvCamera::FlagOverhang) || a_rService.HasFlag(CKSrvCamera::FlagWallMoved))
    {
        // Stops FollowZoom for an unsteered camera, so that the zoom does not pull against the
        // correction.
        m_uZoomFollowing = 0;
        m_fStillness = 0.0f;
    }
    else
    {
        // After 2 units of time without movement or contact the zoom may follow again. The cap and
        // the reset keep the count within 0 to 2.
        m_fStillness = std::min(m_fStillness + a_fDt, 2.0f);
        if (m_fStillness >= 2.0f
            && !(a_rService.m_uFlags
                 & (CKSrvCamera::FlagEyeContact | CKSrvCamera::FlagSweepBlocked | CKSrvCamera::FlagEyeContactBefore)))
        {
            m_uZoomFollowing = 1;
            m_fStillness = 0.0f;
        }
    }
    // During a transition the corrected eye may be far off for good reason, so its distance is not
    // judged.
    if (a_rService.m_uFlags & (CKSrvCamera::FlagTransition | CKSrvCamera::FlagRestartHold))
        return;
    float fDistance = m_afBase[Distance], fHeight = m_afBase[EyeHeight];
    if (HasFlag(FlagContinuousZoom))
    {
        // The limit starts from the farthest place the zoom can reach, or zooming out would itself
        // cause a snap.
        fDistance = std::max(fDistance, m_afPresetA[Distance]);
        fHeight = std::max(fHeight, m_afPresetA[EyeHeight]);
    }
    else if (HasFlag(FlagStepZoom))
    {
        fDistance = std::max({fDistance, m_afPresetA[Distance], m_afPresetB[Distance]});
        fHeight = std::max({fHeight, m_afPresetA[EyeHeight], m_afPresetB[EyeHeight]});
    }
    // With distance 4 and height 2 these become 6 and 5, and the snap comes beyond about 7.8.
    fDistance = std::max(1.5f * fDistance, 5.0f);
    fHeight = std::max(1.5f * fHeight, 5.0f);
    const GfxVector3 vFrom{a_rP.x, a_rService.m_vFollowedPoint.y, a_rP.z};
    if (KCamLength(KCamSub(a_rService.m_vCorrectedEye, vFrom)) > TableSqrt(fDistance * fDistance + fHeight * fHeight))
    {
        // A cut to itself, which the service runs as a snap.
        m_uSnapRequested = 1;
        // Start recognises this request by m_uSnapRequested along with a transition of zero
        // duration, and then keeps the previous direction of view.
        a_rService.m_pPendingCamera = this;
        a_rService.m_fPendingDuration = 0.0f;
        a_rService.m_uPendingCurve = 0;
    }
}

void CKCameraClassicTrack::Update(IKTime* a_pTime)
{
    CKSrvCamera* pService = KGetCameraService();
    if (!pService)
        return;
    CKSrvCamera& rService = *pService;
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    const float fDt = pTime ? pTime->GetDelta() : 0.0f;
    if (fDt > 0.0f)
        m_fFrameTime = fDt;
    // Taken before the flag is cleared, since the end of the step needs to know whether steering
    // has just stopped.
    const bool bSteeredBefore = Steered();
    m_uFlags &= ~FlagSteered;
    const GfxVector3& rF = rService.m_vFollowedPoint;
    // The trail mode in Place needs the old target, which the next statement overwrites.
    const GfxVector3 vPreviousTarget = m_vTarget;
    // The target, moved horizontally towards the eye by the lag.
    m_vTarget = {rF.x, rF.y + CurrentTargetHeight(), rF.z};
    if (m_fLagDistance != 0.0f)
    {
        GfxVector3 vToEye{m_vEye.x - m_vTarget.x, 0.0f, m_vEye.z - m_vTarget.z};
        KCamNormalize(vToEye);
        m_vTarget = KCamMad(m_vTarget, vToEye, m_fLagDistance);
    }
    // The locks go into this copy, so the camera still looks at the unlocked target.
    GfxVector3 vP = m_vTarget;
    if (rService.HasFlag(CKSrvCamera::FlagLockX))
        vP.x = rService.m_vLockedPoint.x;
    if (rService.HasFlag(CKSrvCamera::FlagLockZ))
        vP.z = rService.m_vLockedPoint.z;
    bool bTurned = false;
    if (rService.HasFlag(CKSrvCamera::FlagAtRest))
    {
        if (HasFlag(FlagTurn))
            Turn(rService, bTurned);
        if (HasFlag(FlagRecentre))
            Recentre(rService);
        // Comes after Turn, whose result decides whether an idle zoom goes back to the base.
        DecideZoom(rService, bTurned);
    }
    // Runs before Place, so that the eye is placed with this step's offsets.
    FollowZoom(rService, fDt);
    if (!HasFlag(FlagHoldEye))
        Place(rService, vPreviousTarget, vP);
    const float fFollowing = m_uVariant != 0 ? m_fRecentreDistance : 1.0f;
    // Steering suspends the following. It resumes on the first step without steering, or once the
    // eye is farther off than the limit. PlaceCheck moves the eye just while this flag is set.
    if (Steered())
        m_uFollowFlags &= ~FollowFollowing;
    else if (bSteeredBefore || ClassicHorizontalDistance(m_vEye, m_vTarget) > fFollowing)
        m_uFollowFlags |= FollowFollowing;
    if (m_uVariant != 0)
        WatchForSnap(rService, vP, fDt);
}

// --- Start and the service's calls ---

void CKCameraClassicTrack::Start()
{
    CKSrvCamera* pService = KGetCameraService();
    // From rest, full turn speed is reached after one unit of time.
    m_fTurnAcceleration = m_fMaxTurnSpeed;
    for (KOffset& r : m_aoOffsets)
        r = {0.0f, m_fPresetRate, 0.0f};
    for (int i = 0; i < 3; ++i)
        m_afHeldOffsets[i] = m_afSpare[i] = 0.0f;
    m_uFollowFlags |= FollowFollowing;
    const GfxVector3 vF = pService ? pService->m_vFollowedPoint : GfxVector3{};
    const GfxVector3 vT{vF.x, vF.y + m_afBase[TargetHeight], vF.z};
    // A transition of zero duration is a cut, so the eye may start anywhere without a visible
    // move.
    const bool bCut = pService && pService->HasFlag(CKSrvCamera::FlagTransition) && pService->m_fTransitionDuration == 0.0f;
    // The 0.01 gives a direction and not a distance: the last case of Place stretches it to the
    // full distance in the first step.
    const auto BehindNode = [&]() {
        if (pService && pService->m_pFollowedNode)
            return KCamMad(vT, pService->GetFollowedAt(), -0.01f);
        return GfxVector3{vT.x + 0.01f, vT.y, vT.z};
    };
    if (m_uSnapRequested && bCut)
    {
        // Must come before the eye and target are set, because it writes the initial view over
        // both.
        CKCamera::Start();
        m_vTarget = vT;
        const CKCamera* pPrevious = pService->m_pPreviousCamera;
        GfxVector3 vView = pPrevious ? KCamSub(pPrevious->m_vTarget, pPrevious->m_vEye) : GfxVector3{};
        m_vEye = KCamNormalize(vView) != 0.0f ? KCamMad(vT, vView, -0.01f) : BehindNode();
    }
    else if (pService && pService->HasFlag(CKSrvCamera::FlagKeptView))
    {
        CKCamera::Start();
        m_vTarget = vT;
        m_vEye = pService->m_vKeptEye;
        // The kept view serves one start; left set, the flag would put the next start at the same
        // eye.
        pService->m_uFlags &= ~CKSrvCamera::FlagKeptView;
    }
    else if (bCut)
    {
        CKCamera::Start();
        m_vTarget = vT;
        m_vEye = BehindNode();
    }
    else if (!(m_uFollowFlags & FollowFirstView))
        CKCamera::Start();
    else
    {
        // Starts from the previous camera's eye and target, so the picture goes on from there, but
        // with this camera's own up vector and field of view.
        m_vUp = m_vInitialUp;
        m_fFov = m_fInitialFov;
        const CKCamera* pPrevious = pService ? pService->m_pPreviousCamera : nullptr;
        m_vEye = pPrevious ? pPrevious->m_vEye : m_vInitialEye;
        m_vTarget = pPrevious ? pPrevious->m_vTarget : m_vInitialTarget;
    }
    // Held 3 becomes held 2, preset A, by clearing the lower bit. The stored offsets were set to 0
    // above, so state 3 would have nothing left to return to.
    if (pService && (pService->m_uFlags & ClassicHeldBits) == ClassicHeldBits)
        pService->m_uFlags &= ~((1u << ClassicHeldShift) | ClassicForcedBits);
    if (pService && m_uVariant != 0)
        DecideZoom(*pService, false);
    // Follows DecideZoom, which marks the camera as steered when there is zoom input.
    m_uFlags &= ~FlagSteered;
    m_uFollowFlags &= ~FollowSwing;
    // Set after the target is final, so the first movement test does not measure the jump made
    // here.
    m_vStoredTarget = m_vTarget;
    m_fStillness = 0.0f;
    m_uZoomFollowing = 1;
    m_uSnapRequested = 0;
}

void CKCameraClassicTrack::SnapBehindTarget()
{
    const CKSrvCamera* pService = KGetCameraService();
    if (HasFlag(FlagHoldEye) || !pService)
        return;
    // Height is left alone, as Place computes it anew.
    const GfxVector3 vBehind = BehindFollowed(*pService);
    m_vEye.x = vBehind.x;
    m_vEye.z = vBehind.z;
    m_fTurnSpeed = 0.0f;
}

void CKCameraClassicTrack::SwingBehindTarget()
{
    const CKSrvCamera* pService = KGetCameraService();
    if (HasFlag(FlagHoldEye) || !pService)
        return;
    m_uFollowFlags |= FollowSwing;
    const GfxVector3 vGoal = BehindFollowed(*pService);
    const GfxVector3 c = KCamCross(m_vUp, KCamSub(m_vTarget, m_vEye));
    // c is the tangent that a positive speed follows, and the sign of its product with the way to
    // the goal picks the side. With up (0, 1, 0) and a target 4 ahead on z, c is (4, 0, 0); a goal
    // 3 to +x gives 12, so the swing goes that way.
    const float fSide = c.x * (vGoal.x - m_vEye.x) + c.z * (vGoal.z - m_vEye.z);
    const float fSwingSpeed = fSide >= 0.0f ? m_fMaxTurnSpeed : -m_fMaxTurnSpeed;
    const float fStep = TurnStep(*pService);
    ClassicApproach(m_fTurnSpeed, fSwingSpeed, m_fTurnAcceleration, fStep);
    const float k = std::tan(m_fTurnSpeed) * m_afBase[Distance] * fStep;
    const GfxVector3 vMove = KCamScale(c, k);
    // When this step would cover the rest of the way, the eye lands on the goal and the swing
    // ends. Without this it would pass the goal and come back.
    if (ClassicHorizontalDistance(m_vEye, vGoal) <= TableSqrt(vMove.x * vMove.x + vMove.z * vMove.z))
    {
        m_vEye.x = vGoal.x;
        m_vEye.z = vGoal.z;
        m_uFollowFlags &= ~FollowSwing;
        m_fTurnSpeed = 0.0f;
    }
    else
        m_vEye = KCamAdd(m_vEye, vMove);
    m_uFollowFlags &= ~FollowFollowing;
}

void CKCameraClassicTrack::PlaceBehindDirection(const GfxVector3& a_rDirection)
{
    if (HasFlag(FlagHoldEye))
        return;
    GfxVector3 v{a_rDirection.x, 0.0f, a_rDirection.z};
    KCamNormalize(v);
    // The eye goes to the side the direction comes from: direction +x at distance 4 puts it at x -
    // 4.
    m_vEye.x = m_vTarget.x - v.x * CurrentDistance();
    m_vEye.z = m_vTarget.z - v.z * CurrentDistance();
}

void CKCameraClassicTrack::ResetEyeMotion()
{
    // Variant 0 jumps to the base at once, while the others glide there through FollowZoom.
    for (KOffset& r : m_aoOffsets)
        (m_uVariant == 0 ? r.m_fCurrent : r.m_fGoal) = 0.0f;
}

void CKCameraClassicTrack::PlaceCheck(const CKSrvCamera& a_rService, float a_fHorizontal)
{
    const bool bOne = m_uVariant != 0;
    // For an eye pressed close and low against its target while following. The direction handed on
    // runs from target to eye, so the eye changes sides: from 0.5 on +x to the full distance on
    // -x.
    if ((m_uFollowFlags & FollowFollowing) && a_fHorizontal < (bOne ? m_fRecentreDistance - 0.05f : 1.0f)
        && m_vEye.y - m_vTarget.y < (bOne ? m_fRecentreHeight : 1.0f)
        && a_rService.HasFlag(CKSrvCamera::FlagSweepBlocked) && !a_rService.HasFlag(CKSrvCamera::FlagWallMoved)
        && !a_rService.HasFlag(CKSrvCamera::FlagOverhang))
        PlaceBehindDirection(KCamSub(m_vEye, m_vTarget));
}

void CKCameraClassicTrack::OnEyeCorrected(const GfxVector3& a_rEye, const GfxVector3& a_rTarget)
{
    (void)a_rTarget;
    const CKSrvCamera* pService = KGetCameraService();
    if (!pService)
        return;
    const CKSrvCamera& rService = *pService;
    const bool bOne = m_uVariant != 0;
    const bool bContinuous = HasFlag(FlagContinuousZoom);
    const bool bStep = !bContinuous && HasFlag(FlagStepZoom);
    const bool bBlocked = rService.HasFlag(CKSrvCamera::FlagSweepBlocked);
    // While steering against a plain block, these variants keep their own eye and zoom, and
    // without a zoom mode there are no offsets to adjust.
    if (bOne && ((Steered() && bBlocked && !rService.HasFlag(CKSrvCamera::FlagWallMoved)) || (!bContinuous && !bStep)))
        return;
    // Measured before PlaceCheck, which may move the eye to the other side.
    const float h = ClassicHorizontalDistance(m_vTarget, a_rEye);
    // The height is not taken over yet, because the eye height offset below is worked out from the
    // old m_vEye.y.
    m_vEye.x = a_rEye.x;
    m_vEye.z = a_rEye.z;
    if (!bContinuous && !bStep)
        return;
    const float fBase = m_afBase[Distance];
    const float fLeast = bOne ? m_fMinDistance : 1.0f;
    float fLower = 0.0f;
    if (bContinuous)
    {
        // An unsteered or unblocked camera does not store an offset below the base, so a passing
        // obstacle does not become a zoom. Steered into a block it may go down to the least
        // distance: with base 4 and least 1 the bound is -3.
        if (!Steered() || !bBlocked)
        {
            PlaceCheck(rService, h);
            fLower = 0.0f;
        }
        else
            fLower = fLeast - fBase;
    }
    else if (!Steered())
    {
        PlaceCheck(rService, h);
        fLower = m_afPresetB[Distance] - fBase;
    }
    else
        fLower = (bOne ? m_fMinDistance - fBase : 1.0f - m_afPresetB[Distance]);
    KOffset& rDistance = m_aoOffsets[Distance];
    KOffset& rEye = m_aoOffsets[EyeHeight];
    KOffset& rTarget = m_aoOffsets[TargetHeight];
    // Turns the corrected distance into an offset: base 4, preset A at 10 and h 6 give 2, so the
    // zoom goes on from where the eye really is.
    rDistance.m_fCurrent = ClassicClamp(h - fBase, fLower, m_afPresetA[Distance] - fBase);
    const float fEyeSpanA = m_afPresetA[EyeHeight] - m_afBase[EyeHeight];
    if (bContinuous && fEyeSpanA != 0.0f)
    {
        const float fDenominator = 1.0f - fBase;
        // Raises the least height offset from 0 towards 1 as the distance falls from the base to
        // 1. With base 4, an offset of -1.5 gives -1.5 / -3 = 0.5.
        const float e0 = rDistance.m_fCurrent >= 0.0f || fDenominator == 0.0f ? 0.0f : rDistance.m_fCurrent / fDenominator;
        // m_vEye.y less the current offset is the height without zoom. For eye height 5, offset 2
        // and corrected height 6 the new offset is 3, before the bounds.
        rEye.m_fCurrent = ClassicClamp(a_rEye.y - (m_vEye.y - rEye.m_fCurrent), e0, fEyeSpanA);
        // The target height may not run ahead of the eye height: with spans of 1 and 2, an eye
        // offset of 1 caps it at 0.5. The span was tested against 0 above, as it is the divisor.
        rTarget.m_fCurrent =
            rDistance.m_fCurrent <= 0.0f
                ? 0.0f
                : std::min(rTarget.m_fCurrent,
                           (m_afPresetA[TargetHeight] - m_afBase[TargetHeight]) * rEye.m_fCurrent / fEyeSpanA);
    }
    else if (bStep && m_afPresetA[EyeHeight] != m_afPresetB[EyeHeight])
    {
        // The branch needs different eye heights in the two presets, since their difference
        // divides the target height below.
        rEye.m_fCurrent = ClassicClamp(a_rEye.y - (m_vEye.y - rEye.m_fCurrent), m_afPresetB[EyeHeight] - m_afBase[EyeHeight],
                                       fEyeSpanA);
        if (!bOne)
        {
            const float fLeastB = m_afPresetB[Distance] - fBase;
            if (rDistance.m_fCurrent <= fLeastB)
                rDistance.m_fCurrent = fLeastB;
            else
                rTarget.m_fCurrent = std::min(rTarget.m_fCurrent, (m_afPresetA[TargetHeight] - m_afPresetB[TargetHeight])
                                                                      * rEye.m_fCurrent
                                                                      / (m_afPresetA[EyeHeight] - m_afPresetB[EyeHeight]));
        }
    }
}
