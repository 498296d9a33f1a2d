/*
 * Measures, stores, samples and draws a shape that is one of five kinds, centred on the origin
 * with Y as its axis. The queries switch on m_uKind and read that kind's dimensions, with the box
 * as the fallback. A cone has its apex at the bottom, at minus its half height, so cone branches
 * shift points up before using formulas with the apex at the origin. Segment tests narrow a
 * parameter interval with the clip helpers, one surface at a time. Points are taken in the shape's
 * own space; placing it in the world is left to the matrix a caller passes or to m_m4Transform.
 */
#include "Kernel/Math/oCExtentUnion.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oIntersection.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Serialize/oISerializer.h"

#include <algorithm>
#include <cmath>

namespace
{
// GetKindName indexes this table with m_uKind, so the order must follow the kind values.
const oSStringRef g_aKindNames[oCExtentUnion::KindCount] = {"Box", "Sphere", "Cylinder", "Cone", "Capsule"};

// Half extent, along one coordinate axis, of a disc whose unit normal has component a_fAxis on
// that axis: 0.6 with radius 10 gives 0.8 * 10 = 8. The max keeps a component rounded slightly
// past 1 from producing the root of a negative number.
inline float Spread(float a_fAxis, float a_fRadius)
{
    return std::sqrt(std::max(0.0f, 1.0f - a_fAxis * a_fAxis)) * a_fRadius;
}
} // namespace

// Takes half sizes: the box runs from -a_v3Extent to +a_v3Extent. Like the other setters, it
// assigns the kind together with that kind's own dimensions.
void oCExtentUnion::SetBox(const oCVec3& a_v3Extent)
{
    m_uKind = Box;
    m_v3Extent = a_v3Extent;
}

void oCExtentUnion::SetSphere(float a_fRadius)
{
    m_uKind = Sphere;
    m_fSphereRadius = a_fRadius;
}

void oCExtentUnion::SetCylinder(float a_fRadius, float a_fHalfHeight)
{
    m_uKind = Cylinder;
    m_fCylinderRadius = a_fRadius;
    m_fCylinderHalfHeight = a_fHalfHeight;
}

// The angle is in radians, between axis and side. The base radius is not stored but derived as
// tan(angle) times the full height, so changing the height alone also changes the base.
void oCExtentUnion::SetCone(float a_fHalfAngle, float a_fHalfHeight)
{
    m_uKind = Cone;
    m_fConeHalfAngle = a_fHalfAngle;
    m_fConeHalfHeight = a_fHalfHeight;
}

// The height is the full length of the straight part, without the caps and not halved as for the
// cylinder and cone: radius 1 with height 4 spans y from -3 to 3.
void oCExtentUnion::SetCapsule(float a_fRadius, float a_fHeight)
{
    m_uKind = Capsule;
    m_fCapsuleRadius = a_fRadius;
    m_fCapsuleHeight = a_fHeight;
}

float oCExtentUnion::GetHalfHeight() const
{
    switch (m_uKind)
    {
    case Sphere: return m_fSphereRadius;
    case Cylinder: return m_fCylinderHalfHeight;
    case Cone: return m_fConeHalfHeight;
    // The caps are left out here, so radius 1 with height 4 gives 2, while the bounds reach 3.
    case Capsule: return m_fCapsuleHeight * 0.5f;
    default: return m_v3Extent.m_fY;
    }
}

const oSStringRef& oCExtentUnion::GetKindName() const
{
    // A kind out of range reads as a box, matching the default branch of the switches, and keeps
    // the index inside the table.
    return g_aKindNames[m_uKind < KindCount ? m_uKind : Box];
}

oCBox3 oGetShapeBounds(const oCExtentUnion& a_rShape)
{
    switch (a_rShape.m_uKind)
    {
    case oCExtentUnion::Sphere:
    {
        const float r = a_rShape.m_fSphereRadius;
        return {oCVec3(-r, -r, -r), oCVec3(r, r, r)};
    }
    case oCExtentUnion::Cylinder:
    {
        const float r = a_rShape.m_fCylinderRadius, h = a_rShape.m_fCylinderHalfHeight;
        return {oCVec3(-r, -h, -r), oCVec3(r, h, r)};
    }
    case oCExtentUnion::Cone:
    {
        const float h = a_rShape.m_fConeHalfHeight;
        // Base radius at the full height 2h. The box uses it at the apex end too, since a box has
        // one width for all heights: h = 2 at 45 degrees gives a = 4.
        const float a = 2.0f * h * std::tan(a_rShape.m_fConeHalfAngle);
        return {oCVec3(-a, -h, -a), oCVec3(a, h, a)};
    }
    case oCExtentUnion::Capsule:
    {
        const float r = a_rShape.m_fCapsuleRadius, h = a_rShape.m_fCapsuleHeight * 0.5f + r;
        return {oCVec3(-r, -h, -r), oCVec3(r, h, r)};
    }
    default:
        return {-a_rShape.m_v3Extent, a_rShape.m_v3Extent};
    }
}

// Bounds the two end discs, which is enough because the cylinder is their convex hull. Row 1 of
// the frame is the axis and must have unit length for Spread to hold; the two parameters may come
// in either order. An axis along +X from 0 to 5 with radius 2 gives (0, -2, -2) to (5, 2, 2).
oCBox3 oGetCylinderBounds(const oCMatrix4& a_m4Frame, float a_fT0, float a_fT1, float a_fRadius)
{
    const oCVec3 u = a_m4Frame.GetRow(1);
    const oCVec3 T = a_m4Frame.GetTranslation();
    const oCVec3 e0 = T + u * a_fT0, e1 = T + u * a_fT1;
    const oCVec3 s(Spread(u.m_fX, a_fRadius), Spread(u.m_fY, a_fRadius), Spread(u.m_fZ, a_fRadius));
    const oCVec3 lo(std::min(e0.m_fX, e1.m_fX), std::min(e0.m_fY, e1.m_fY), std::min(e0.m_fZ, e1.m_fZ));
    const oCVec3 hi(std::max(e0.m_fX, e1.m_fX), std::max(e0.m_fY, e1.m_fY), std::max(e0.m_fZ, e1.m_fZ));
    return {lo - s, hi + s};
}

// Joins the apex, a bare point, with the box of the base disc; only the base side is widened by
// the spread. The axis must be a unit vector pointing from apex to base.
oCBox3 oGetConeBounds(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle)
{
    const float R = std::tan(a_fHalfAngle) * a_fHeight;
    const oCVec3 B = a_v3Apex + a_v3Axis * a_fHeight;
    const oCVec3 s(Spread(a_v3Axis.m_fX, R), Spread(a_v3Axis.m_fY, R), Spread(a_v3Axis.m_fZ, R));
    const oCVec3& A = a_v3Apex;
    return {oCVec3(std::min(A.m_fX, B.m_fX - s.m_fX), std::min(A.m_fY, B.m_fY - s.m_fY), std::min(A.m_fZ, B.m_fZ - s.m_fZ)),
            oCVec3(std::max(A.m_fX, B.m_fX + s.m_fX), std::max(A.m_fY, B.m_fY + s.m_fY), std::max(A.m_fZ, B.m_fZ + s.m_fZ))};
}

void oGetConeBoundingSphere(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle,
                            oCVec3& a_rv3Centre, float& a_rfRadius)
{
    const float t = std::tan(a_fHalfAngle);
    // Radius of the sphere through both the apex and the base rim, (H^2 + R^2) / 2H with R = H t.
    // Height 4 and t = 0.5 give 2.5: the centre is then 1.5 from the base, whose radius is 2, and
    // the rim is again 2.5 away. This form needs no division, so a zero height gives zero.
    a_rfRadius = a_fHeight * (1.0f + t * t) * 0.5f;
    a_rv3Centre = a_v3Apex + a_v3Axis * a_rfRadius;
}

oCSphere oGetConeBoundingSphere(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle)
{
    oCVec3 v3Centre;
    float fRadius = 0.0f;
    oGetConeBoundingSphere(a_v3Apex, a_v3Axis, a_fHeight, a_fHalfAngle, v3Centre, fRadius);
    return oCSphere(v3Centre, fRadius);
}

// Tests the bounding sphere instead of the cone, so a true result does not prove that the cone
// itself touches the box.
bool oConeBoundsIntersectBox(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle,
                             const oCBox3& a_b3)
{
    oCVec3 v3Centre;
    float fRadius = 0.0f;
    oGetConeBoundingSphere(a_v3Apex, a_v3Axis, a_fHeight, a_fHalfAngle, v3Centre, fRadius);
    return oSphereIntersectsBox(a_b3, v3Centre, fRadius);
}

// ---------------------------------------------------------------------------
// Stored form and queries

namespace
{
// Written ahead of the kind. Serialize compares the value read to decide which fields follow, so a
// change to the stored layout needs a new number and a branch there.
constexpr uint32_t g_uExtentUnionVersion = 2;

// u = v x 32769 / 2^30 for the 15-bit draw v: just below 1 for 32767.
float oExtentUnionDraw(uint32_t& a_ruSeed)
{
    const int32_t iDraw = oRandomDraw(a_ruSeed);
    return float(double(iDraw) * 32769.0 / 1073741824.0);
}

// Stops a dimension at zero when a negative margin exceeds it. Without this, radius 1 with margin
// -3 would become -2, and its square would act like a radius of 2.
float oExtentUnionClamped(float a_f)
{
    return std::max(0.0f, a_f);
}

// The interval [a_rfIn, a_rfOut] of segment parameters narrowed to those with
// a + b t <= 0 (a half-space along the segment). False when it empties.
bool oExtentUnionClipLinear(float a_fA, float a_fB, float& a_rfIn, float& a_rfOut)
{
    // The segment runs parallel to the plane, so the constant decides for its whole length and the
    // division below is avoided.
    if (a_fB == 0.0f)
        return a_fA <= 0.0f;
    // The crossing of the plane. With a rising expression the allowed part lies before it, with a
    // falling one after it: a = -2, b = 4 keeps t up to 0.5.
    const float fT = -a_fA / a_fB;
    if (a_fB > 0.0f)
        a_rfOut = std::min(a_rfOut, fT);
    else
        a_rfIn = std::max(a_rfIn, fT);
    return a_rfIn <= a_rfOut;
}

// The interval narrowed to the parameters with q(t) = A t^2 + B t + C <= 0,
// for a q whose solution set is a single interval (a convex region met by a
// line). A negative A (a double cone's far nappe) keeps the part on the side
// of a_fSideT: the interval that holds it or lies toward it.
bool oExtentUnionClipQuadratic(float a_fA, float a_fB, float a_fC, float& a_rfIn, float& a_rfOut)
{
    // Without a usable square term the formula below would divide by nearly zero. A segment of no
    // length gets here with B = 0 too, so C alone tells whether its point is inside.
    if (std::fabs(a_fA) < 1e-12f)
        return oExtentUnionClipLinear(a_fC, a_fB, a_rfIn, a_rfOut);
    const float fDisc = a_fB * a_fB - 4.0f * a_fA * a_fC;
    // With no real roots q keeps one sign along the whole line, so the interval is either left
    // untouched or rejected.
    if (fDisc < 0.0f)
        return a_fA < 0.0f; // negative everywhere when A < 0
    const float fRoot = std::sqrt(fDisc);
    float fT0 = (-a_fB - fRoot) / (2.0f * a_fA), fT1 = (-a_fB + fRoot) / (2.0f * a_fA);
    // Dividing by a negative A reverses the order of the roots, and the code below relies on fT0
    // being the smaller.
    if (fT0 > fT1)
        std::swap(fT0, fT1);
    if (a_fA > 0.0f)
    {
        a_rfIn = std::max(a_rfIn, fT0);
        a_rfOut = std::min(a_rfOut, fT1);
        return a_rfIn <= a_rfOut;
    }
    // Outside (t0, t1): keep whichever side still meets the interval, the
    // earlier one first.
    if (a_rfIn <= fT0)
    {
        a_rfOut = std::min(a_rfOut, fT0);
        return a_rfIn <= a_rfOut;
    }
    // The interval begins past the first allowed part, so what remains can only start at the
    // second root.
    a_rfIn = std::max(a_rfIn, fT1);
    return a_rfIn <= a_rfOut;
}

// First parameter in [0, 1] of the segment p + t d inside the sphere of
// radius r about c, or a negative value when none.
float oExtentUnionEnterSphere(const oCVec3& a_v3P, const oCVec3& a_v3D, const oCVec3& a_v3C, float a_fR)
{
    const oCVec3 v3M = a_v3P - a_v3C;
    float fIn = 0.0f, fOut = 1.0f;
    // Coefficients of |m + t d|^2 - r^2. From (-4, 0, 0) with d = (8, 0, 0) and r = 2 they are 64,
    // -64 and 12, with roots 0.25 and 0.75, so the entry is 0.25. A start inside the sphere gives
    // 0, because the interval begins there.
    if (!oExtentUnionClipQuadratic(a_v3D.SquaredLength(), 2.0f * oCVec3::Dot(v3M, a_v3D),
                                   v3M.SquaredLength() - a_fR * a_fR, fIn, fOut))
        return -1.0f;
    return fIn;
}

// The same for the cylinder of radius r around Y between heights y0 and y1.
float oExtentUnionEnterCylinder(const oCVec3& a_v3P, const oCVec3& a_v3D, float a_fR, float a_fY0, float a_fY1)
{
    float fIn = 0.0f, fOut = 1.0f;
    // Cuts by the top and bottom planes first; the side is then solved in X and Z only. A vertical
    // segment leaves both fA and fB zero, and fC decides whether it runs within the radius.
    if (!oExtentUnionClipLinear(a_v3P.m_fY - a_fY1, a_v3D.m_fY, fIn, fOut) ||
        !oExtentUnionClipLinear(a_fY0 - a_v3P.m_fY, -a_v3D.m_fY, fIn, fOut))
        return -1.0f;
    const float fA = a_v3D.m_fX * a_v3D.m_fX + a_v3D.m_fZ * a_v3D.m_fZ;
    const float fB = 2.0f * (a_v3P.m_fX * a_v3D.m_fX + a_v3P.m_fZ * a_v3D.m_fZ);
    const float fC = a_v3P.m_fX * a_v3P.m_fX + a_v3P.m_fZ * a_v3P.m_fZ - a_fR * a_fR;
    if (!oExtentUnionClipQuadratic(fA, fB, fC, fIn, fOut))
        return -1.0f;
    return fIn;
}
} // namespace

bool oCExtentUnion::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Read into a copy: a failed read leaves the shape as it was.
    oCExtentUnion oRead(*this);
    uint32_t uVersion = g_uExtentUnionVersion;
    // Object files below minor version 6 have no version word, so their data counts as version 0.
    if (bWriting || a_rSerializer.GetFormatVersion().m_u16Minor >= 6)
    {
        if (!a_rSerializer.SerializeUInt32(&uVersion, nullptr))
            return false;
    }
    else
    {
        uVersion = 0;
    }
    int32_t iKind = int32_t(oRead.m_uKind);
    if (!a_rSerializer.SerializeInt32(&iKind, nullptr))
        return false;
    // Rejected before any dimension is read, since the kind determines how many floats follow.
    if (!bWriting && (iKind < 0 || iKind >= int32_t(KindCount)))
        return false;
    oRead.m_uKind = uint32_t(iKind);
    bool bOk = true;
    switch (oRead.m_uKind)
    {
    case Sphere: bOk = a_rSerializer.SerializeFloat(&oRead.m_fSphereRadius, "Sphere radius"); break;
    case Cylinder:
        bOk = a_rSerializer.SerializeFloat(&oRead.m_fCylinderRadius, "Cylinder radius") &&
              a_rSerializer.SerializeFloat(&oRead.m_fCylinderHalfHeight, "Cylinder half height");
        break;
    case Cone:
        bOk = a_rSerializer.SerializeFloat(&oRead.m_fConeHalfAngle, "Cone half angle") &&
              a_rSerializer.SerializeFloat(&oRead.m_fConeHalfHeight, "Cone half height");
        break;
    case Capsule:
        // Below version 2 no capsule dimensions are read, and the copy keeps those the shape
        // already had.
        if (uVersion >= 2)
            bOk = a_rSerializer.SerializeFloat(&oRead.m_fCapsuleRadius, "Capsule radius") &&
                  a_rSerializer.SerializeFloat(&oRead.m_fCapsuleHeight, "Capsule height");
        break;
    default:
        bOk = a_rSerializer.SerializeFloat(&oRead.m_v3Extent.m_fX, nullptr) &&
              a_rSerializer.SerializeFloat(&oRead.m_v3Extent.m_fY, nullptr) &&
              a_rSerializer.SerializeFloat(&oRead.m_v3Extent.m_fZ, nullptr);
        break;
    }
    if (!bOk)
        return false;
    if (bWriting)
        return true;
    // Version 0 dimensions are made non-negative, so a stored -2 loads as 2. The capsule's are
    // absent from the list because that version reads none.
    if (uVersion == 0)
    {
        float* apf[] = {&oRead.m_v3Extent.m_fX,      &oRead.m_v3Extent.m_fY,         &oRead.m_v3Extent.m_fZ,
                        &oRead.m_fSphereRadius,      &oRead.m_fCylinderRadius,       &oRead.m_fCylinderHalfHeight,
                        &oRead.m_fConeHalfAngle,     &oRead.m_fConeHalfHeight};
        for (float* pf : apf)
            *pf = std::fabs(*pf);
    }
    *this = oRead;
    return true;
}

bool oCExtentUnion::SerializeWithTransform(oISerializer& a_rSerializer)
{
    if (!Serialize(a_rSerializer))
        return false;
    // The matrix follows the shape in the stream and is also read into a copy. If it fails, the
    // old transform stays, but the shape read just before has already been taken over.
    oCMatrix4 m4 = m_m4Transform;
    for (float& f : m4.m_afValues)
        if (!a_rSerializer.SerializeFloat(&f, "value[]"))
            return false;
    m_m4Transform = m4;
    return true;
}

// Extends the box passed in instead of replacing it, so several shapes can be gathered into one
// box. A caller wanting this shape alone must start from an empty box.
void oCExtentUnion::GetLocalBox(oCBox3& a_rBox) const
{
    const oCBox3 b3 = oGetShapeBounds(*this);
    a_rBox.Grow(b3.m_v3Min);
    a_rBox.Grow(b3.m_v3Max);
}

void oCExtentUnion::GetWorldBox(oCBox3& a_rBox, const oCMatrix4& a_m4Transform) const
{
    // A sphere looks the same under rotation, so the translation alone places it and its bounds
    // stay tight. Any scale in the matrix is not applied to the radius.
    if (m_uKind == Sphere)
    {
        const oCVec3 v3T = a_m4Transform.GetTranslation();
        const oCVec3 v3R(m_fSphereRadius, m_fSphereRadius, m_fSphereRadius);
        a_rBox.Grow(v3T - v3R);
        a_rBox.Grow(v3T + v3R);
        return;
    }
    a_rBox.GrowByTransformedBox(oGetShapeBounds(*this), a_m4Transform);
}

void oCExtentUnion::GetOrientedBox(oCOBox3& a_rOut) const
{
    a_rOut.m_m4Transform = m_m4Transform;
    // Grows the box as well, so whatever a_rOut.m_b3Box held before remains part of the result.
    GetLocalBox(a_rOut.m_b3Box);
}

float oCExtentUnion::GetConeRadius() const
{
    return std::tan(m_fConeHalfAngle) * 2.0f * m_fConeHalfHeight;
}

// Adjusts the dimensions of all kinds, not just the current one. The capsule height is a full
// length and takes the margin twice: radius 1 and height 4 grown by 0.5 become 1.5 and 5. The cone
// keeps its angle, so its base widens through the height.
void oCExtentUnion::Inflate(float a_fMargin)
{
    m_fSphereRadius = oExtentUnionClamped(m_fSphereRadius + a_fMargin);
    m_fCylinderRadius = oExtentUnionClamped(m_fCylinderRadius + a_fMargin);
    m_fCylinderHalfHeight = oExtentUnionClamped(m_fCylinderHalfHeight + a_fMargin);
    m_v3Extent.Set(oExtentUnionClamped(m_v3Extent.m_fX + a_fMargin), oExtentUnionClamped(m_v3Extent.m_fY + a_fMargin),
                   oExtentUnionClamped(m_v3Extent.m_fZ + a_fMargin));
    m_fCapsuleRadius = oExtentUnionClamped(m_fCapsuleRadius + a_fMargin);
    m_fCapsuleHeight = oExtentUnionClamped(m_fCapsuleHeight + 2.0f * a_fMargin);
    m_fConeHalfHeight = oExtentUnionClamped(m_fConeHalfHeight + a_fMargin);
}

void oCExtentUnion::Scale(const oCVec3& a_v3Scale)
{
    // Round kinds have a single radius, so the X or Z factor farther from 1 is applied to it, with
    // Z winning a tie: X 0.5 and Z 1.2 give 0.5.
    const float fRadiusScale =
        std::fabs(a_v3Scale.m_fX - 1.0f) > std::fabs(a_v3Scale.m_fZ - 1.0f) ? a_v3Scale.m_fX : a_v3Scale.m_fZ;
    switch (m_uKind)
    {
    case Box:
        m_v3Extent.Set(m_v3Extent.m_fX * a_v3Scale.m_fX, m_v3Extent.m_fY * a_v3Scale.m_fY,
                       m_v3Extent.m_fZ * a_v3Scale.m_fZ);
        return;
    case Sphere:
    {
        const float fGrowth = std::max({std::fabs(a_v3Scale.m_fX - 1.0f), std::fabs(a_v3Scale.m_fY - 1.0f),
                                        std::fabs(a_v3Scale.m_fZ - 1.0f)});
        m_fSphereRadius *= 1.0f + fGrowth;
        return;
    }
    case Cylinder:
        m_fCylinderHalfHeight *= a_v3Scale.m_fY;
        m_fCylinderRadius *= fRadiusScale;
        return;
    case Capsule:
        m_fCapsuleHeight *= a_v3Scale.m_fY;
        m_fCapsuleRadius *= fRadiusScale;
        return;
    case Cone:
    {
        // Must be taken before the half height changes, because GetConeRadius reads it. The angle
        // is then rebuilt from the new radius and height: half height 2 at 45 degrees, scaled by 2
        // in Y alone, keeps radius 4 over a full height of 8, about 26.6 degrees.
        const float fRadius = GetConeRadius() * fRadiusScale;
        m_fConeHalfHeight *= a_v3Scale.m_fY;
        m_fConeHalfAngle = std::atan2(fRadius, 2.0f * m_fConeHalfHeight);
        return;
    }
    default:
        return;
    }
}

bool oCExtentUnion::Contains(const oCVec3& p, float a_fMargin) const
{
    switch (m_uKind)
    {
    case Sphere:
    {
        const float r = oExtentUnionClamped(m_fSphereRadius + a_fMargin);
        return r * r >= p.SquaredLength();
    }
    case Cylinder:
    {
        const float r = oExtentUnionClamped(m_fCylinderRadius + a_fMargin);
        // The height limit can stay unclamped: if the margin makes it negative, no absolute value
        // passes. The radius is squared and so needs the clamp.
        return std::fabs(p.m_fY) <= m_fCylinderHalfHeight + a_fMargin && r * r >= p.m_fX * p.m_fX + p.m_fZ * p.m_fZ;
    }
    case Cone:
        return oIsPointInConeWithMargin(oCVec3(p.m_fX, p.m_fY + m_fConeHalfHeight, p.m_fZ), 2.0f * m_fConeHalfHeight,
                                        m_fConeHalfAngle, a_fMargin);
    case Capsule:
    {
        const float h = m_fCapsuleHeight * 0.5f;
        // Nearest point on the capsule's axis segment; the distance to it covers the straight part
        // and the caps alike. std::clamp requires -h <= h, so the height must not be negative.
        const float fY = std::clamp(p.m_fY, -h, h);
        const float r = oExtentUnionClamped(m_fCapsuleRadius + a_fMargin);
        return r * r >= oCVec3(p.m_fX, p.m_fY - fY, p.m_fZ).SquaredLength();
    }
    default:
        // The comparisons are strict, unlike those of the sphere, cylinder and capsule: a point
        // exactly on a face counts as outside.
        return std::fabs(p.m_fX) < m_v3Extent.m_fX + a_fMargin && std::fabs(p.m_fY) < m_v3Extent.m_fY + a_fMargin &&
               std::fabs(p.m_fZ) < m_v3Extent.m_fZ + a_fMargin;
    }
}

float oCExtentUnion::SignedDistance(const oCVec3& p) const
{
    oCVec3 v3Normal;
    return SignedDistanceAndNormal(p, v3Normal);
}

// The distance is positive inside, zero on the surface and negative outside, and the normal points
// outward. ClosestPoint relies on both signs for cones.
float oCExtentUnion::SignedDistanceAndNormal(const oCVec3& p, oCVec3& a_rv3Normal) const
{
    switch (m_uKind)
    {
    case Sphere:
    {
        const float fLength = p.Length();
        // The centre has no direction to normalise, so a fixed one is returned instead of dividing
        // by zero.
        if (fLength <= 1e-7f)
            a_rv3Normal.Set(0.0f, 1.0f, 0.0f);
        else
            a_rv3Normal = p * (1.0f / fLength);
        return m_fSphereRadius - fLength;
    }
    case Cylinder:
    {
        const float fRho = p.LengthXZ();
        const float fSide = m_fCylinderRadius - fRho;
        const float fCap = m_fCylinderHalfHeight - std::fabs(p.m_fY);
        // The smaller margin names the face to report. Beyond both cap and side this is the
        // distance to one face, not to the rim: radius 2, half height 1 and the point (5, 5, 0)
        // give -3 and -4, and -4 is returned.
        if (fCap < fSide)
        {
            a_rv3Normal.Set(0.0f, p.m_fY < 0.0f ? -1.0f : 1.0f, 0.0f);
            return fCap;
        }
        if (fRho < 1e-7f)
            a_rv3Normal.Set(1.0f, 0.0f, 0.0f);
        else
            a_rv3Normal.Set(p.m_fX / fRho, 0.0f, p.m_fZ / fRho);
        return fSide;
    }
    case Cone:
        return oConeSignedDistance(oCVec3(p.m_fX, p.m_fY + m_fConeHalfHeight, p.m_fZ), 2.0f * m_fConeHalfHeight,
                                   m_fConeHalfAngle, a_rv3Normal);
    case Capsule:
    {
        const float h = m_fCapsuleHeight * 0.5f;
        const oCVec3 v3Off(p.m_fX, p.m_fY - std::clamp(p.m_fY, -h, h), p.m_fZ);
        const float fLength = v3Off.Length();
        if (fLength <= 1e-7f)
            a_rv3Normal.Set(1.0f, 0.0f, 0.0f);
        else
            a_rv3Normal = v3Off * (1.0f / fLength);
        return m_fCapsuleRadius - fLength;
    }
    default:
    {
        const float afMargin[3] = {m_v3Extent.m_fX - std::fabs(p.m_fX), m_v3Extent.m_fY - std::fabs(p.m_fY),
                                   m_v3Extent.m_fZ - std::fabs(p.m_fZ)};
        // The axis with the least room wins, the lower index on a tie. Extents (1, 2, 3) and the
        // point (0, 1.5, 0) leave 1, 0.5 and 3, so the result is 0.5 with normal +Y.
        int iAxis = 0;
        for (int i = 1; i < 3; ++i)
            if (afMargin[i] < afMargin[iAxis])
                iAxis = i;
        a_rv3Normal.SetZero();
        a_rv3Normal[iAxis] = p[iAxis] < 0.0f ? -1.0f : 1.0f;
        return afMargin[iAxis];
    }
    }
}

oCVec3 oCExtentUnion::ClosestPoint(const oCVec3& p, float a_fMargin) const
{
    switch (m_uKind)
    {
    case Sphere:
    {
        const float r = oExtentUnionClamped(m_fSphereRadius + a_fMargin);
        // A sphere shrunk to nothing answers with its centre. Past this check, a point farther out
        // than r also has a length that can be divided by.
        if (r <= 1e-7f)
            return oCVec3();
        const float fLength = p.Length();
        return fLength <= r ? p : p * (r / fLength);
    }
    case Cylinder:
    {
        const float r = oExtentUnionClamped(m_fCylinderRadius + a_fMargin);
        const float h = oExtentUnionClamped(m_fCylinderHalfHeight + a_fMargin);
        // Height and radius are limited independently, so a point beyond both ends up on the rim,
        // and a point already inside comes back unchanged.
        oCVec3 v3Out(p.m_fX, std::clamp(p.m_fY, -h, h), p.m_fZ);
        const float fRho = p.LengthXZ();
        if (r <= 1e-7f)
        {
            v3Out.m_fX = v3Out.m_fZ = 0.0f;
        }
        else if (fRho > r)
        {
            v3Out.m_fX *= r / fRho;
            v3Out.m_fZ *= r / fRho;
        }
        return v3Out;
    }
    case Capsule:
    {
        const float h = m_fCapsuleHeight * 0.5f;
        const oCVec3 v3Axis(0.0f, std::clamp(p.m_fY, -h, h), 0.0f);
        const float r = oExtentUnionClamped(m_fCapsuleRadius + a_fMargin);
        const oCVec3 v3Off = p - v3Axis;
        const float fLength = v3Off.Length();
        return fLength <= r ? p : v3Axis + v3Off * (r / fLength);
    }
    case Cone:
    {
        oCVec3 v3Normal;
        // A margin moves the surface outward by that much. At distance -3 with margin 1 the sum is
        // -2, and adding the outward normal times -2 moves the point 2 back towards the cone.
        const float fDistance = SignedDistanceAndNormal(p, v3Normal) + a_fMargin;
        return fDistance >= 0.0f ? p : p + v3Normal * fDistance;
    }
    default:
    {
        const oCVec3 e(oExtentUnionClamped(m_v3Extent.m_fX + a_fMargin), oExtentUnionClamped(m_v3Extent.m_fY + a_fMargin),
                       oExtentUnionClamped(m_v3Extent.m_fZ + a_fMargin));
        return oCVec3(std::clamp(p.m_fX, -e.m_fX, e.m_fX), std::clamp(p.m_fY, -e.m_fY, e.m_fY),
                      std::clamp(p.m_fZ, -e.m_fZ, e.m_fZ));
    }
    }
}

bool oCExtentUnion::IntersectSegment(const oCVec3& a_v3Start, const oCVec3& a_v3End, oCVec3* a_pv3Point) const
{
    const oCVec3 d = a_v3End - a_v3Start;
    const oCVec3& p = a_v3Start;
    // Negative means no hit. The entry helpers return -1 on a miss and 0 when the segment starts
    // inside, in which case the reported point is the start itself.
    float fT = -1.0f;
    switch (m_uKind)
    {
    case Sphere: fT = oExtentUnionEnterSphere(p, d, oCVec3(), m_fSphereRadius); break;
    case Cylinder:
        fT = oExtentUnionEnterCylinder(p, d, m_fCylinderRadius, -m_fCylinderHalfHeight, m_fCylinderHalfHeight);
        break;
    case Capsule:
    {
        // The union of the straight part and the two caps: the earliest entry.
        const float h = m_fCapsuleHeight * 0.5f, r = m_fCapsuleRadius;
        const float afT[3] = {oExtentUnionEnterCylinder(p, d, r, -h, h),
                              oExtentUnionEnterSphere(p, d, oCVec3(0.0f, h, 0.0f), r),
                              oExtentUnionEnterSphere(p, d, oCVec3(0.0f, -h, 0.0f), r)};
        // Misses must be skipped, or their -1 would pass for the earliest: -1, 0.4 and 0.25 give
        // 0.25.
        for (float f : afT)
            if (f >= 0.0f && (fT < 0.0f || f < fT))
                fT = f;
        break;
    }
    case Cone:
    {
        // Apex at the origin: 0 <= y' <= 2h and x^2 + z^2 <= (tan a y')^2.
        const float h2 = 2.0f * m_fConeHalfHeight, k = std::tan(m_fConeHalfAngle);
        const oCVec3 q(p.m_fX, p.m_fY + m_fConeHalfHeight, p.m_fZ);
        float fIn = 0.0f, fOut = 1.0f;
        const float k2 = k * k;
        // The height cuts must come first. The squared cone equation also describes a mirrored
        // cone below the apex, and limiting y' to 0 and above removes it before the quadratic
        // chooses a side.
        if (oExtentUnionClipLinear(-q.m_fY, -d.m_fY, fIn, fOut) && oExtentUnionClipLinear(q.m_fY - h2, d.m_fY, fIn, fOut) &&
            oExtentUnionClipQuadratic(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ - k2 * d.m_fY * d.m_fY,
                                      2.0f * (q.m_fX * d.m_fX + q.m_fZ * d.m_fZ - k2 * q.m_fY * d.m_fY),
                                      q.m_fX * q.m_fX + q.m_fZ * q.m_fZ - k2 * q.m_fY * q.m_fY, fIn, fOut))
            fT = fIn;
        break;
    }
    default:
    {
        if (!oIntersectSegmentBox(a_v3Start, a_v3End, -m_v3Extent, m_v3Extent, &fT))
            return false;
        break;
    }
    }
    if (fT < 0.0f)
        return false;
    if (a_pv3Point)
        *a_pv3Point = a_v3Start + d * fT;
    return true;
}

oCVec3 oCExtentUnion::RandomPoint(uint32_t& a_ruSeed, float a_fMargin) const
{
    constexpr float fPi = 3.14159265358979f;
    switch (m_uKind)
    {
    case Sphere:
    {
        const float fPhi = oExtentUnionDraw(a_ruSeed) * 2.0f * fPi - fPi;
        const float fTheta = oExtentUnionDraw(a_ruSeed) * fPi - fPi * 0.5f;
        // Volume grows with the cube of the radius, so the cube root keeps draws from crowding at
        // the centre: a draw of 0.125 lands at half the radius.
        const float d = oExtentUnionClamped(m_fSphereRadius + a_fMargin) * std::cbrt(oExtentUnionDraw(a_ruSeed));
        return oCVec3(std::sin(fPhi) * std::cos(fTheta) * d, std::sin(fTheta) * d, std::cos(fPhi) * std::cos(fTheta) * d);
    }
    case Cylinder:
    {
        const float b = oExtentUnionDraw(a_ruSeed) * 2.0f * fPi - fPi;
        // The area of a disc grows with the square of the radius, hence the square root: a draw of
        // 0.25 gives half the radius.
        const float d = oExtentUnionClamped(m_fCylinderRadius + a_fMargin) * std::sqrt(oExtentUnionDraw(a_ruSeed));
        const float h = oExtentUnionClamped(m_fCylinderHalfHeight + a_fMargin);
        return oCVec3(std::sin(b) * d, -h + oExtentUnionDraw(a_ruSeed) * 2.0f * h, std::cos(b) * d);
    }
    case Cone:
    {
        // Height from the apex by the cube root (volume grows with y'^3),
        // then a point of that level's disc.
        const float b = oExtentUnionDraw(a_ruSeed) * 2.0f * fPi - fPi;
        const float fRadius = std::sqrt(oExtentUnionDraw(a_ruSeed));
        // The margin changes the height while the angle stays. Subtracting this same h below puts
        // the grown cone's apex at -h, keeping it centred on the origin.
        const float h = oExtentUnionClamped(m_fConeHalfHeight + a_fMargin);
        const float y = 2.0f * h * std::cbrt(oExtentUnionDraw(a_ruSeed));
        const float d = std::tan(m_fConeHalfAngle) * y * fRadius;
        return oCVec3(std::sin(b) * d, y - h, std::cos(b) * d);
    }
    case Capsule:
    {
        const float r = oExtentUnionClamped(m_fCapsuleRadius + a_fMargin);
        // Half of the box around the whole capsule, caps included. A point drawn in that box but
        // outside the capsule is pulled onto its surface by ClosestPoint, which needs the same
        // margin to agree on the size.
        const float h = m_fCapsuleHeight * 0.5f + r;
        const float y = -h + oExtentUnionDraw(a_ruSeed) * 2.0f * h;
        const float x = -r + oExtentUnionDraw(a_ruSeed) * 2.0f * r;
        const float z = -r + oExtentUnionDraw(a_ruSeed) * 2.0f * r;
        return ClosestPoint(oCVec3(x, y, z), a_fMargin);
    }
    default:
    {
        const oCVec3 e(oExtentUnionClamped(m_v3Extent.m_fX + a_fMargin), oExtentUnionClamped(m_v3Extent.m_fY + a_fMargin),
                       oExtentUnionClamped(m_v3Extent.m_fZ + a_fMargin));
        // Separate statements fix which draw feeds which coordinate. As arguments of one
        // constructor call in parentheses, their order would be up to the compiler.
        const float z = -e.m_fZ + oExtentUnionDraw(a_ruSeed) * 2.0f * e.m_fZ;
        const float y = -e.m_fY + oExtentUnionDraw(a_ruSeed) * 2.0f * e.m_fY;
        const float x = -e.m_fX + oExtentUnionDraw(a_ruSeed) * 2.0f * e.m_fX;
        return oCVec3(x, y, z);
    }
    }
}

void oCExtentUnion::DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform, const oCColor& a_cColor,
                              bool a_bSolid) const
{
    // Row 1 of the matrix is where the shape's Y axis points in the world; it serves as the cone's
    // axis and as the normal of the rings.
    const oCVec3 v3Origin = a_m4Transform.GetTranslation(), v3Axis = a_m4Transform.GetRow(1);
    if (a_bSolid)
    {
        switch (m_uKind)
        {
        case Sphere:
            a_rDrawer.DrawPlacedSphere(a_m4Transform, m_fSphereRadius, a_cColor);
            return;
        case Cylinder:
            a_rDrawer.DrawPlacedCylinder(a_m4Transform, m_fCylinderRadius, m_fCylinderHalfHeight, a_cColor);
            return;
        case Cone:
            // The drawn cone is given by its apex, so the origin is moved back half the height
            // along the axis and the full height is passed.
            a_rDrawer.DrawConeShape(oCCone(v3Origin - v3Axis * m_fConeHalfHeight, v3Axis, 2.0f * m_fConeHalfHeight,
                                           m_fConeHalfAngle),
                                    a_cColor);
            return;
        case Capsule:
            a_rDrawer.DrawPlacedCapsule(a_m4Transform, m_fCapsuleRadius, m_fCapsuleHeight, a_cColor);
            return;
        default:
            a_rDrawer.DrawPlacedBox(m_v3Extent * -1.0f, m_v3Extent, a_m4Transform, a_cColor);
            return;
        }
    }
    // Without solid drawing, a single outline at the shape's middle height stands for it. For a
    // cone that ring has the base radius although it is drawn at the centre.
    switch (m_uKind)
    {
    case Sphere:
        a_rDrawer.DrawCircleAbout(v3Origin, m_fSphereRadius, v3Axis, a_cColor);
        return;
    case Cylinder:
        a_rDrawer.DrawCircleAbout(v3Origin, m_fCylinderRadius, v3Axis, a_cColor);
        return;
    case Cone:
        a_rDrawer.DrawCircleAbout(v3Origin, GetConeRadius(), v3Axis, a_cColor);
        return;
    case Capsule:
        a_rDrawer.DrawCircleAbout(v3Origin, m_fCapsuleRadius, v3Axis, a_cColor);
        return;
    default:
    {
        const float x = m_v3Extent.m_fX, z = m_v3Extent.m_fZ;
        // The first corner is repeated as the fifth point so that the strip closes. Transforming
        // the corners keeps the rectangle aligned with a rotated box.
        const oCVec3 av3Points[5] = {
            a_m4Transform.TransformPoint(oCVec3(-x, 0.0f, -z)), a_m4Transform.TransformPoint(oCVec3(x, 0.0f, -z)),
            a_m4Transform.TransformPoint(oCVec3(x, 0.0f, z)), a_m4Transform.TransformPoint(oCVec3(-x, 0.0f, z)),
            a_m4Transform.TransformPoint(oCVec3(-x, 0.0f, -z))};
        a_rDrawer.DrawLineStrip(av3Points, 5, a_cColor, 1.0f);
        return;
    }
    }
}
