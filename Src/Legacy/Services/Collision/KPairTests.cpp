#include "Legacy/Services/Collision/KPairTests.h"

#include "Legacy/Core/KMath.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"

#include <cmath>

namespace
{
using V3 = GfxVector3;

// Times of impact accepted by the moving tests, and the tolerance with which
// the moving-box tests look for the touching face.
constexpr float PairTimeLow = -0.000001f;
constexpr float PairTimeHigh = 1.000001f;
constexpr float PairFaceTolerance = 0.000001f;
constexpr float PairFloatMax = 3.4028235e38f;

V3 PairSub(const V3& a, const V3& b)
{
    return V3{a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 PairAdd(const V3& a, const V3& b)
{
    return V3{a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 PairScale(const V3& a, float s)
{
    return V3{a.x * s, a.y * s, a.z * s};
}
float PairAt(const V3& a, int i)
{
    return i == 0 ? a.x : i == 1 ? a.y : a.z;
}
void PairSetData(CSPairContact* c, std::uint32_t a_uBits)
{
    c->m_uFlags = (c->m_uFlags & ~CSPairContact::DataBits) | a_uBits;
}

// A volume as the tests read it: position, radius field, and the box axes
// (identity for the axis-aligned volumes).
struct SPairBox
{
    V3 m_vCentre;
    V3 m_avAxes[3];
    V3 m_vHalf;
    float m_fRadius;
};

SPairBox PairBoxOf(IKBoundingVolume* a_pVolume, bool a_bOriented)
{
    auto* pBox = static_cast<IKBoundingBox*>(a_pVolume);
    SPairBox o{a_pVolume->GetPosition(),
               {V3{1, 0, 0}, V3{0, 1, 0}, V3{0, 0, 1}},
               pBox->m_vHalfExtents,
               a_pVolume->m_fRadius};
    if (a_bOriented)
        if (const GfxMatrix* pWorld = a_pVolume->GetWorldMatrix())
        {
            o.m_avAxes[0] = pWorld->m_vRight;
            o.m_avAxes[1] = pWorld->m_vUp;
            o.m_avAxes[2] = pWorld->m_vAt;
        }
    return o;
}

// A moving sphere's start (its previous position when it tracks motion)
// and its displacement of this frame.
V3 PairSphereStart(IKBoundingVolume* a_pVolume)
{
    auto* p = static_cast<CKDynamicBoundingSphere*>(a_pVolume);
    return p->TracksMotion() ? p->m_vPrevious : p->GetPosition();
}
V3 PairSphereMotion(IKBoundingVolume* a_pVolume)
{
    return static_cast<CKDynamicBoundingSphere*>(a_pVolume)->m_vDisplacement;
}

// The static tests' quick rejection: on some world axis the positions are
// farther apart than the two radius fields together.
bool PairFarApart(const V3& a, const V3& b, float a_fReach)
{
    return std::fabs(a.x - b.x) > a_fReach || std::fabs(a.y - b.y) > a_fReach ||
           std::fabs(a.z - b.z) > a_fReach;
}

// Overlap at the start of a sphere-sphere test: rel from A to B, distance
// e; the point lies on A's side.
void PairSphereOverlap(const V3& a_vA, const V3& a_vRel, float a_fRadiusA, float s, CSPairContact* c)
{
    const float e = TableSqrt(GfxDot3(a_vRel, a_vRel));
    if (e == 0.0f)
    {
        PairSetData(c, CSPairContact::HasDepth | CSPairContact::HasPoint);
        c->m_vPoint = a_vA;
        c->m_fDepth = s;
        return;
    }
    PairSetData(c, CSPairContact::HasDepth | CSPairContact::HasNormal | CSPairContact::HasPoint);
    c->m_vNormal = PairScale(a_vRel, 1.0f / e);
    c->m_fDepth = s - e;
    c->m_vPoint = PairAdd(a_vA, PairScale(c->m_vNormal, a_fRadiusA - c->m_fDepth * 0.5f));
}

// Sphere A starting at SA with motion gA against sphere B at SA + rel with
// relative motion g (gB - gA).
bool PairSweptSpheres(const V3& a_vStartA, const V3& a_vMotionA, float rA, const V3& rel, const V3& g,
                      float s, CSPairContact* c)
{
    for (int i = 0; i < 3; ++i)
    {
        const float r0 = PairAt(rel, i), r1 = r0 + PairAt(g, i);
        if (std::fmin(r0, r1) > s || std::fmax(r0, r1) < -s)
            return false;
    }
    const float q = GfxDot3(rel, rel);
    if (q <= s * s)
    {
        PairSphereOverlap(a_vStartA, rel, rA, s, c);
        return true;
    }
    if (s == 0.0f)
        return false;
    const float a = GfxDot3(g, g), b = 2.0f * GfxDot3(rel, g), cc = q - s * s;
    float t1 = 0.0f, t2 = 0.0f;
    if (a == 0.0f)
    {
        if (b == 0.0f)
            return false;
        t1 = t2 = -cc / b;
    }
    else
    {
        const float fDisc = b * b - 4.0f * a * cc;
        if (fDisc < 0.0f)
            return false;
        const float fRoot = TableSqrt(fDisc);
        t1 = (-b - fRoot) / (2.0f * a);
        t2 = (-b + fRoot) / (2.0f * a);
    }
    float t = 0.0f;
    if (t2 > t1 && t1 >= PairTimeLow)
    {
        if (t1 > PairTimeHigh)
            return false;
        t = t1;
    }
    else
    {
        if (t2 < PairTimeLow || t2 > PairTimeHigh)
            return false;
        t = t2;
    }
    PairSetData(c, CSPairContact::HasTime | CSPairContact::HasNormal | CSPairContact::HasPoint);
    c->m_fTime = t;
    c->m_vNormal = PairScale(PairAdd(rel, PairScale(g, t)), 1.0f / s);
    c->m_vPoint = PairAdd(PairAdd(a_vStartA, PairScale(a_vMotionA, t)), PairScale(c->m_vNormal, rA));
    return true;
}

bool PairSphereSphere(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, CSPairContact* c)
{
    const V3 vA = a_pA->GetPosition(), vB = a_pB->GetPosition();
    const float s = a_pA->m_fRadius + a_pB->m_fRadius;
    if (PairFarApart(vA, vB, s))
        return false;
    const V3 d = PairSub(vB, vA);
    const float q = GfxDot3(d, d);
    if (q > s * s)
        return false;
    if (TableSqrt(q) == s)
        return false;
    PairSphereOverlap(vA, d, a_pA->m_fRadius, s, c);
    return true;
}

bool PairSphereMovingSphere(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, CSPairContact* c)
{
    const V3 vA = a_pA->GetPosition();
    const V3 rel = PairSub(PairSphereStart(a_pB), vA);
    return PairSweptSpheres(vA, V3{0, 0, 0}, a_pA->m_fRadius, rel, PairSphereMotion(a_pB),
                            a_pA->m_fRadius + a_pB->m_fRadius, c);
}

bool PairMovingSpheres(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, CSPairContact* c)
{
    const V3 vStartA = PairSphereStart(a_pA), vMotionA = PairSphereMotion(a_pA);
    const V3 rel = PairSub(PairSphereStart(a_pB), vStartA);
    const V3 g = PairSub(PairSphereMotion(a_pB), vMotionA);
    return PairSweptSpheres(vStartA, vMotionA, a_pA->m_fRadius, rel, g, a_pA->m_fRadius + a_pB->m_fRadius, c);
}

// A box (centre, axes, half extents, radius field) against a sphere at vB
// of radius r.
bool PairBoxSphereAt(const SPairBox& a_rBox, const V3& vB, float r, CSPairContact* c)
{
    if (PairFarApart(a_rBox.m_vCentre, vB, a_rBox.m_fRadius + r))
        return false;
    const V3 d = PairSub(vB, a_rBox.m_vCentre);
    float afLocal[3], afExcess[3];
    float D = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float L = GfxDot3(a_rBox.m_avAxes[i], d), h = PairAt(a_rBox.m_vHalf, i);
        afLocal[i] = L;
        afExcess[i] = L < -h ? L + h : L > h ? L - h : 0.0f;
        D += afExcess[i] * afExcess[i];
        if (D >= r * r)
            return false;
    }
    const auto Rotate = [&a_rBox](const float(&a_af)[3])
    {
        return PairAdd(
            PairAdd(PairScale(a_rBox.m_avAxes[0], a_af[0]), PairScale(a_rBox.m_avAxes[1], a_af[1])),
            PairScale(a_rBox.m_avAxes[2], a_af[2]));
    };
    if (D > 0.0f)
    {
        const float fRoot = TableSqrt(D);
        PairSetData(c, CSPairContact::HasDepth | CSPairContact::HasNormal | CSPairContact::HasPoint);
        c->m_fDepth = r - fRoot;
        c->m_vNormal = PairScale(Rotate(afExcess), 1.0f / fRoot);
        c->m_vPoint = PairSub(vB, PairScale(c->m_vNormal, r - c->m_fDepth * 0.5f));
        return true;
    }
    float afFace[3];
    float F = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float h = PairAt(a_rBox.m_vHalf, i);
        afFace[i] = afLocal[i] < 0.0f ? h + afLocal[i] : afLocal[i] - h;
        F += afFace[i] * afFace[i];
    }
    if (F == 0.0f)
    {
        PairSetData(c, CSPairContact::HasDepth);
        c->m_fDepth = r;
        return true;
    }
    const float fRoot = TableSqrt(F);
    PairSetData(c, CSPairContact::HasDepth | CSPairContact::HasNormal);
    c->m_fDepth = r + fRoot;
    c->m_vNormal = PairScale(Rotate(afFace), -1.0f / fRoot);
    return true;
}

bool PairBoxSphere(IKBoundingVolume* a_pBox, IKBoundingVolume* a_pSphere, CSPairContact* c)
{
    return PairBoxSphereAt(PairBoxOf(a_pBox, false), a_pSphere->GetPosition(), a_pSphere->m_fRadius, c);
}

bool PairOrientedBoxSphere(IKBoundingVolume* a_pBox, IKBoundingVolume* a_pSphere, CSPairContact* c)
{
    return PairBoxSphereAt(PairBoxOf(a_pBox, true), a_pSphere->GetPosition(), a_pSphere->m_fRadius, c);
}

// A box grown by the sphere's radius against the sphere's swept centre.
bool PairBoxMovingSphereOf(const SPairBox& a_rBox, bool a_bOriented, IKBoundingVolume* a_pSphere,
                           CSPairContact* c)
{
    const V3 S = PairSphereStart(a_pSphere), g = PairSphereMotion(a_pSphere);
    const float r = a_pSphere->m_fRadius;
    const V3 d = PairSub(S, a_rBox.m_vCentre);
    if (a_bOriented)
    {
        const float fReach = a_rBox.m_fRadius + r;
        for (int i = 0; i < 3; ++i)
        {
            const float r0 = PairAt(d, i), r1 = r0 + PairAt(g, i);
            if (std::fmin(r0, r1) > fReach || std::fmax(r0, r1) < -fReach)
                return false;
        }
    }
    float tmin = -PairFloatMax, tmax = PairFloatMax;
    int iEntryAxis = -1;
    float fEntryMotion = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float a = GfxDot3(a_rBox.m_avAxes[i], g), p = GfxDot3(a_rBox.m_avAxes[i], d);
        const float fGrown = PairAt(a_rBox.m_vHalf, i) + r;
        if (a == 0.0f)
        {
            if (p < -fGrown || p > fGrown)
                return false;
            continue;
        }
        const float fEnter = ((a > 0.0f ? -fGrown : fGrown) - p) / a;
        const float fExit = ((a > 0.0f ? fGrown : -fGrown) - p) / a;
        if (fEnter > tmin)
        {
            tmin = fEnter;
            iEntryAxis = i;
            fEntryMotion = a;
        }
        if (fExit < tmax)
            tmax = fExit;
        if (tmin > tmax || tmax < 0.0f)
            return false;
    }
    if (tmin > PairTimeHigh)
        return false;
    if (tmin < PairTimeLow)
        return PairBoxSphereAt(a_rBox, a_pSphere->GetPosition(), r, c);
    PairSetData(c, CSPairContact::HasTime | CSPairContact::HasNormal | CSPairContact::HasPoint);
    c->m_fTime = tmin;
    c->m_vNormal = PairScale(a_rBox.m_avAxes[iEntryAxis], fEntryMotion > 0.0f ? -1.0f : 1.0f);
    c->m_vPoint = PairSub(PairAdd(S, PairScale(g, tmin)), PairScale(c->m_vNormal, r));
    return true;
}

bool PairBoxMovingSphere(IKBoundingVolume* a_pBox, IKBoundingVolume* a_pSphere, CSPairContact* c)
{
    return PairBoxMovingSphereOf(PairBoxOf(a_pBox, false), false, a_pSphere, c);
}

bool PairOrientedBoxMovingSphere(IKBoundingVolume* a_pBox, IKBoundingVolume* a_pSphere, CSPairContact* c)
{
    return PairBoxMovingSphereOf(PairBoxOf(a_pBox, true), true, a_pSphere, c);
}

// The separating-axis test of two boxes: the three axes of each and the
// nine cross products.
bool PairBoxesSeparated(const SPairBox& A, const SPairBox& B)
{
    const V3 T = PairSub(B.m_vCentre, A.m_vCentre);
    const auto Separates = [&A, &B, &T](const V3& L)
    {
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            ra += PairAt(A.m_vHalf, i) * std::fabs(GfxDot3(A.m_avAxes[i], L));
            rb += PairAt(B.m_vHalf, i) * std::fabs(GfxDot3(B.m_avAxes[i], L));
        }
        return std::fabs(GfxDot3(T, L)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (Separates(A.m_avAxes[i]) || Separates(B.m_avAxes[i]))
            return true;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const V3& a = A.m_avAxes[i];
            const V3& b = B.m_avAxes[j];
            if (Separates(V3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}))
                return true;
        }
    return false;
}

bool PairOrientedBoxes(const SPairBox& A, const SPairBox& B, CSPairContact* c)
{
    if (PairFarApart(A.m_vCentre, B.m_vCentre, A.m_fRadius + B.m_fRadius) || PairBoxesSeparated(A, B))
        return false;
    PairSetData(c, 0);
    return true;
}

bool PairOrientedBoxOrientedBox(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, CSPairContact* c)
{
    return PairOrientedBoxes(PairBoxOf(a_pA, true), PairBoxOf(a_pB, true), c);
}

bool PairOrientedBoxBox(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, CSPairContact* c)
{
    return PairOrientedBoxes(PairBoxOf(a_pA, true), PairBoxOf(a_pB, false), c);
}

bool PairBoxBox(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, CSPairContact* c)
{
    const SPairBox A = PairBoxOf(a_pA, false), B = PairBoxOf(a_pB, false);
    float afPoint[3];
    for (int i = 0; i < 3; ++i)
    {
        const float a = PairAt(A.m_vCentre, i), hA = PairAt(A.m_vHalf, i), hB = PairAt(B.m_vHalf, i);
        const float fDelta = PairAt(B.m_vCentre, i) - a;
        const float fOverlap = fDelta > 0.0f ? hA + hB - fDelta : hA + hB + fDelta;
        if (!(fOverlap > 0.0f))
            return false;
        afPoint[i] = fDelta > 0.0f ? a + hA - fOverlap * 0.5f : a - hA + fOverlap * 0.5f;
    }
    PairSetData(c, CSPairContact::HasPoint);
    c->m_vPoint = V3{afPoint[0], afPoint[1], afPoint[2]};
    return true;
}

// Box A against box B moving by v relative to A during the frame.
bool PairSweptBoxes(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, const V3& v, CSPairContact* c)
{
    const SPairBox A = PairBoxOf(a_pA, false), B = PairBoxOf(a_pB, false);
    float tfirst = 0.0f, tlast = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float fAMin = PairAt(A.m_vCentre, i) - PairAt(A.m_vHalf, i);
        const float fAMax = PairAt(A.m_vCentre, i) + PairAt(A.m_vHalf, i);
        const float fBMin = PairAt(B.m_vCentre, i) - PairAt(B.m_vHalf, i);
        const float fBMax = PairAt(B.m_vCentre, i) + PairAt(B.m_vHalf, i);
        const float w = PairAt(v, i);
        const bool bAbove = fBMin > fAMax, bBelow = fAMin > fBMax;
        if (bAbove || bBelow)
        {
            if (bAbove ? !(w < 0.0f) : !(w > 0.0f))
                return false;
            const float fEnter = (bAbove ? fAMax - fBMin : fAMin - fBMax) / w;
            if (fEnter > 1.0f)
                return false;
            tfirst = std::fmax(tfirst, fEnter);
        }
        float fExit = 0.0f;
        if (fAMin < fBMax && w < 0.0f)
            fExit = (fAMin - fBMax) / w;
        else if (fBMin < fAMax && w > 0.0f)
            fExit = (fAMax - fBMin) / w;
        else if (w == 0.0f && !bAbove && !bBelow)
            fExit = 1.0f;
        else
            return false;
        tlast = std::fmin(tlast, fExit);
    }
    if (!(tfirst <= tlast && tfirst > 0.0f))
        return false;
    c->m_fTime = tfirst;
    const V3 vDelta = PairSub(B.m_vCentre, A.m_vCentre);
    for (int i = 0; i < 3; ++i)
    {
        const float fAt = PairAt(vDelta, i) + PairAt(v, i) * tfirst;
        const float fGap = std::fabs(fAt) - (PairAt(A.m_vHalf, i) + PairAt(B.m_vHalf, i));
        if (fGap > -PairFaceTolerance && fGap < PairFaceTolerance)
        {
            PairSetData(c, CSPairContact::HasTime | CSPairContact::HasNormal);
            const float fSign = fAt < 0.0f ? -1.0f : 1.0f;
            c->m_vNormal = V3{i == 0 ? fSign : 0.0f, i == 1 ? fSign : 0.0f, i == 2 ? fSign : 0.0f};
            return true;
        }
    }
    PairSetData(c, CSPairContact::HasTime);
    return true;
}

bool PairBoxMovingBox(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, CSPairContact* c)
{
    return PairSweptBoxes(a_pA, a_pB, static_cast<CKDynamicAABB*>(a_pB)->m_vDisplacement, c);
}

bool PairMovingBoxes(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, CSPairContact* c)
{
    return PairSweptBoxes(a_pA, a_pB,
                          PairSub(static_cast<CKDynamicAABB*>(a_pB)->m_vDisplacement,
                                  static_cast<CKDynamicAABB*>(a_pA)->m_vDisplacement),
                          c);
}

// A cylinder against any other volume taken as a sphere of its radius field
// at its frame position.
bool PairCylinderVolume(IKBoundingVolume* a_pCylinder, IKBoundingVolume* a_pOther, CSPairContact* c)
{
    auto* pCylinder = static_cast<CKAACylinder*>(a_pCylinder);
    const V3 C = a_pCylinder->GetPosition(), B = a_pOther->GetPosition();
    const float rB = a_pOther->m_fRadius, rc = pCylinder->m_fCylinderRadius, hc = pCylinder->m_fHalfHeight;
    if (PairFarApart(C, B, a_pCylinder->m_fRadius + rB))
        return false;
    const float dy = B.y - C.y;
    float m = 0.0f;
    if (dy < -hc)
    {
        if (!(dy + hc > -rB))
            return false;
        m = dy + hc;
    }
    else if (dy > hc)
    {
        if (!(dy - hc < rB))
            return false;
        m = dy - hc;
    }
    const float dx = B.x - C.x, dz = B.z - C.z;
    const float q = dx * dx + dz * dz;
    if (q >= (rB + rc) * (rB + rc))
        return false;
    float u = m * m, fExcessX = 0.0f, fExcessZ = 0.0f;
    if (q > rc * rc)
    {
        const float k = TableSqrt(q);
        u += (k - rc) * (k - rc);
        if (u >= rB * rB)
            return false;
        fExcessX = dx * (1.0f - rc / k);
        fExcessZ = dz * (1.0f - rc / k);
    }
    if (u != 0.0f)
    {
        const float fRoot = TableSqrt(u);
        PairSetData(c, CSPairContact::HasDepth | CSPairContact::HasNormal | CSPairContact::HasPoint);
        c->m_fDepth = rB - fRoot;
        c->m_vNormal = V3{fExcessX / fRoot, m / fRoot, fExcessZ / fRoot};
        c->m_vPoint = PairSub(B, PairScale(c->m_vNormal, rB - c->m_fDepth * 0.5f));
        return true;
    }
    const float l = dy < 0.0f ? dy + hc : dy - hc;
    float fPushX = 1.0f, fPushZ = 0.0f, U = l * l + rc * rc;
    if (q > 0.0f)
    {
        const float k = TableSqrt(q);
        fPushX = dx * (rc / k - 1.0f);
        fPushZ = dz * (rc / k - 1.0f);
        U = l * l + (rc - k) * (rc - k);
    }
    const float fRoot = TableSqrt(U);
    c->m_fDepth = rB + fRoot;
    c->m_vPoint = B;
    if (fRoot == 0.0f)
    {
        // The centre on the rim itself: no direction to push along.
        PairSetData(c, CSPairContact::HasDepth | CSPairContact::HasPoint);
        return true;
    }
    PairSetData(c, CSPairContact::HasDepth | CSPairContact::HasNormal | CSPairContact::HasPoint);
    c->m_vNormal = V3{fPushX / fRoot, -l / fRoot, fPushZ / fRoot};
    return true;
}

bool PairCylinderCylinder(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, CSPairContact* c)
{
    auto* pA = static_cast<CKAACylinder*>(a_pA);
    auto* pB = static_cast<CKAACylinder*>(a_pB);
    const V3 d = PairSub(a_pB->GetPosition(), a_pA->GetPosition());
    const float s = pA->m_fCylinderRadius + pB->m_fCylinderRadius;
    if (std::fabs(d.y) > pA->m_fHalfHeight + pB->m_fHalfHeight || std::fabs(d.x) > s || std::fabs(d.z) > s)
        return false;
    const float q = d.x * d.x + d.z * d.z;
    if (q > s * s)
        return false;
    const float k = TableSqrt(q);
    if (k > 0.0f)
    {
        PairSetData(c, CSPairContact::HasDepth | CSPairContact::HasNormal);
        c->m_vNormal = V3{d.x / k, 0.0f, d.z / k};
        c->m_fDepth = s - k;
        return true;
    }
    PairSetData(c, CSPairContact::HasDepth);
    c->m_fDepth = s;
    return true;
}

// The test with the volumes exchanged, its normal reversed (set or not).
template <KFnPairTest TTest> bool PairMirror(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, CSPairContact* c)
{
    const bool bTouch = TTest(a_pB, a_pA, c);
    c->m_vNormal = V3{-c->m_vNormal.x, -c->m_vNormal.y, -c->m_vNormal.z};
    return bTouch;
}
} // namespace

void KFillPairTestTable(KFnPairTest (&a_apTable)[KPairTestTableSize])
{
    static constexpr KFnPairTest s_apPairTests[KPairTestTableSize] = {
        // 0 sphere
        &PairSphereSphere, &PairMirror<&PairOrientedBoxSphere>, &PairSphereMovingSphere,
        &PairMirror<&PairBoxSphere>, &PairMirror<&PairBoxSphere>, &PairMirror<&PairCylinderVolume>,
        // 1 oriented box
        &PairOrientedBoxSphere, &PairOrientedBoxOrientedBox, &PairOrientedBoxMovingSphere,
        &PairOrientedBoxBox, &PairOrientedBoxBox, &PairMirror<&PairCylinderVolume>,
        // 2 moving sphere
        &PairMirror<&PairSphereMovingSphere>, &PairMirror<&PairOrientedBoxMovingSphere>, &PairMovingSpheres,
        &PairMirror<&PairBoxMovingSphere>, &PairMirror<&PairBoxMovingSphere>,
        &PairMirror<&PairCylinderVolume>,
        // 3 box
        &PairBoxSphere, &PairMirror<&PairOrientedBoxBox>, &PairBoxMovingSphere, &PairBoxBox,
        &PairBoxMovingBox, &PairMirror<&PairCylinderVolume>,
        // 4 moving box
        &PairBoxSphere, &PairMirror<&PairOrientedBoxBox>, &PairBoxMovingSphere,
        &PairMirror<&PairBoxMovingBox>, &PairMovingBoxes, &PairMirror<&PairCylinderVolume>,
        // 5 cylinder
        &PairCylinderVolume, &PairCylinderVolume, &PairCylinderVolume, &PairCylinderVolume,
        &PairCylinderVolume, &PairCylinderCylinder};
    for (int i = 0; i < KPairTestTableSize; ++i)
        a_apTable[i] = s_apPairTests[i];
}

bool KTestVolumePair(const KFnPairTest (&a_apTable)[KPairTestTableSize], IKBoundingVolume* a_pFirst,
                     IKBoundingVolume* a_pSecond, CSPairContact* a_pContact)
{
    if (!a_pFirst || !a_pSecond || !a_pContact)
        return false;
    const int iFirst = a_pFirst->GetVolumeType(), iSecond = a_pSecond->GetVolumeType();
    if (iFirst < 0 || iFirst >= IKBoundingVolume::TypeCount || iSecond < 0 ||
        iSecond >= IKBoundingVolume::TypeCount)
        return false;
    const KFnPairTest pfnTest = a_apTable[iFirst * IKBoundingVolume::TypeCount + iSecond];
    return pfnTest && pfnTest(a_pFirst, a_pSecond, a_pContact);
}
