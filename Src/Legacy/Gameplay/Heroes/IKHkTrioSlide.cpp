/*
 * Moves a hero along a slide, from taking over the walking speed to handing it back. BeginSlide
 * resets the state and EnterSlide places the body, then SlideStep runs once per frame. It lets
 * RailStep move the body directly, or has GuidedStep or FreeStep propose a velocity and position,
 * which it corrects against moving objects, grounds and walls before storing them. The body
 * position, velocity, contact normals and path parameter are shared by all these steps, so their
 * order matters. EndSlide turns the body velocity back into walking speed and heading.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Heroes/CKTorvikSlideFP.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/PathFinding/IKPath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::uint32_t SlideBit(int a_iBit)
{
    return 1u << a_iBit;
}
// Move bits 23-26: turning either way, accelerating, braking.
constexpr std::uint32_t SlideSteerBits = SlideBit(23) | SlideBit(24) | SlideBit(25) | SlideBit(26);

KV3d Add(const KV3d& a, const KV3d& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
KV3d Sub(const KV3d& a, const KV3d& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
KV3d Scale(const KV3d& a, float f)
{
    return {a.x * f, a.y * f, a.z * f};
}
KV3d Cross(const KV3d& a, const KV3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const KV3d& a)
{
    return std::sqrt(GfxDot3(a, a));
}
// The unit vector of a, or a_rFallback for a zero (or unmeasurable) one.
KV3d Unit(const KV3d& a, const KV3d& a_rFallback)
{
    const float f = Length(a);
    // The finite test also sends an overflowed or NaN length to the fallback, so a bad vector
    // doesn't spread into the node's axes.
    return f > 0.0f && std::isfinite(f) ? Scale(a, 1.0f / f) : a_rFallback;
}
// a without its component along the unit vector n.
KV3d Flatten(const KV3d& a, const KV3d& n)
{
    // This holds only for an n of length 1. A longer normal would take out too much.
    return Sub(a, Scale(n, GfxDot3(a, n)));
}
// a_rCurrent moved towards a_rTarget by at most a_fStep.
void Approach(KV3d& a_rCurrent, const KV3d& a_rTarget, float a_fStep)
{
    // The mover works in speed times time, so a time of 1 makes the speed the largest distance
    // covered.
    KPointMover oMover;
    oMover.m_vCurrent = a_rCurrent;
    oMover.m_vTarget = a_rTarget;
    oMover.m_fSpeed = a_fStep;
    a_rCurrent = MovePointTowards(oMover, 1.0f);
}

CKSrvCamera* SlideCamera()
{
    return KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService);
}

// The mesh's normal and point in world space (moving grounds keep theirs in
// their own frame).
KV3d HitNormalInWorld(const ICollisionMesh* a_pMesh, const KV3d& a_rNormal)
{
    // A normal is a direction, so it takes the three axes without the translation, and Unit
    // removes any scale the matrix carries.
    if (a_pMesh && a_pMesh->GetClassId() == CDynamicGround::ClassId)
        if (const GfxMatrix* pToWorld = a_pMesh->GetLocalToWorld())
            return Unit({a_rNormal.x * pToWorld->m_vRight.x + a_rNormal.y * pToWorld->m_vUp.x +
                             a_rNormal.z * pToWorld->m_vAt.x,
                         a_rNormal.x * pToWorld->m_vRight.y + a_rNormal.y * pToWorld->m_vUp.y +
                             a_rNormal.z * pToWorld->m_vAt.y,
                         a_rNormal.x * pToWorld->m_vRight.z + a_rNormal.y * pToWorld->m_vUp.z +
                             a_rNormal.z * pToWorld->m_vAt.z},
                        a_rNormal);
    return a_rNormal;
}
KV3d HitPointInWorld(const ICollisionMesh* a_pMesh, const KV3d& a_rPoint)
{
    // Unlike the normal, a point also needs the matrix's translation.
    if (a_pMesh && a_pMesh->GetClassId() == CDynamicGround::ClassId)
        if (const GfxMatrix* pToWorld = a_pMesh->GetLocalToWorld())
            return KTransformPoint(a_rPoint, *pToWorld);
    return a_rPoint;
}

// The nearest hit of the segment on the meshes of the kinds into a_rHit
// (kind a_iKind, the distance along the segment); false without one.
bool CastSlideSegment(const KSegment& a_rSegment, std::uint32_t a_uKinds, int a_iKind, KSlideHit& a_rHit)
{
    CKCollisionQueries* pQueries = KCharacterQueries();
    if (!pQueries)
        return false;
    CSSegmentHit oHit;
    // A miss returns before a_rHit is touched, so the caller's freshly reset hit stays as it was.
    if (!pQueries->IntersectSegment(a_rSegment, oHit, a_uKinds) || !oHit.m_pMesh)
        return false;
    CSGroundContact oContact;
    oContact.SetFromSegmentHit(a_rSegment, oHit);
    a_rHit.m_pObject = oHit.m_pMesh;
    a_rHit.m_pTriangle = oHit.m_pTriangle;
    // Normal and point are stored in the mesh's own frame. Readers pass them through
    // HitNormalInWorld and HitPointInWorld.
    a_rHit.m_vNormal = oContact.m_vNormal;
    a_rHit.m_vPoint = oContact.m_vPoint;
    a_rHit.m_iKind = a_iKind;
    // The fraction is relative to the whole segment, so 0.5 on a segment 2 long is a distance of
    // 1.
    a_rHit.m_fDistance = oHit.m_fFraction * Length(a_rSegment.m_vDirection);
    ++a_rHit.m_iCount;
    return true;
}

bool PlayerIsDead()
{
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    // Without a manager or a current player the answer is false, so a missing player doesn't count
    // as a death.
    return pPlayer && pPlayer->m_u8Health == 0;
}
} // namespace

// ------------------------------------------------------------ path parameter

void IKHkTrio::FireSlideMarks(CKTorvikSlideFP* a_pPath, KV3d& a_rPosition, float a_fParam)
{
    if (a_pPath)
        a_pPath->FireMarks(a_rPosition, a_fParam);
}

void IKHkTrio::UpdatePathParam()
{
    // -1 means off the path. FreeStep and PathRatchet test for a negative value, and PathPoint
    // reads it as 0.
    m_fPathParam = -1.0f;
    IKPath* pPath = m_pSlidePath ? m_pSlidePath->m_pPath : nullptr;
    if (!pPath)
        return;
    std::uint32_t uCount = 0;
    const KV3d* pPoints = pPath->GetControlPoints(uCount);
    // Nothing to project on below two points.
    if (!pPoints || uCount < 2)
        return;
    std::uint32_t p = 0;
    float fBest = 0.0f;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const KV3d d = Sub(m_vBodyPos, pPoints[i]);
        // The nearest point is judged by the sum of the axis distances, not the straight distance,
        // and the first of two equal points wins.
        const float f = std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z);
        if (i == 0 || f < fBest)
        {
            fBest = f;
            p = i;
        }
    }
    const float fLast = float(uCount - 1);
    // Every segment gets an equal share of the path's length, whatever its own. With 5 points and
    // a length of 40 the step is 10, so a body a quarter past point 2 gets (2 + 0.25) * 10 = 22.5.
    const float fStep = pPath->GetLength() / fLast;
    const KV3d b = Sub(m_vBodyPos, pPoints[p]);
    // The projection t of b on a; none when a has no length (two equal
    // neighbours).
    auto Project = [&b](const KV3d& a, float& a_rT)
    {
        const float fA = GfxDot3(a, a);
        // Written as a negated test so that a NaN length is refused too.
        if (!(fA > 0.0f))
            return false;
        a_rT = GfxDot3(b, a) / fA;
        return std::isfinite(a_rT);
    };
    // At the two ends a body behind the end is off the path. At a middle
    // point the body projects on the following segment when it lies ahead
    // of the point, else on the preceding one, whatever side of it: a body
    // outside a convex corner gets a parameter a little past the corner
    // (t negative), not -1.
    float t = 0.0f;
    if (p == 0)
    {
        if (Project(Sub(pPoints[1], pPoints[0]), t) && t >= 0.0f)
            m_fPathParam = fStep * t;
    }
    else if (p == uCount - 1)
    {
        // This projects backwards from the last point, so t counts back from the end. With 5
        // points and a step of 10, t = 0.25 gives 37.5.
        if (Project(Sub(pPoints[p - 1], pPoints[p]), t) && t >= 0.0f)
            m_fPathParam = fStep * (fLast - t);
    }
    else if (Project(Sub(pPoints[p + 1], pPoints[p]), t) && t > 0.0f)
        m_fPathParam = (float(p) + t) * fStep;
    else if (Project(Sub(pPoints[p - 1], pPoints[p]), t))
        m_fPathParam = (float(p) - t) * fStep;
    // An infinite or NaN path length would pass the tests above, so it is turned into off the path
    // here.
    if (!std::isfinite(m_fPathParam))
        m_fPathParam = -1.0f;
}

// ------------------------------------------------------------ the step

namespace
{
// The slide's node axes from forward f and up u: up kept and forward made
// square to it, or (a_bKeepForward) forward kept.
void PlaceSlideNode(CSGLeaf* a_pNode, const KV3d& a_rPos, const KV3d& f, const KV3d& u, bool a_bKeepForward)
{
    GfxMatrix* pModel = KCharacterModel(a_pNode);
    if (!pModel)
        return;
    // Right is up cross forward. When the two are parallel the product is zero and the world X
    // axis stands in.
    const KV3d a = Unit(Cross(u, f), {1.0f, 0.0f, 0.0f});
    KV3d vUp = u;
    KV3d vAt = Unit(Cross(a, u), f);
    if (a_bKeepForward)
    {
        // Rebuilding up from forward and right keeps the axes square while forward stays exactly
        // as given, which rail travel and the rejoin flight ask for.
        vUp = Unit(Cross(f, a), u);
        vAt = f;
    }
    pModel->m_vRight = KCharacterGfx(a);
    KCharacterMarkDirty(a_pNode);
    pModel->m_vUp = KCharacterGfx(vUp);
    KCharacterMarkDirty(a_pNode);
    pModel->m_vAt = KCharacterGfx(vAt);
    pModel->m_vPos = KCharacterGfx(a_rPos);
    KCharacterMarkDirty(a_pNode);
}

KV3d NodeAxis(CSGLeaf* a_pNode, int a_iAxis, const KV3d& a_rFallback)
{
    const GfxMatrix* pModel = KCharacterModel(a_pNode);
    if (!pModel)
        return a_rFallback;
    // Axis 0 is right, 1 is up, and any other value is forward.
    const GfxVector3& v = a_iAxis == 0 ? pModel->m_vRight : a_iAxis == 1 ? pModel->m_vUp : pModel->m_vAt;
    return KCharacterKV(v);
}
} // namespace

void IKHkTrio::SlideStep()
{
    const float dt = FrameDelta();
    // A follower with this flag set is carried or flying back to its seat, so its own slide
    // physics is skipped. The test stands before the frozen check, so m_bFrozen doesn't stop the
    // flight.
    if (IsFollower() && (m_uTrackFlags & SlideBit(2)))
    {
        if (m_bRejoinFlight)
            RejoinFlight(dt);
        m_u32Move &= ~SlideSteerBits;
        return;
    }
    // Later steps divide by dt, so a zero, negative or NaN frame time must end here.
    if (m_bFrozen || !(dt > 0.0f))
        return;
    CSGLeaf* pNode = m_pNode;
    const float* s = m_afSlide;
    // Rail travel ignores collisions and ground. RailStep stores position and velocity itself, so
    // this branch returns before the commit further down.
    if (m_ePathMode == 2)
    {
        RailStep(dt);
        Approach(m_vUp, {0.0f, 1.0f, 0.0f}, m_fUpRate * dt);
        Approach(m_vForward, m_vForwardTarget, m_fForwardRate * dt);
        PlaceSlideNode(pNode, m_vBodyPos, Unit(m_vForward, m_vForwardTarget), Unit(m_vUp, {0.0f, 1.0f, 0.0f}),
                       true);
        return;
    }
    // The chosen step only proposes these two. Everything up to the commit corrects them while
    // m_vBodyPos still holds the start of the move.
    KV3d vVel{};
    KV3d vCand{};
    if (m_ePathMode == 1)
        GuidedStep(dt, vVel, vCand);
    else
        FreeStep(dt, vVel, vCand);

    // The moving objects.
    if (CKCollisionQueries* pQueries = KCharacterQueries())
    {
        const KSegment oMotion = {m_vBodyPos, Sub(vCand, m_vBodyPos)};
        CSCylinderContact oContact;
        const int iHit = pQueries->MoveCylinder(m_fCollisionRadius, m_fCollisionHeight, oMotion, oContact);
        const KV3d n = Unit(oContact.m_vNormal, {0.0f, 1.0f, 0.0f});
        // The part of the velocity along the contact normal, negative when moving into the object.
        const float vn = GfxDot3(vVel, n);
        if (iHit == CKCollisionQueries::MoveBlocked)
        {
            vCand = m_vBodyPos;
            vVel = Sub(vVel, Scale(n, vn));
        }
        else if (iHit == CKCollisionQueries::MoveSlide)
        {
            vCand = Add(vCand, oContact.m_vPush);
            // SlideImpact has to see the incoming velocity, so it runs before the bounce changes
            // it.
            SlideImpact(vVel, n);
            // The normal part is replaced by a bounce away from the object. With vn = -10 and a
            // bounce factor of 0.3 it becomes +3, and the sideways part is kept.
            vVel = Add(Sub(vVel, Scale(n, vn)), Scale(n, s[Bounce] * std::fabs(vn)));
        }
        else if (iHit == CKCollisionQueries::MoveOverlap)
        {
            KV3d vMove = oContact.m_vPush;
            const float fMove = Length(vMove);
            // Pushing out of an overlap is limited to 8 units per second, or 0.16 in a frame of
            // 0.02, so a deep overlap is resolved over several frames instead of in one jump.
            if (fMove > 8.0f * dt)
                vMove = Scale(vMove, 8.0f * dt / fMove);
            vCand = Add(vCand, vMove);
            SlideImpact(vVel, n);
            // The hero leaves an overlap at 8 or more along the normal, even when it had no speed
            // into the object.
            vVel = Add(Sub(vVel, Scale(n, vn)), Scale(n, std::max(8.0f, s[Bounce] * std::fabs(vn))));
        }
    }

    // The sweep: grounds first, then walls.
    const KV3d vDisp = Sub(vCand, m_vBodyPos);
    const float fDisp = Length(vDisp);
    m_oSlideHit = KSlideHit{};
    m_oSlideWallHit = KSlideHit{};
    {
        // The sweep reaches 0.3 past the move, so a surface just ahead is noticed before it is
        // crossed. Without any motion it looks straight down.
        const KSegment oSweep = {m_vBodyPos, Scale(Unit(vDisp, {0.0f, -1.0f, 0.0f}), fDisp + 0.3f)};
        // Walls are cast only when no ground was hit, so a ground wins even where a wall is
        // nearer.
        if (!CastSlideSegment(oSweep, CKCollisionQueries::KindGrounds, 0, m_oSlideHit))
            if (CastSlideSegment(oSweep, CKCollisionQueries::KindWalls, 1, m_oSlideWallHit))
                m_oSlideHit = m_oSlideWallHit;
    }

    // The contact.
    const KV3d vWorldUp{0.0f, 1.0f, 0.0f};
    auto SnapOnto = [&](const KV3d& a_rPoint, const KV3d& a_rNormal, const KV3d& a_rLift)
    {
        // The body rests 0.01 above the surface, not on it, so the next sweep doesn't start
        // exactly in the plane.
        vCand = Add(a_rPoint, Scale(a_rLift, 0.01f));
        m_vBodyGroundNormal = m_vContactNormal = a_rNormal;
        // Impact and landing are judged before the velocity is flattened, which removes the speed
        // into the surface that SlideImpact tests.
        SlideImpact(vVel, a_rNormal);
        SlideLanding();
        vVel = Flatten(vVel, a_rNormal);
        m_bOnGround = 1;
    };
    const int iKind = m_oSlideHit.m_iKind;
    // Ground beyond the snap distance, or a pending jump, means airborne. Without the jump test
    // the hero would be pulled back onto the ground in the frame it takes off.
    if (iKind == 0 && (m_oSlideHit.m_fDistance > s[SnapDistance] || m_bJumpRequest))
    {
        m_bOnGround = 0;
        SetAirState(1);
        m_vBodyGroundNormal = m_vContactNormal =
            HitNormalInWorld(m_oSlideHit.m_pObject, m_oSlideHit.m_vNormal);
        if (m_oSlideHit.m_fDistance > 0.5f)
            m_bLandArmed = 1;
        // The jump request outlives the take-off and is dropped once the ground is out of snapping
        // range.
        if (m_oSlideHit.m_fDistance > s[SnapDistance])
            m_bJumpRequest = 0;
    }
    else if (iKind == 0 || iKind == 1 || iKind == 2)
    {
        // Reached by near ground and by a wall hit at any distance of the sweep.
        const KV3d n = HitNormalInWorld(m_oSlideHit.m_pObject, m_oSlideHit.m_vNormal);
        SnapOnto(HitPointInWorld(m_oSlideHit.m_pObject, m_oSlideHit.m_vPoint), n, vWorldUp);
        if (iKind == 0)
            SetAirState(0);
        else
            ClearAirDirect();
    }
    else
    {
        m_bOnGround = 0;
        SetAirState(1);
    }

    // The ground under the candidate.
    const ICollisionMesh* pPrevious =
        m_oGround.m_iState <= CSGroundContact::FarBelow ? m_oGround.m_pMesh : nullptr;
    // The drop of this frame widens both tolerances, so a fast fall doesn't pass the ground
    // between two probes. A step height of 0.5 and a drop of 0.8 give 1.3. The change is made on a
    // copy, so m_oGroundWindow stays as set.
    const float dy = vCand.y - m_vBodyPos.y;
    CSGroundThresholds oWindow = m_oGroundWindow;
    oWindow.m_fTolerance1 = m_fStepHeight + (dy < 0.0f ? -dy : 0.0f);
    oWindow.m_fTolerance2 = m_fCollisionHeight + (dy < 0.0f ? -dy : 0.0f);
    if (CKSrvCollision* pCollision = KCharacterCollision())
        pCollision->ProbeGround(oWindow, m_oGround, vCand);
    else
        m_oGround.m_iState = CSGroundContact::NoGround;
    // A different mesh or none may mean that the move went through a ground, so the move itself is
    // cast to find the one crossed.
    if ((m_oGround.m_iState == CSGroundContact::OnSurface && m_oGround.m_pMesh != pPrevious) ||
        m_oGround.m_iState == CSGroundContact::NoGround)
    {
        KSlideHit oHit;
        if (fDisp > 0.0f && CastSlideSegment({m_vBodyPos, vDisp}, CKCollisionQueries::KindGrounds, 0, oHit))
        {
            // Normal and point are copied as stored in the mesh's frame, because
            // GetGroundNormalInWorld and GetGroundPointInWorld are applied when m_oGround is read
            // below.
            m_oGround.m_pMesh = oHit.m_pObject;
            m_oGround.m_pTriangle = oHit.m_pTriangle;
            m_oGround.m_vNormal = oHit.m_vNormal;
            m_oGround.m_vPoint = oHit.m_vPoint;
            // Any state but OnSurface keeps this ground out of the airborne branch below, which
            // would leave the hero under the surface it just crossed.
            m_oGround.m_iState = CSGroundContact::Below;
            m_oGround.m_fDistance = 0.0f;
        }
    }

    // The ground snap.
    const int iGround = m_oGround.m_iState;
    if (iGround == CSGroundContact::OnSurface && (m_oGround.m_fDistance > s[SnapDistance] || m_bJumpRequest))
    {
        m_vContactNormal = GetGroundNormalInWorld(m_oGround);
        // When the sweep hit something, the contact code above has already settled m_bOnGround and
        // the body normal.
        if (m_oSlideHit.m_iKind == 3)
        {
            m_vBodyGroundNormal = m_vContactNormal;
            m_bOnGround = 0;
        }
        // Ground exists under this position, so it can serve as the place to return to if the hero
        // later leaves the level.
        m_vLastGoodPos = vCand;
        if (m_oGround.m_fDistance > 0.5f && !m_bNoImpactEffect)
            m_bImpactArmed = 1;
    }
    else if (iGround <= CSGroundContact::FarBelow)
    {
        SnapOnto(GetGroundPointInWorld(m_oGround), GetGroundNormalInWorld(m_oGround), vWorldUp);
        if (iGround == CSGroundContact::OnSurface)
            SetAirState(0);
        else
            ClearAirDirect();
        m_vLastGoodPos = vCand;
    }
    else if (iGround == CSGroundContact::NoGround && m_oSlideHit.m_iKind == 3)
    {
        // Neither the sweep nor the probe found anything, so a long cast tells a high jump from a
        // fall out of the level.
        KSlideHit oProbe;
        if (!CastSlideSegment({vCand, {0.0f, -30.0f, 0.0f}},
                              CKCollisionQueries::KindGrounds | CKCollisionQueries::KindWalls |
                                  CKCollisionQueries::KindMeshes,
                              0, oProbe))
        {
            // With nothing within 30 units below, the hero goes back to the last position that had
            // ground, moves up to 0.2 towards the path and loses all speed. Repeated over frames
            // this brings it back above the track.
            vCand = m_vLastGoodPos;
            if (m_fPathParam >= 0.0f && m_pSlidePath && m_pSlidePath->m_pPath)
            {
                KV3d vPathPoint{};
                m_pSlidePath->m_pPath->ComputePoint(vPathPoint, m_fPathParam, nullptr);
                Approach(vCand, vPathPoint, 0.2f);
            }
            vVel = KV3d{};
        }
        else
            m_vBodyGroundNormal = m_vContactNormal = HitNormalInWorld(oProbe.m_pObject, oProbe.m_vNormal);
        m_bOnGround = 0;
        SetAirState(1);
        m_vLastGoodPos = vCand;
    }

    // The commit.
    m_vPrevBodyPos = m_vBodyPos;
    // The old position and velocity are saved before they are overwritten. PathRatchet must follow
    // the store, since it edits m_vBodyVel directly.
    m_vPrevBodyVel = m_vBodyVel;
    m_vBodyPos = vCand;
    m_vBodyVel = vVel;
    PathRatchet();
    if (m_ePathMode == 0)
    {
        // The overall limit applies off the path only and comes after the ratchet, so it has the
        // last word on speed.
        const float fSpeed = Length(m_vBodyVel);
        if (fSpeed > s[SlideMaxSpeed] && fSpeed > 0.0f)
            m_vBodyVel = Scale(m_vBodyVel, s[SlideMaxSpeed] / fSpeed);
    }
    m_vPosition = m_vBodyPos;
    KeepPrevious();
    m_vUpTarget = m_vContactNormal;
    // At a standstill the velocity has no direction, so the previous target is kept and the hero
    // doesn't swing round.
    m_vForwardTarget = Unit(m_vBodyVel, m_vForwardTarget);
    Approach(m_vUp, m_vUpTarget, m_fUpRate * dt);
    Approach(m_vForward, m_vForwardTarget, m_fForwardRate * dt);
    PlaceSlideNode(pNode, m_vBodyPos, Unit(m_vForward, m_vForwardTarget), Unit(m_vUp, m_vUpTarget), false);
    // Followers send nothing. The leader posts the same message as AskLeave when it has become too
    // slow, if that rule is switched on, or when the player has no health left.
    if (!IsFollower() && m_pGroup &&
        ((m_bStopWhenSlow && Length(m_vBodyVel) <= s[StopSpeed]) || PlayerIsDead()))
        m_pGroup->OnMessage(0x4806, nullptr);
    if (m_bOnGround)
    {
        // A jump asked for during a landing is discarded here. After a take-off m_bOnGround is 0,
        // so the request survives for the contact tests of the next frame.
        m_bJumpRequest = 0;
        if (CKSrvCamera* pCamera = LeaderCamera())
            pCamera->ReleaseHeightSmoothing();
    }
}

void IKHkTrio::FreeStep(float dt, KV3d& a_rVel, KV3d& a_rCand)
{
    const float* s = m_afSlide;
    CSGLeaf* pNode = m_pNode;
    UpdatePathParam();
    // Leaving the path ends the path mode, which brings the overall speed limit in SlideStep into
    // force.
    if (m_fPathParam < 0.0f)
    {
        m_ePathMode = 0;
        KV3d vMark{};
        FireSlideMarks(m_pSlidePath, vMark, 0.0f);
    }
    else
    {
        KV3d vMark{};
        FireSlideMarks(m_pSlidePath, vMark, m_fPathParam);
    }
    const KV3d d = Unit(m_vBodyVel, NodeAxis(pNode, 2, m_vFacing));
    const float fSpeed = Length(m_vBodyVel);

    // Gravity and drag.
    const float G = s[SlideGravity];
    // The value is added to y as it stands, so gravity that pulls down must be negative.
    KV3d vAcc{0.0f, G, 0.0f};
    if (m_bOnGround)
    {
        // With n = (0.6, 0.8, 0), G = -10 and a slope factor of 0.5, the gentle-slope branch gives
        // x = 4.8 and y = -1 - 3.6 = -4.6, which is downhill.
        const KV3d& n = m_vBodyGroundNormal;
        if (n.y <= s[SlopeMaxNormalY])
        {
            float fG = G;
            // m_oSlideHit is still the previous frame's here, as SlideStep resets it only after
            // this step.
            if (m_oSlideHit.m_iKind != 3)
                fG += s[SlopeGravityFactor] * fG;
            vAcc = {0.0f, fG, 0.0f};
        }
        else
            // Gravity along the slope (its part along the normal taken out)
            // and the slope's extra pull.
            vAcc = {-G * n.y * n.x, s[SlopeGravityFactor] * G * (1.0f - n.y) + G * (1.0f - n.y * n.y),
                    -G * n.y * n.z};
        // Drag belongs to the ground branch, so a hero in the air keeps its speed.
        vAcc = Add(vAcc, Scale(m_vBodyVel, -s[SlideDrag]));
    }

    KV3d vSteered = d;
    KV3d vStickAcc{};
    KV3d vJump{};
    // While a bump is stronger than 1 it replaces the stick and blocks jumping. It shrinks by a
    // tenth per step, so an impulse of 10 acts for 22 steps before control returns.
    if (GfxDot3(m_vBodyImpulse, m_vBodyImpulse) > 1.0f)
    {
        vAcc = Add(vAcc, m_vBodyImpulse);
        m_vBodyImpulse = Scale(m_vBodyImpulse, 0.9f);
    }
    else
        SlideStick(dt, d, vSteered, vStickAcc, vJump);

    // The old speed is turned into the steered direction first, so steering alone neither gains
    // nor loses speed.
    KV3d v = Add(Scale(vSteered, fSpeed), Scale(Add(vAcc, vJump), dt));
    const float fBefore = Length(v);
    const KV3d vWith = Add(v, Scale(vStickAcc, dt));
    const float fWith = Length(vWith);
    const float fMax = s[StickMaxSpeed];
    // The stick may not push past StickMaxSpeed, but speed won from the slope is kept. With a
    // limit of 20, going from 18 to 21 is cut to 20, from 25 to 26 stays at 25, and from 25 to 24
    // is accepted as braking.
    if (fBefore > fMax)
        v = fWith > fBefore ? v : vWith;
    else
        v = fWith > fMax && fWith > 0.0f ? Scale(vWith, fMax / fWith) : vWith;
    // SlideStick clears m_bOnGround on a jump, so the take-off speed isn't flattened away here.
    if (m_bOnGround)
        v = Flatten(v, m_vBodyGroundNormal);
    a_rVel = v;
    a_rCand = Add(m_vBodyPos, Scale(v, dt));
}

void IKHkTrio::SlideStick(float dt, const KV3d& d, KV3d& a_rSteered, KV3d& a_rAcc, KV3d& a_rJump)
{
    const float* s = m_afSlide;
    CSGLeaf* pNode = m_pNode;
    a_rSteered = d;
    a_rAcc = a_rJump = KV3d{};
    if (m_fSlideStickLevel == 0.0f)
        m_u32Move &= ~SlideSteerBits;
    else
    {
        m_u32Move &= ~SlideSteerBits;
        KV3d v{0.0f, 0.0f, 1.0f};
        // Without a camera the stick is read against the world Z axis.
        if (const CKSrvCamera* pCamera = SlideCamera())
            v = Unit(KCharacterKV(pCamera->m_vViewDirection), v);
        const KV3d& rStick = m_vSlideStick;
        const float c = GfxDot3(rStick, d);
        const float fAlong = GfxDot3(rStick, v);
        // A stick pulled back still points forward along the view.
        KV3d vLateral = Sub(rStick, Scale(v, fAlong));
        // In the air only the sideways part is scaled, so steering changes while the forward wish
        // stays whole.
        if (!m_bOnGround)
            vLateral = Scale(vLateral, s[AirControl]);
        const KV3d vWish = Add(vLateral, Scale(v, std::fabs(fAlong)));
        // The turn starts again from the current direction each step, so the mover's own speed
        // limits how far the hero can turn per frame.
        m_oSteerDir.m_vCurrent = d;
        m_oSteerDir.m_vTarget = vWish;
        a_rSteered = Unit(MovePointTowards(m_oSteerDir, dt), d);
        if (c < 0.0f)
        {
            // The braking push travels in a_rJump, which FreeStep adds before it measures the
            // stick's limit, and it works in the air as well.
            a_rJump = Scale(rStick, Length(rStick) * m_fSlideStickLevel * s[BrakeAccel]);
            m_u32Move |= SlideBit(26);
        }
        else
            m_u32Move |= SlideBit(25);
        // c is the stick's share along the motion, so a stick held sideways gives almost no drive
        // and one held backwards gives a negative one.
        if (m_bOnGround)
            a_rAcc = Scale(a_rSteered, c * m_fSlideStickLevel * s[StickAccel]);
        const KV3d vForward = NodeAxis(pNode, 2, m_vFacing);
        // With unit vectors, a stick within about 26 degrees of the node's forward axis counts as
        // straight on and sets no turning bit.
        if (GfxDot3(rStick, vForward) <= 0.9f)
            m_u32Move |=
                GfxDot3(rStick, NodeAxis(pNode, 0, {0.0f, 0.0f, -1.0f})) > 0.0f ? SlideBit(23) : SlideBit(24);
    }
    if (m_bJumpRequest && m_bOnGround)
    {
        SetAirState(1);
        m_bOnGround = 0;
        // The jump leaves along the ground normal, tilted by up to 0.3 of the stick.
        const KV3d vDir = Unit(Add(m_vBodyGroundNormal, Scale(m_vSlideStick, m_fSlideStickLevel * 0.3f)),
                               {0.0f, 1.0f, 0.0f});
        // Leaving the ground told the camera that a fall begins.
        a_rJump = Add(a_rJump, Scale(vDir, s[JumpSpeed] / dt));
        m_u32Misc |= SlideBit(1);
    }
}

float IKHkTrio::SlideTargetSpeed(int a_iEntry) const
{
    // A follower told to match takes the leader's actual speed, which replaces the table value.
    if (IsFollower() && m_bMatchLeaderSpeed && m_pGroup)
        if (const auto* pLeader = dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero()))
            return Length(pLeader->m_vBodyVel);
    // a_iEntry is the start of a row of speeds and m_u8SpeedIndex picks one, so the index must
    // stay within the row.
    return m_afSlide[a_iEntry + m_u8SpeedIndex];
}

void IKHkTrio::PathPoint(KV3d& a_rPoint, KV3d& a_rTangent)
{
    UpdatePathParam();
    // A body off the path is guided towards the path's start.
    const float fParam = std::max(m_fPathParam, 0.0f);
    KV3d vMark{};
    FireSlideMarks(m_pSlidePath, vMark, fParam);
    // These defaults hold when there is no path. The point equals the body, so the pull towards it
    // is zero.
    a_rPoint = m_vBodyPos;
    a_rTangent = m_vForward;
    if (m_pSlidePath && m_pSlidePath->m_pPath)
        m_pSlidePath->m_pPath->ComputePoint(a_rPoint, fParam, &a_rTangent);
}

void IKHkTrio::GuidedStep(float dt, KV3d& a_rVel, KV3d& a_rCand)
{
    const float* s = m_afSlide;
    CSGLeaf* pNode = m_pNode;
    const float fTarget = SlideTargetSpeed(GuidedSpeeds);
    KV3d P{};
    KV3d T{};
    PathPoint(P, T);
    const KV3d d = Unit(m_vBodyVel, NodeAxis(pNode, 2, m_vFacing));
    const float fSpeed = Length(m_vBodyVel);
    // Only the offset within the ground plane counts, so the spring doesn't lift the hero or press
    // it down.
    const KV3d o = Flatten(Sub(P, m_vBodyPos), m_vBodyGroundNormal);
    const KV3d u = Unit(o, KV3d{});
    // The damping depends on how far the motion points at the path, not on how fast it is.
    KV3d vAcc = Sub(Scale(o, s[GuideSpring]), Scale(u, GfxDot3(u, d) * s[GuideDamping]));
    KV3d v = m_vBodyVel;
    if (!m_bOnGround)
    {
        // In the air gravity acts along the node's own up axis, not the world's.
        vAcc = Add(vAcc, Scale(NodeAxis(pNode, 1, {0.0f, 1.0f, 0.0f}), s[SlideGravity]));
        // Dividing by dt closes the gap in a single step. From 10 to 15 with dt = 0.02 this is
        // 250, which adds 5. Speed above the target is left alone.
        if (fSpeed < fTarget)
            vAcc = Add(vAcc, Scale(T, (fTarget - fSpeed) / dt));
    }
    else
        v = Scale(T, fTarget);
    v = Add(v, Scale(vAcc, dt));
    if (m_bOnGround)
        v = Flatten(v, m_vBodyGroundNormal);
    a_rVel = v;
    a_rCand = Add(m_vBodyPos, Scale(v, dt));
    m_u32Move &= ~SlideSteerBits;
}

void IKHkTrio::RailStep(float dt)
{
    const float* s = m_afSlide;
    const float fTarget = SlideTargetSpeed(RailSpeeds);
    KV3d P{};
    KV3d T{};
    PathPoint(P, T);
    // A spring pulls the body onto the rail and damping calms it.
    KV3d v = Add(m_vBodyVel,
                 Scale(Sub(Scale(Sub(P, m_vBodyPos), s[RailSpring]), Scale(m_vBodyVel, s[RailDamping])), dt));
    // The part along the rail is replaced by the target speed, so the spring can only act across
    // it. This relies on a tangent of length 1.
    v = Add(Sub(v, Scale(T, GfxDot3(T, v))), Scale(T, fTarget));
    m_vPrevBodyPos = m_vBodyPos;
    m_vPrevBodyVel = m_vBodyVel;
    m_vBodyVel = v;
    m_vBodyPos = Add(m_vBodyPos, Scale(v, dt));
    m_vPosition = m_vBodyPos;
    m_u32Move &= ~SlideSteerBits;
    m_vForwardTarget = Unit(T, m_vForwardTarget);
}

void IKHkTrio::PathRatchet()
{
    if (m_fPathParam < 0.0f || !m_pSlidePath || !m_pSlidePath->m_pPath)
        return;
    KV3d P{};
    KV3d T{};
    m_pSlidePath->m_pPath->ComputePoint(P, m_fPathParam, &T);
    // Speed along the path, negative when the hero moves backwards.
    float h = GfxDot3(m_vBodyVel, T);
    const float fOld = m_fMinPathSpeed;
    if (h < 0.0f || h < fOld)
    {
        // A hero below the minimum is lifted to it, and the minimum then rises by just under 0.2.
        // With a minimum of 1 and a speed of 0.4, the speed becomes 1 and the next minimum about
        // 1.2.
        m_vBodyVel = Add(m_vBodyVel, Scale(T, fOld - h));
        h = fOld + std::nextafter(0.2f, 0.0f);
    }
    // Within this method the minimum never falls, and the cap ends its growth. BumpHeroes and
    // BeginSlide are where it is set back.
    if (m_afSlide[MinPathSpeedCap] > fOld)
        m_fMinPathSpeed = std::min(h, m_afSlide[MinPathSpeedCap]);
}

void IKHkTrio::SlideImpact(const KV3d& a_rVel, const KV3d& a_rNormal)
{
    const float fSpeed = Length(a_rVel);
    // A hard hit needs a speed above 20 with more than 0.7 of it going into the surface. At a
    // speed of 30 that means more than 21 against the normal.
    if (fSpeed > 20.0f && GfxDot3(a_rVel, a_rNormal) < -0.7f * fSpeed)
    {
        m_u32Air |= SlideBit(22);
        m_u32Misc |= SlideBit(0);
    }
}

void IKHkTrio::SlideLanding()
{
    // Both flags are cleared together, so one fall reports one landing even though SlideStep may
    // snap twice in a frame. m_bNoImpactEffect silences only the impact flag.
    if (m_bLandArmed || (m_bImpactArmed && !m_bNoImpactEffect))
    {
        m_bLandArmed = m_bImpactArmed = 0;
        m_u32Air |= SlideBit(23);
    }
}

void IKHkTrio::ClearAirDirect()
{
    // The current state in bits 0-2 moves to bits 3-5 and becomes 0, so a low value of 1 turns
    // into 0x08. The higher bits are kept.
    m_u32Air = (m_u32Air & ~0x3Fu) | ((m_u32Air & 7u) << 3);
    if (CKSrvCamera* pCamera = LeaderCamera())
        pCamera->ReleaseHeightSmoothing();
}

void IKHkTrio::RejoinFlight(float dt)
{
    auto* pLeader = m_pGroup ? dynamic_cast<IKHkTrio*>(m_pGroup->GetActiveHero()) : nullptr;
    CSGLeaf* pNode = m_pNode;
    if (!pLeader || pLeader == this)
        return;
    // The middle of the leader's body.
    const KV3d vGoal = Add(pLeader->m_vPosition, {0.0f, 0.5f * pLeader->m_fCollisionHeight, 0.0f});
    const KV3d vFrom = pNode ? KCharacterKV(pNode->GetPosition()) : m_vPosition;
    const KV3d vTo = Sub(vGoal, vFrom);
    const float k = Length(vTo);
    const KV3d o = Unit(vTo, m_vForward);
    KV3d vPos = vFrom;
    // The last stretch begins within 4 units. Once its clock has run below 0.3 it stays in this
    // branch, even if the leader pulls away again.
    if (k < 4.0f || m_fRejoinTime < 0.3f)
    {
        m_u32Move |= SlideBit(21);
        // With no time left beyond this frame the hero lands now (the
        // share of the way would divide by nothing, or fly away).
        const float w = m_fRejoinTime > dt ? k * dt / m_fRejoinTime : k;
        if (k <= w)
        {
            m_bRejoinFlight = 0;
            // The clock is reset here so that the next flight starts with its full time.
            m_fRejoinTime = 0.3f;
            m_u32Move &= ~(SlideBit(21) | SlideBit(22));
            CSGLeaf* pSeat = nullptr;
            if (auto* pGrumbo = m_pGroup ? dynamic_cast<CKHkGrumbo*>(m_pGroup->m_apHero[1]) : nullptr)
                pSeat = dynamic_cast<CSGLeaf*>(pGrumbo->m_apGrumboRefs[CKHkGrumbo::DogSeatRef]);
            if (pSeat)
                AttachTo(pSeat);
            return;
        }
        // The hero's own horizontal speed is added to the share, and the extra rise of 10 per
        // second curves the way in.
        vPos = Add(Add(vPos, Scale({m_vBodyVel.x, 0.0f, m_vBodyVel.z}, dt)), Scale(o, w));
        vPos.y += 10.0f * dt;
        m_fRejoinTime -= dt;
    }
    else
    {
        // The speed is copied before the leader is slowed. Flying at 1.5 times it while the leader
        // loses a tenth per frame closes the gap, and the limit k prevents an overshoot.
        m_vBodyVel = pLeader->m_vBodyVel;
        pLeader->m_vBodyVel = Scale(pLeader->m_vBodyVel, 0.9f);
        vPos = Add(vPos, Scale(o, std::min(k, 1.5f * Length(m_vBodyVel) * dt)));
        m_vForwardTarget = o;
    }
    m_vPosition = m_vBodyPos = vPos;
    Approach(m_vForward, m_vForwardTarget, m_fForwardRate * dt);
    PlaceSlideNode(pNode, vPos, Unit(m_vForward, o), Unit(m_vUp, {0.0f, 1.0f, 0.0f}), true);
}

void IKHkTrio::BumpHeroes(const KV3d& a_rPoint)
{
    auto* pOther = m_pGroup ? dynamic_cast<IKHkTrio*>(m_pGroup->m_apHero[1]) : nullptr;
    // Uses the same threshold as FreeStep, so a second bump has no effect until the first has worn
    // off.
    if (!pOther || GfxDot3(pOther->m_vBodyImpulse, pOther->m_vBodyImpulse) > 1.0f)
        return;
    if (CKSrvCamera* pCamera = SlideCamera(); pCamera && !pCamera->HasFlag(CKSrvCamera::FlagShake))
        pCamera->RequestShake(0.5f, 0.1f, 4, 0.3f, 3);
    const KV3d e = Unit({pOther->m_vBodyPos.x - a_rPoint.x, 0.0f, pOther->m_vBodyPos.z - a_rPoint.z}, KV3d{});
    KV3d a = NodeAxis(m_pNode, 0, {0.0f, 0.0f, -1.0f});
    // Of the hero's two side directions, the one pointing away from the bump is taken.
    if (GfxDot3(a, e) <= 0.0f)
        a = Scale(a, -1.0f);
    // The strength grows with the other hero's speed. At a speed of 10 and a dot product of 0.5
    // the sum of both directions is scaled by 10.
    const KV3d vImpulse = Scale(Add(a, e), std::fabs(2.0f * Length(pOther->m_vBodyVel) * GfxDot3(a, e)));
    for (IKHkTrio* pHero : {this, pOther})
    {
        pHero->m_vBodyImpulse = vImpulse;
        pHero->m_vBodyVel = KV3d{};
        // Without this PathRatchet would restore the old forward speed at once and cancel the
        // bump.
        pHero->m_fMinPathSpeed = 0.0f;
    }
}

// ------------------------------------------------------------ entry and exit

void IKHkTrio::EnterSlide(CKTorvikSlideFP* a_pPath)
{
    CSGLeaf* pNode = m_pNode;
    KV3d vPos = m_vPosition;
    KV3d vFacing = NodeAxis(pNode, 2, m_vFacing);
    auto* pCarrier = m_pGroup ? dynamic_cast<IKHkTrio*>(m_pGroup->m_apHero[1]) : nullptr;
    // BeginSlide clears this flag, so it has to be set after that call to have an effect here.
    if (m_bSlideFromCarrier && pCarrier && pCarrier != this)
    {
        m_bSlideFromCarrier = 0;
        DetachToRoot();
        m_u32Air &= ~SlideBit(29);
        CSGLeaf* pCarrierNode = pCarrier->m_pNode;
        if (GfxMatrix* pModel = KCharacterModel(pNode))
            if (const GfxMatrix* pFrom = KCharacterModel(pCarrierNode))
            {
                // The hero takes over the carrier's orientation but keeps its own position, read
                // below after the detach.
                pModel->m_vRight = pFrom->m_vRight;
                KCharacterMarkDirty(pNode);
                pModel->m_vUp = pFrom->m_vUp;
                KCharacterMarkDirty(pNode);
                pModel->m_vAt = pFrom->m_vAt;
                KCharacterMarkDirty(pNode);
            }
        if (pNode)
            vPos =
                Add(KCharacterKV(pNode->GetPosition()), Scale(NodeAxis(pNode, 1, {0.0f, 1.0f, 0.0f}), 0.5f));
        vFacing = NodeAxis(pNode, 2, vFacing);
        m_vBodyPos = {vPos.x, vPos.y + 0.005f, vPos.z};
        m_vBodyGroundNormal = pCarrier->m_vBodyGroundNormal;
        m_vContactNormal = pCarrier->m_vBodyGroundNormal;
        // The hero is thrown off with the carrier's speed plus 10 along the ground normal and 5
        // forward. On level ground a carrier at 15 straight ahead gives 20 forward and 10 up.
        m_vBodyVel =
            Add(Add(pCarrier->m_vBodyVel, Scale(pCarrier->m_vBodyGroundNormal, 10.0f)), Scale(vFacing, 5.0f));
        m_vPosition = vPos;
        SetAirState(1);
    }
    else
    {
        m_bSlideFromCarrier = 0;
        const int iMode = GetControlMode();
        // In these two modes the start is taken from the node, not from m_vPosition.
        if ((iMode == 6 || iMode == 7) && pNode)
            vPos = KCharacterKV(pNode->GetPosition());
        m_vBodyPos = {vPos.x, vPos.y + 0.005f, vPos.z};
        m_vBodyGroundNormal = m_vContactNormal = GetGroundNormalInWorld(m_oGround);
    }
    m_vBodyImpulse = KV3d{};
    // Current and target directions start equal, so the first frames show no turn. The body
    // velocity seeded by BeginSlide is left as it is on the ordinary way in.
    m_vForwardTarget = m_vForward = vFacing;
    m_oSteerDir.m_vTarget = m_oSteerDirB.m_vTarget = vFacing;
    m_vUpTarget = m_vUp = NodeAxis(pNode, 1, {0.0f, 1.0f, 0.0f});
    // SlideStep may fall back to m_vLastGoodPos in its very first frame, so it needs a valid value
    // now.
    m_vPrevBodyPos = m_vLastGoodPos = m_vBodyPos;
    m_vPrevBodyVel = m_vBodyVel;
    m_pSlidePath = a_pPath;
}

void IKHkTrio::BeginSlide()
{
    m_bJumpRequest = m_bOnGround = m_bFrozen = m_bStopWhenSlow = m_bSlideFromCarrier = 0;
    m_bMatchLeaderSpeed = m_bRejoinFlight = m_bLandArmed = m_bImpactArmed = m_bNoImpactEffect = 0;
    m_u8SpeedIndex = 0;
    m_ePathMode = 0;
    m_fMinPathSpeed = 1.0f;
    m_fRejoinTime = 0.3f;
    // Walking speed and facing become the body velocity, and the vertical speed counts only in the
    // air.
    m_vBodyVel = Scale(m_vFacing, m_fSpeed);
    if (GetAirState() != 0)
        m_vBodyVel.y = m_fVerticalSpeed;
    m_vBodyImpulse = KV3d{};
    m_vPrevBodyVel = m_vBodyVel;
    m_oSlideHit = KSlideHit{};
    m_oSlideWallHit = KSlideHit{};
}

void IKHkTrio::EndSlide()
{
    CSGLeaf* pNode = m_pNode;
    // A carried follower didn't simulate its own body, so it leaves with the leader's speed, or
    // with none when there is no leader.
    if (m_uTrackFlags & SlideBit(2))
    {
        m_uTrackFlags &= ~SlideBit(2);
        const auto* pLeader = m_pGroup ? dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero()) : nullptr;
        const KV3d vLead = pLeader ? pLeader->m_vBodyVel : KV3d{};
        m_fSpeed = Length({vLead.x, 0.0f, vLead.z});
        if (GetAirState() != 0)
            m_fVerticalSpeed = vLead.y;
        DetachToRoot();
        m_u32Air &= ~SlideBit(29);
        return;
    }
    if (pNode)
        m_vPosition = KCharacterKV(pNode->GetPosition());
    m_vPushMove = KV3d{};
    // Walking keeps horizontal and vertical speed apart, so the vertical part is handed over only
    // while airborne.
    m_fSpeed = V3dLength({m_vBodyVel.x, 0.0f, m_vBodyVel.z});
    if (GetAirState() != 0)
        m_fVerticalSpeed = m_vBodyVel.y;
    KV3d vFacing = NodeAxis(pNode, 2, m_vFacing);
    m_vFacing = vFacing;
    m_pSlidePath = nullptr;
    m_fHeading = m_fTargetHeading = GetHeading(m_vFacing);
}

// ------------------------------------------------------------ small operations

void IKHkTrio::SetDeathState(bool a_bOn)
{
    const bool bDead = (m_u32Misc & SlideBit(2)) != 0;
    // Bit 2 remembers the last activation sent, so KHeroActivation is called on a change only.
    if (a_bOn == bDead)
        return;
    if (m_pEngineCpnt)
        KHeroActivation(m_pEngineCpnt, a_bOn);
    m_u32Misc = a_bOn ? m_u32Misc | SlideBit(2) : m_u32Misc & ~SlideBit(2);
}

void IKHkTrio::ClearStateWords()
{
    // The activation is undone first, because zeroing the words erases the bit that records it.
    if ((m_u32Misc & SlideBit(2)) && m_pEngineCpnt)
        KHeroActivation(m_pEngineCpnt, false);
    m_u32Air = m_u32Move = m_u32Fight = m_u32Misc = 0;
}

int IKHkTrio::QueryGround(ICollisionMesh** a_ppGround) const
{
    if (!a_ppGround)
        return 2;
    // Airborne, attached through bit 29 or without ground under it, the hero reports a null
    // ground. That still returns 0, while 2 means there was no place to write to.
    const bool bOff =
        (m_u32Air & 7u) || (m_u32Air & SlideBit(29)) || m_oGround.m_iState >= CSGroundContact::NoGround;
    *a_ppGround = bOff ? nullptr : m_oGround.m_pMesh;
    return 0;
}

void IKHkTrio::NotifyTakeOff(bool a_bOn)
{
    CKSrvCamera* pCamera = LeaderCamera();
    if (!pCamera)
        return;
    // The request needs an air state that is still 0 and the release one that isn't, so this must
    // be called before the state changes.
    if (a_bOn && GetAirState() == 0)
        pCamera->RequestHeightSmoothing();
    else if (!a_bOn && GetAirState() != 0)
        pCamera->ReleaseHeightSmoothing();
}

void IKHkTrio::LeaveWater()
{
    m_uWaterFlags = (m_uWaterFlags | 1u) & ~SlideBit(1);
    // The position drops by the difference of the two depths. Depths of 1.5 and 1.0 lower the hero
    // by 0.5.
    m_vPosition.y -= m_fSwimDepth - m_fFloatDepth;
}

void IKHkTrio::AskLeave()
{
    // The hero only asks. The group receives the message and this method changes no state itself.
    if ((m_u32Input & SlideBit(3)) && m_pGroup)
        m_pGroup->OnMessage(0x4806, nullptr);
}
