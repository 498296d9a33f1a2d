/*
 * Corrects a wished camera eye against walls and grounds, taking the last corrected or last output
 * eye as the place it came from. WallTest sweeps and pushes the eye, GroundClamp sets its height
 * over or under a ground, and LedgeClamp repeats the ground check for the smoothed eye. The last
 * two share ProbeUnderEye and ClampToContact but keep separate probe states, A and B. Results pass
 * from call to call through m_uFlags and the kept contacts, so clearing a flag in one method
 * changes what another does later.
 */
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Camera/KCameraMath.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"

#include <algorithm>
#include <cmath>

// The corrections against the level's geometry, through the collision
// service's world queries. Without the queries (no collision service) they
// only keep the service's flags as a camera that asks for no correction
// would: the eye and the target are left where they are.

namespace
{
CKCollisionQueries* CorrectionQueries()
{
    return KFindInPages<CKCollisionQueries>(&CKYellowPages::GetCollisionService);
}

KV3d CorrectionKV(const GfxVector3& a_rV)
{
    return {a_rV.x, a_rV.y, a_rV.z};
}

GfxVector3 CorrectionGfx(const KV3d& a_rV)
{
    return {a_rV.x, a_rV.y, a_rV.z};
}

float CorrectionHorizontal(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    const float x = a_rA.x - a_rB.x, z = a_rA.z - a_rB.z;
    return TableSqrt(x * x + z * z);
}

// The contact outlives the probe: WallTest and ClampToContact read contact A's state later, so a
// restart has to leave it at NoGround. ProbeUnderEye rewrites both tolerances before it probes,
// while m_uAllGrounds keeps the value set here.
void CorrectionStartProbe(CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact)
{
    a_rThresholds.m_fTolerance1 = 1.0f;
    a_rThresholds.m_fTolerance2 = 1.0f;
    a_rThresholds.m_uAllGrounds = 1;
    a_rContact = CSGroundContact{};
    a_rContact.m_iState = CSGroundContact::NoGround;
    a_rContact.m_uProbeInterval = 0;
    a_rContact.m_uSector = 0;
}

// A ground contact's point and up direction in the world (a dynamic
// ground's contact is in its node frame).
void CorrectionContactInWorld(const CSGroundContact& a_rContact, GfxVector3& a_rPoint, GfxVector3& a_rUp)
{
    a_rPoint = CorrectionGfx(a_rContact.m_vPoint);
    a_rUp = {0.0f, 1.0f, 0.0f};
    // Without a mesh or a matrix the point is taken as being in the world already, with the
    // world's Y as up.
    const GfxMatrix* pToWorld = a_rContact.m_pMesh ? a_rContact.m_pMesh->GetLocalToWorld() : nullptr;
    if (pToWorld && a_rContact.m_pMesh->GetClassId() == CDynamicGround::ClassId)
    {
        a_rPoint = CorrectionGfx(KTransformPoint(a_rContact.m_vPoint, *pToWorld));
        a_rUp = pToWorld->m_vUp;
    }
}

// A contact without a mesh gives 0, so tests for the skip and reference height bits fail on it.
std::uint16_t CorrectionGroundFlags(const CSGroundContact& a_rContact)
{
    return a_rContact.m_pMesh ? a_rContact.m_pMesh->m_uStateFlags : 0;
}

float CorrectionReferenceHeight(const CSGroundContact& a_rContact)
{
    const CGround* pGround = dynamic_cast<const CGround*>(a_rContact.m_pMesh);
    return pGround ? pGround->m_fReferenceHeight : 0.0f;
}
} // namespace

void CKSrvCamera::ResetCorrection()
{
    m_oCorrection = KCameraCorrectionState{};
    CorrectionStartProbe(m_oCorrection.m_oThresholdsA, m_oCorrection.m_oContactA);
    CorrectionStartProbe(m_oCorrection.m_oThresholdsB, m_oCorrection.m_oContactB);
}

// Zero when there is no volume or it is of another type; WallTest then pushes the eye out by the
// whole contact depth.
float CKSrvCamera::EyeVolumeRadius() const
{
    const IKBoundingVolume* pVolume = dynamic_cast<const IKBoundingVolume*>(m_pEyeVolume);
    return pVolume ? pVolume->m_fRadius : 0.0f;
}

// Takes the wished eye in a_rEye and works on a copy, vE, which is written back at the end. Each
// step starts from the eye the step before it left, so their order matters. m_vCorrectedEye serves
// as the previous position and is not changed here.
void CKSrvCamera::WallTest(GfxVector3& a_rEye, const GfxVector3& a_rReference)
{
    CKCollisionQueries* pQueries = CorrectionQueries();
    if (!pQueries || !m_pActiveCamera || !m_pActiveCamera->HasFlag(CKCamera::FlagWallTest))
    {
        m_uFlags &= ~(FlagEyeContact | FlagOverhang | FlagWallMoved | FlagSweepBlocked | FlagEyeContactBefore);
        return;
    }
    CKCollisionQueries& rQueries = *pQueries;
    const GfxVector3 vC = m_vCorrectedEye;
    const GfxVector3& rR = a_rReference;
    const float s = m_vClearance.z + m_fHalfHeightSlope;
    const bool bKeepEye = m_pActiveCamera->HasFlag(CKCamera::FlagKeepEye);
    GfxVector3 vE = a_rEye;
    // 1. Under a ground found far below last time the eye stays where it was.
    m_uFlags &= ~FlagWallMoved;
    if (HasFlag(FlagGroundUnder) && m_oCorrection.m_oContactA.m_iState == CSGroundContact::FarBelow)
        vE = vC;
    // 2. Lowered under an overhang last time: the eye keeps its distance to
    // the reference point at the corrected eye's height above it.
    if (HasFlag(FlagOverhang))
    {
        // Example: a wished eye at (3, 4, 0) from the reference point and a corrected eye level
        // with it give v = (3, 0, 0). Scaled by 5 / 3 this becomes (5, 0, 0), the same distance of
        // 5 at the old height.
        const GfxVector3 v{vE.x - rR.x, vC.y - rR.y, vE.z - rR.z};
        const float fLength = KCamLength(v);
        if (fLength != 0.0f)
            vE = KCamMad(rR, v, KCamLength(KCamSub(vE, rR)) / fLength);
    }
    // 3. The eye volume's contacts: no move into them, pushed out of them.
    if (HasFlag(FlagEyeContact))
    {
        GfxVector3 n = m_vContactPush;
        const float p = KCamNormalize(n);
        if (p != 0.0f)
        {
            GfxVector3 d = KCamSub(vE, vC);
            // A negative product is movement against the push, and that part alone is removed:
            // with n = (1, 0, 0), a move of (-2, 0, 3) becomes (0, 0, 3), so the eye slides along
            // the contact.
            const float fInto = GfxDot3(d, n);
            if (fInto < 0.0f)
                d = KCamMad(d, n, -fInto);
            vE = KCamAdd(vC, d);
            // A depth of up to half the radius is tolerated. With a radius of 0.4, a push of 0.5
            // moves the eye by 0.3 and a push of 0.1 leaves it.
            const float fOut = p - 0.5f * EyeVolumeRadius();
            if (fOut > 0.0f)
                vE = KCamMad(vE, n, fOut);
        }
    }
    // 4.
    m_vReferenceDirection = KCamSub(rR, vE);
    // The direction and the side vector are taken before the sweep below can move vE; step 6 still
    // offsets its lines along this side vector.
    KCamNormalize(m_vReferenceDirection);
    m_vSideVector = KCamCross(m_vReferenceDirection, m_vViewRight);
    const float fD0 = CorrectionHorizontal(rR, vE);
    // 5. The swept move of the eye from where it was.
    {
        CSCylinderContact oContact;
        // The start lies half the cylinder's height below the eye, which keeps the eye at mid
        // height: s = 0.5 gives a height of 0.82 and a start 0.41 lower.
        const KSegment oMotion{CorrectionKV({vC.x, vC.y - (s - 0.09f), vC.z}), CorrectionKV(KCamSub(vE, vC))};
        const int iAnswer = rQueries.MoveCylinder(m_fProbeWidth, 2.0f * (s - 0.09f), oMotion, oContact);
        if (iAnswer == CKCollisionQueries::MoveFree)
            m_uFlags &= ~FlagSweepBlocked;
        else if (iAnswer == CKCollisionQueries::MoveBlocked)
        {
            // A blocked move loses its horizontal part, but the change of height is kept.
            vE.x = vC.x;
            vE.z = vC.z;
            m_uFlags |= FlagSweepBlocked;
        }
        else
        {
            vE = KCamAdd(vE, CorrectionGfx(oContact.m_vPush));
            m_uFlags |= FlagSweepBlocked;
        }
    }
    // 6. The overhang test: two lines from beside the eye to beside the
    // reference point; an edge crossed by the upper one only lowers the eye.
    {
        const GfxVector3 vD = KCamSub(rR, vE);
        GfxVector3 n = vD;
        KCamNormalize(n);
        const float w = m_fProbeWidth;
        // Both lines start half a probe width behind the eye, and vExtent is longer by the same
        // amount, so they still end level with the reference point.
        const GfxVector3 vUpperStart = KCamMad(KCamMad(vE, m_vSideVector, s), n, -w * 0.5f);
        const GfxVector3 vLowerStart = KCamMad(KCamMad(vE, m_vSideVector, -s), n, -w * 0.5f);
        const GfxVector3 vExtent = KCamMad(vD, n, w * 0.5f);
        const GfxVector3 vLowerEnd = KCamAdd(vLowerStart, vExtent);
        rQueries.GatherEdgeLines(0.0f, KSegment{CorrectionKV(vUpperStart), CorrectionKV(KCamSub(vLowerEnd, vUpperStart))},
                                 false);
        CSEdgeCrossing oUpper, oLower;
        const bool bUpper = rQueries.FindEdgeCrossing(
            0.0f, KSegment{CorrectionKV(vUpperStart), CorrectionKV(vExtent)}, oUpper, false, false);
        const bool bLower = rQueries.FindEdgeCrossing(
            0.0f, KSegment{CorrectionKV(vLowerStart), CorrectionKV(vExtent)}, oLower, false, false);
        // Both lines crossed means more than an overhang and is left to the passes of step 7; with
        // neither crossed there is nothing to duck under. Both cases clear the flag.
        if (bUpper && !bLower)
        {
            const GfxVector3 vX = KCamMad(vUpperStart, vExtent, oUpper.m_fFraction);
            // The crossing, lowered by the gap and the eye's half height, gives a slope from the
            // reference point that is extended to the distance fD0. Example: v = (2, 1, 0) and fD0
            // = 6 allow the eye at most 3 above the reference point.
            const GfxVector3 v = KCamSub(KCamSub(vX, rR), {0.0f, oUpper.m_fBottomGap + s - 0.02f, 0.0f});
            const float fHorizontal = TableSqrt(v.x * v.x + v.z * v.z);
            if (fHorizontal != 0.0f)
                vE.y = std::min(vE.y, rR.y + fD0 * std::fabs(v.y) / fHorizontal);
            // The eye ends no lower than the reference point, even where the slope or the wish
            // would put it there.
            vE.y = std::max(vE.y, rR.y);
            m_uFlags |= FlagOverhang;
        }
        else
            m_uFlags &= ~FlagOverhang;
    }
    // 7. Walls between the reference point and the eye, five passes.
    const float fD1 = CorrectionHorizontal(rR, vE);
    const float fY0 = vE.y;
    const float fStep = m_vClearance.y;
    for (int iPass = 0; iPass < 5; ++iPass)
    {
        CSCylinderContact oContact;
        const int iAnswer =
            rQueries.MoveCylinder(m_fProbeWidth, m_vClearance.x, KSegment{CorrectionKV(rR), CorrectionKV(KCamSub(vE, rR))}, oContact);
        if (iAnswer == CKCollisionQueries::MoveBlocked)
        {
            // The next pass then tests the last corrected eye. With FlagKeepEye the eye stays and
            // the wall is just reported through FlagWallMoved.
            if (!bKeepEye)
                vE = vC;
            m_uFlags |= FlagWallMoved;
            continue;
        }
        // Contacts not flagged as walls push at once; walls must be tall or high enough. With a
        // reference height of 1.5 and a step of 0.2, gaps of 1.0 at the top and 1.0 at the bottom
        // push, since 2.0 > 1.7. A bottom gap of 0.5 gives 1.5 and ends the passes.
        const bool bPushes = (iAnswer == CKCollisionQueries::MoveSlide || iAnswer == CKCollisionQueries::MoveOverlap)
                             && (!(oContact.m_uFlags & CSCylinderContact::FlagWall)
                                 || (oContact.m_fTopGap > fStep
                                     && oContact.m_fTopGap + oContact.m_fBottomGap > m_fReferenceHeight + fStep)
                                 || (oContact.m_fBottomGap > m_fReferenceHeight + fStep && fStep + rR.y >= vE.y));
        if (!bPushes)
            break;
        if (!bKeepEye)
        {
            vE = KCamAdd(vE, CorrectionGfx(oContact.m_vPush));
            GfxVector3 vAway{vE.x - rR.x, 0.0f, vE.z - rR.z};
            // Restoring the distance turns the eye around the reference point instead of letting
            // each push draw it nearer. The last pass keeps the bare pushed position, because no
            // further pass would test the restored one.
            if (iPass < 4 && KCamNormalize(vAway) != 0.0f)
                vE = {rR.x + vAway.x * fD1, fY0, rR.z + vAway.z * fD1};
        }
        m_uFlags |= FlagWallMoved;
    }
    a_rEye = vE;
}

// Fills the kept thresholds and contact of probe A or B and returns whether a ground was found.
// a_rfDy, the rise from a_fFromY to the eye, is set in both cases. The queries are used unchecked,
// so callers must have tested them first.
bool CKSrvCamera::ProbeUnderEye(const GfxVector3& a_rEye, float a_fFromY, bool a_bLedge, float& a_rfDy)
{
    CKCollisionQueries* pQueries = CorrectionQueries();
    CSGroundThresholds& rThresholds = a_bLedge ? m_oCorrection.m_oThresholdsB : m_oCorrection.m_oThresholdsA;
    CSGroundContact& rContact = a_bLedge ? m_oCorrection.m_oContactB : m_oCorrection.m_oContactA;
    const float c = m_fHalfHeightSlope + m_vClearance.z + 0.1f;
    a_rfDy = a_rEye.y - a_fFromY;
    GfxVector3 vAt = a_rEye;
    if (a_rfDy >= -0.01f)
    {
        // The probe is made at the lower of the two heights, with the second tolerance covering
        // the way between them plus c. With c = 0.5, a rise from 2 to 5 probes at 2 with
        // tolerances 0 and 3.5.
        vAt.y = a_fFromY;
        rThresholds.m_fTolerance1 = 0.0f;
        rThresholds.m_fTolerance2 = a_rfDy + c;
    }
    else
    {
        // Going down from 2 to 1.7 probes at 1.7 with a second tolerance of 0.8 and a first of
        // 0.2; the first reaches 0 once the drop is c or more.
        rThresholds.m_fTolerance2 = c - a_rfDy;
        rThresholds.m_fTolerance1 = std::max(0.0f, a_rfDy + c);
    }
    pQueries->ProbeGround(rThresholds, rContact, CorrectionKV(vAt));
    return rContact.m_iState != CSGroundContact::NoGround;
}

// Moves the eye over or under the contact's ground and answers with what was done. GroundClamp
// turns the answer into flags, while LedgeClamp uses just the moved eye. ClampNone leaves the eye
// as it came. The active camera must be set.
CKSrvCamera::EClamp CKSrvCamera::ClampToContact(GfxVector3& a_rEye, const GfxVector3& a_rTarget, const CSGroundContact& a_rContact,
                                float a_fDy, bool a_bLedge)
{
    const float c = m_fHalfHeightSlope + m_vClearance.z + 0.1f;
    // The camera can ask for more clearance than c but not for less: c = 0.5 and a minimum of 0.8
    // give m = 0.9.
    float m = std::max(c, m_pActiveCamera->m_fMinClearance) + 0.1f;
    const float fCameraEyeY = m_pActiveCamera->m_vEye.y;
    const std::uint16_t uGround = CorrectionGroundFlags(a_rContact);
    const bool bSkipped = (uGround & ICollisionMesh::StateSkipProbe) != 0;
    const bool bReference = (uGround & ICollisionMesh::StateReferenceHeight) != 0;
    const int iState = a_rContact.m_iState;
    GfxVector3 vG, vUp;
    CorrectionContactInWorld(a_rContact, vG, vUp);
    if (!a_bLedge)
        m_oCorrection.m_vGroundPointA = vG;
    const bool bDynamic = a_rContact.m_pMesh && a_rContact.m_pMesh->GetClassId() == CDynamicGround::ClassId
                          && a_rContact.m_pMesh->GetLocalToWorld();
    const float fProbeDistance = a_rContact.m_fDistance;
    float y = 0.0f;
    // The reference height acts as a floor under the contact: a contact at 3 on a ground with
    // reference height 4 and m = 0.9 keeps the eye at 4.9 or higher.
    if (!bSkipped && bReference)
        y = std::max(vG.y, CorrectionReferenceHeight(a_rContact)) + m;
    else if (!bSkipped && (iState == CSGroundContact::OnSurface || iState == CSGroundContact::Below))
    {
        if (a_bLedge && iState == CSGroundContact::OnSurface && m_oCorrection.m_oContactA.m_iState != CSGroundContact::NoGround
            && (CorrectionGroundFlags(m_oCorrection.m_oContactA) & ICollisionMesh::StateSkipProbe))
            return ClampNone;
        // WallTest has lowered the eye under an overhang; the full clearance could lift it
        // straight back up.
        if (HasFlag(FlagOverhang))
            m = 0.01f;
        y = vG.y + m;
    }
    else if (!bSkipped && iState == CSGroundContact::FarBelow)
    {
        // On a dynamic ground the clearance follows the ground's own up, so a tilted one also
        // shifts the eye sideways.
        const auto Above = [&]() {
            if (bDynamic)
                a_rEye = KCamMad(vG, vUp, m);
            else
                a_rEye.y = vG.y + m;
        };
        // A ground lower than the target is one to stay above. At or over the target's height, or
        // while a height is requested, the eye is first tried beneath it.
        if (!HasFlag(FlagHeightRequested) && vG.y < a_rTarget.y)
        {
            Above();
            return ClampAboveSet;
        }
        // Below the ground that was found: is there a ceiling over it?
        if (bDynamic)
            a_rEye = KCamMad(vG, vUp, -(c + 0.001f));
        else
            a_rEye.y = vG.y - c - 0.001f;
        // The second probe works on copies, so the kept thresholds and contact still describe the
        // first one.
        CSGroundThresholds oThresholds = a_bLedge ? m_oCorrection.m_oThresholdsB : m_oCorrection.m_oThresholdsA;
        oThresholds.m_fTolerance2 = c;
        oThresholds.m_fTolerance1 = 0.1f * c;
        CSGroundContact oSecond;
        oSecond.m_iState = CSGroundContact::NoGround;
        CKCollisionQueries* pQueries = CorrectionQueries();
        pQueries->ProbeGround(oThresholds, oSecond, CorrectionKV(a_rEye));
        // Nothing was found from the lower place, so the eye returns above the first ground.
        if (oSecond.m_iState == CSGroundContact::NoGround)
        {
            Above();
            return ClampAboveSet;
        }
        if ((CorrectionGroundFlags(oSecond) & ICollisionMesh::StateSkipProbe)
            && (oSecond.m_iState != CSGroundContact::OnSurface || oSecond.m_fDistance < std::fabs(fCameraEyeY - a_rTarget.y)))
        {
            GfxVector3 vSecond, vSecondUp;
            CorrectionContactInWorld(oSecond, vSecond, vSecondUp);
            a_rEye.y = vSecond.y - c - 0.001f;
            return ClampBelowClearUnder;
        }
        // An eye that came down from farther than c keeps FlagGroundUnder as it was, and WallTest
        // may then hold it in place next time.
        return a_fDy >= -0.01f || fProbeDistance <= c ? ClampBelowClearUnder : ClampBelowKeepUnder;
    }
    else if (!bSkipped)
        return ClampNone;
    else
    {
        // Grounds marked to be skipped can push the eye under them but not lift it. With c = 0.5,
        // a descending eye at distance 0.8 from one it is not on goes below; at 1.2 it is left
        // alone.
        if ((iState != CSGroundContact::OnSurface && (a_fDy >= -0.01f || fProbeDistance <= 2.0f * c))
            || (iState == CSGroundContact::OnSurface && std::fabs(fCameraEyeY - a_rTarget.y) > fProbeDistance))
        {
            a_rEye.y = vG.y - c - 0.001f;
            return ClampBelowClearUnder;
        }
        return ClampClear;
    }
    if (y < a_rEye.y)
        return ClampClear;
    a_rEye.y = y;
    return ClampAboveSet;
}

// Probes from the last corrected eye's height and records the outcome in the ground flags.
// ClampNone changes neither of them, so the previous state carries on.
void CKSrvCamera::GroundClamp(GfxVector3& a_rEye, const GfxVector3& a_rTarget)
{
    CKCollisionQueries* pQueries = CorrectionQueries();
    if (!pQueries || !m_pActiveCamera || !m_pActiveCamera->HasFlag(CKCamera::FlagGroundClamp))
    {
        SetAtRestWhenAllowed();
        m_uFlags &= ~(FlagGroundClamped | FlagGroundUnder | FlagGroundUnderBefore);
        return;
    }
    const float c = m_fHalfHeightSlope + m_vClearance.z + 0.1f;
    const float m = std::max(c, m_pActiveCamera->m_fMinClearance) + 0.1f;
    const GfxVector3 vC = m_vCorrectedEye;
    float fDy = 0.0f;
    if (!ProbeUnderEye(a_rEye, vC.y, false, fDy))
    {
        // Nothing under the eye: it stops at the first wall edge or ground
        // the way from the last corrected eye crosses.
        const GfxVector3 vEnd = fDy >= -0.01f ? GfxVector3{a_rEye.x, vC.y, a_rEye.z} : a_rEye;
        // A level or rising eye is traced horizontally at the old height, a falling one straight
        // to where it wants to go.
        const KSegment oSegment{CorrectionKV(vC), CorrectionKV(KCamSub(vEnd, vC))};
        CSEdgeCrossing oCrossing;
        CSSegmentHit oHit;
        if (pQueries->FindEdgeCrossing(0.0f, oSegment, oCrossing, false, true))
            a_rEye = KCamMad(KCamMad(vC, KCamSub(vEnd, vC), oCrossing.m_fFraction), CorrectionGfx(oCrossing.m_vEdgeNormal), 0.1f);
        else if (pQueries->IntersectSegment(oSegment, oHit, CKCollisionQueries::KindGrounds) && oHit.m_pMesh
                 && oHit.m_pTriangle)
        {
            // The triangle's normal is in the mesh's frame and has to be turned into the world
            // before the eye is set off along it.
            KV3d vNormal = oHit.m_pMesh->TriangleNormal(*oHit.m_pTriangle);
            if (const GfxMatrix* pToWorld = oHit.m_pMesh->GetLocalToWorld())
                vNormal = KTransformVector(vNormal, *pToWorld);
            a_rEye = KCamMad(KCamMad(vC, KCamSub(vEnd, vC), oHit.m_fFraction), CorrectionGfx(vNormal), m);
        }
        // The flags are set even if the way crossed nothing and the eye was left unmoved.
        m_uFlags |= FlagGroundClamped | FlagGroundUnder;
        // FlagLedgeHold makes RunEyeChain skip its own distance spring step; LedgeClamp clears the
        // flag once its probe finds ground again.
        if (m_pActiveCamera->HasFlag(CKCamera::FlagWallTest))
        {
            m_uFlags |= FlagLedgeHold;
            m_uFlags &= ~FlagAtRest;
        }
        else
            SetAtRestWhenAllowed();
        return;
    }
    SetAtRestWhenAllowed();
    switch (ClampToContact(a_rEye, a_rTarget, m_oCorrection.m_oContactA, fDy, false))
    {
    case ClampAboveSet: m_uFlags |= FlagGroundClamped | FlagGroundUnder; break;
    case ClampBelowClearUnder:
        m_uFlags |= FlagGroundClamped;
        m_uFlags &= ~FlagGroundUnder;
        break;
    case ClampBelowKeepUnder: m_uFlags |= FlagGroundClamped; break;
    case ClampClear: m_uFlags &= ~(FlagGroundClamped | FlagGroundUnder); break;
    default: break;
    }
}

// RunEyeChain calls this last, on the smoothed eye. It probes from the last output eye, because
// smoothing can carry the eye over places the corrected one did not pass.
void CKSrvCamera::LedgeClamp(GfxVector3& a_rEye, const GfxVector3& a_rTarget)
{
    CKCollisionQueries* pQueries = CorrectionQueries();
    if (!pQueries || !m_pActiveCamera || !m_pActiveCamera->HasFlag(CKCamera::FlagWallTest))
        return;
    float fDy = 0.0f;
    if (!ProbeUnderEye(a_rEye, m_oLastOutput.m_vEye.y, true, fDy))
    {
        // Past a ledge: the eye is held behind the last output eye.
        if (m_pActiveCamera->HasFlag(CKCamera::FlagKeepEye))
            return;
        // The velocity is reset when a hold begins and kept while it lasts, so the motion builds
        // up from rest once.
        if (!HasFlag(FlagLedgeHold))
            m_oDistanceSpring.m_fVelocity = 0.0f;
        m_uFlags |= FlagLedgeHold;
        m_uFlags &= ~FlagAtRest;
        // The eye moves from the last output towards the corrected eye by the amount the spring
        // shortens in this step: a length of 2 that goes to 1.7 moves it by 0.3.
        GfxVector3 d = KCamSub(m_vCorrectedEye, m_oLastOutput.m_vEye);
        const float fLength = KCamNormalize(d);
        m_oDistanceSpring.m_fValue = fLength;
        SpringStep(m_oDistanceSpring, m_fLedgeStiffness, 0.0f, LegacyFrameTime, 1000.0f);
        a_rEye = KCamMad(m_oLastOutput.m_vEye, d, fLength - m_oDistanceSpring.m_fValue);
        // Without this, framing speed gathered before the ledge would carry on when the hold ends.
        m_vEyeFramingVelocity = {};
        return;
    }
    m_uFlags &= ~FlagLedgeHold;
    ClampToContact(a_rEye, a_rTarget, m_oCorrection.m_oContactB, fDy, true);
}
