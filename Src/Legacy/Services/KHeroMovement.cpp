/*
 * Does the heroes' horizontal vector and heading arithmetic, moves a hero's cylinder and puts its
 * node back under the scene root. Directions become headings, and differences of headings are
 * wrapped before they are tested. A cylinder move runs from the hook's previous position through
 * the collision queries, whose code decides how the caller's position and velocity are corrected
 * in place. Without collision queries the move changes nothing and answers 0.
 */
#include "Legacy/Services/KHeroMovement.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"

#include <cmath>

namespace
{

bool HeroIsZero(const KV3d& a_rV)
{
    return a_rV.x == 0.0f && a_rV.y == 0.0f && a_rV.z == 0.0f;
}

// v := v + n x s.
void HeroAddScaled(KV3d& a_rV, const KV3d& a_rN, float a_fScale)
{
    a_rV.x += a_rN.x * a_fScale;
    a_rV.y += a_rN.y * a_fScale;
    a_rV.z += a_rN.z * a_fScale;
}

// A positive angle turns from +x towards +z: (1, 0, 0) by a quarter turn gives (0, 0, 1). The
// height is dropped, so an inclined vector comes out shorter and the callers normalise it again.
KV3d HeroTurned(const KV3d& a_rV, float a_fAngle)
{
    const float c = std::cos(a_fAngle), s = std::sin(a_fAngle);
    return {c * a_rV.x - s * a_rV.z, 0.0f, s * a_rV.x + c * a_rV.z};
}

CKCollisionQueries* HeroCollision(const KHeroMoveHook& a_rHook)
{
    if (a_rHook.m_pCollision)
        return a_rHook.m_pCollision;
    return KFindInPages<CKCollisionQueries>(&CKYellowPages::GetCollisionService);
}

int HeroSlide(KHeroMoveHook& a_rHook, KV3d& a_rVelocity, const KV3d& a_rNormal)
{
    return a_rHook.m_pfnSlide ? a_rHook.m_pfnSlide(a_rHook, a_rVelocity, a_rNormal) : 0;
}
} // namespace

float HeroHeading(const KV3d& a_rV)
{
    return std::atan2(a_rV.z, a_rV.x);
}

// Origin (1, 2, 3), direction (1, 0, 0), a quarter turn and distance 5 give (1, 2, 8). A zero
// direction gives the origin itself.
void HeroPlaceAlongHeading(const KV3d& a_rOrigin, const KV3d& a_rDirection, float a_fAngle, float a_fDistance,
                           KV3d& a_rOut)
{
    KV3d vDirection = a_rDirection;
    if (!HeroIsZero(vDirection))
    {
        vDirection = HeroTurned(vDirection, a_fAngle);
        V3dNormalize(vDirection);
    }
    a_rOut = {a_rOrigin.x + vDirection.x * a_fDistance, a_rOrigin.y, a_rOrigin.z + vDirection.z * a_fDistance};
}

bool HeroBallisticPoint(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, float a_fAcceleration,
                        KV3d& a_rOut)
{
    // The negated comparison also refuses a NaN acceleration; a refusal leaves the output
    // untouched.
    if (!(a_fAcceleration < 0.0f) || a_fSpeed < 0.0f)
        return false;
    KV3d vDirection = a_rDirection;
    if (!HeroIsZero(vDirection))
        V3dNormalize(vDirection);
    // The time at which the speed reaches 0: speed 10 and acceleration -5 give t = 2 and a travel
    // of 20 - 10 = 10.
    const float t = -a_fSpeed / a_fAcceleration;
    const float fTravel = a_fSpeed * t + a_fAcceleration * t * t * 0.5f;
    a_rOut = a_rStart;
    HeroAddScaled(a_rOut, vDirection, fTravel);
    return true;
}

bool HeroIsBehind(const KV3d& a_rDirection, const KV3d& a_rFrom, const KV3d& a_rTo)
{
    KV3d vTo;
    HeroHorizontalDirection(a_rTo, a_rFrom, vTo);
    // Without the wrap, headings on either side of pi would seem far apart: from 3.0 to -3.0 the
    // difference is -6.0, which wraps to about 0.28 and is not behind.
    const float fDifference = HeroWrapAngleSigned(HeroHeading(vTo) - HeroHeading(a_rDirection));
    return fDifference < -HeroHalfPi || fDifference > HeroHalfPi;
}

void HeroMidpoint(const KV3d& a_rA, const KV3d& a_rB, KV3d& a_rOut)
{
    a_rOut = {a_rB.x + (a_rA.x - a_rB.x) * 0.5f, a_rB.y + (a_rA.y - a_rB.y) * 0.5f, a_rB.z + (a_rA.z - a_rB.z) * 0.5f};
}

float HeroDistance(const KV3d& a_rA, const KV3d& a_rB)
{
    return V3dDistance(a_rA, a_rB);
}

float HeroWrapAngleSigned(float a_fAngle)
{
    // Shifted by pi, wrapped into one turn and shifted back: 3 pi / 2 becomes 5 pi / 2, then pi /
    // 2, and the result is -pi / 2.
    float f = std::fmod(a_fAngle + HeroPi, HeroTwoPi);
    if (f < 0.0f)
        f += HeroTwoPi;
    // A tiny negative remainder plus 2 pi can round to 2 pi itself, which the half-open range
    // excludes.
    if (f >= HeroTwoPi)
        f = 0.0f;
    return f - HeroPi;
}

float HeroWrapAnglePositive(float a_fAngle)
{
    float f = std::fmod(a_fAngle, HeroTwoPi);
    if (f < 0.0f)
        f += HeroTwoPi;
    if (f >= HeroTwoPi)
        f = 0.0f;
    return f;
}

void HeroTurnHeading(KV3d& a_rVector, float a_fAngle)
{
    if (HeroIsZero(a_rVector))
        return;
    a_rVector = HeroTurned(a_rVector, a_fAngle);
    V3dNormalize(a_rVector);
}

void HeroHorizontalDirection(const KV3d& a_rA, const KV3d& a_rB, KV3d& a_rOut)
{
    a_rOut = {a_rA.x - a_rB.x, 0.0f, a_rA.z - a_rB.z};
    V3dNormalize(a_rOut);
}

void HeroDirection(const KV3d& a_rA, const KV3d& a_rB, KV3d& a_rOut)
{
    a_rOut = {a_rA.x - a_rB.x, a_rA.y - a_rB.y, a_rA.z - a_rB.z};
    V3dNormalize(a_rOut);
}

float HeroHeadingDifference(const KV3d& a_rA, const KV3d& a_rB)
{
    return HeroWrapAnglePositive(HeroHeadingDelta(a_rA, a_rB));
}

float HeroHeadingDelta(const KV3d& a_rA, const KV3d& a_rB)
{
    return HeroHeading(a_rB) - HeroHeading(a_rA);
}

void HeroFlagIfAbove(KHeroMoveHook& a_rHook, float a_fValue)
{
    if (a_fValue > 0.5f)
        a_rHook.m_uFlagAbove = 1;
}

void HeroFlagIfClear(KHeroMoveHook& a_rHook)
{
    if (a_rHook.m_uClearSource == 0)
        a_rHook.m_uFlagClear = 1;
}

void HeroSetTargetPosition(KHeroMoveHook& a_rHook, const KV3d& a_rPoint)
{
    a_rHook.m_vTarget = a_rPoint;
}

int HeroMoveCylinder(KHeroMoveHook& a_rHook, KV3d& a_rPosition, KV3d& a_rVelocity)
{
    CKCollisionQueries* pCollision = HeroCollision(a_rHook);
    if (!pCollision)
        return 0;
    const KV3d& q = a_rHook.m_vPreviousPosition;
    const KSegment oMotion = {q, {a_rPosition.x - q.x, a_rPosition.y - q.y, a_rPosition.z - q.z}};
    CSCylinderContact oContact;
    const int iCode = pCollision->MoveCylinder(a_rHook.m_fRadius, a_rHook.m_fHeight, oMotion, oContact);
    const KV3d& n = oContact.m_vNormal;
    const float e = a_rHook.m_fRestitution;
    switch (iCode)
    {
    case CKCollisionQueries::MoveBlocked:
        a_rPosition = q;
        HeroAddScaled(a_rVelocity, n, -GfxDot3(a_rVelocity, n));
        return 0;
    case CKCollisionQueries::MoveSlide:
    {
        HeroAddScaled(a_rPosition, oContact.m_vPush, 1.0f);
        // The slide handling can change the velocity, so the normal speed is measured after it.
        const int iResult = HeroSlide(a_rHook, a_rVelocity, n);
        const float fNormal = GfxDot3(a_rVelocity, n);
        // With a unit normal, the normal speed becomes e x its magnitude: -4 with e = 0.5 adds 6
        // and leaves 2, away from the surface.
        HeroAddScaled(a_rVelocity, n, e * std::fabs(fNormal) - fNormal);
        return iResult;
    }
    case CKCollisionQueries::MoveOverlap:
    {
        KV3d p = oContact.m_vPush;
        const float L = 8.0f * a_rHook.m_fTuningSpeed;
        const float fLength2 = GfxDot3(p, p);
        // Compared as squares, so the root is taken just for a push that is too long: a tuning
        // speed of 0.5 bounds it at 4, and a push of length 10 is scaled by 0.4.
        if (L * L < fLength2)
        {
            const float fScale = L / TableSqrt(fLength2);
            p = {p.x * fScale, p.y * fScale, p.z * fScale};
        }
        HeroAddScaled(a_rPosition, p, 1.0f);
        const int iResult = HeroSlide(a_rHook, a_rVelocity, n);
        const float fNormal = GfxDot3(a_rVelocity, n);
        const float fWanted = e * std::fabs(fNormal);
        // A normal speed of -10 with e = 0.5 wants 5 and is raised to 8, so 18 is added along the
        // normal.
        HeroAddScaled(a_rVelocity, n, (fWanted > 8.0f ? fWanted : 8.0f) - fNormal);
        return iResult;
    }
    default:
        return 0;
    }
}

void HeroReattachNode(KHeroMoveHook& a_rHook)
{
    auto* pParent = KFindInPages<CSGBranch>(&CKYellowPages::GetSceneRoot);
    CSGLeaf* pNode = a_rHook.m_pNode;
    // A node without a parent is attached too; the last test keeps the root from becoming its own
    // child.
    if (pNode && pParent && pNode->m_pParent != pParent && pNode != pParent)
    {
        if (pNode->m_pParent)
            pNode->m_pParent->RemoveChild(pNode);
        if (!pNode->m_pParent)
            pParent->AddChild(pNode);
        if (a_rHook.m_pfnRefresh)
            a_rHook.m_pfnRefresh(a_rHook);
    }
    // Cleared on every call, also when the node was already in place or no root was found.
    a_rHook.m_uState &= ~KHeroMoveHook::StateReattached;
}

void RotateAboutAxisDegrees(GfxMatrix& a_rMatrix, float a_fDegrees, const KV3d& a_rAxis)
{
    KV3d vAxis = a_rAxis;
    V3dNormalize(vAxis);
    const float fRadians = a_fDegrees * 0.017453292f;
    const GfxVector3 oAxis = {vAxis.x, vAxis.y, vAxis.z};
    GfxMatrixRotate(&a_rMatrix, &oAxis, 1.0f - std::cos(fRadians), std::sin(fRadians), GfxCombinePost);
}
