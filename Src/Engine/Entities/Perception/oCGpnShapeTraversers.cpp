/*
 * Implements the area queries in pairs: UpdateBounds gives the quad tree a flat box that encloses
 * the shape, and Test then decides exactly for a single node. The two must agree, because a node
 * outside the box may never reach Test. A node counts as a disc whose radius comes from Pad, and
 * most shapes are judged on the X-Z plane alone. Cone queries and cone extents share oGpnInSector.
 */
#include "Engine/Entities/Perception/oCGpnShapeTraversers.h"

#include "Kernel/Math/oCBox3.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Works from cheap to costly: first the distance range, then the angle to the axis, and last the
// distance from the node to the sector's straight edge. The pad widens each of these steps.
bool oGpnInSector(const oSGpnNode& a_rNode, const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHalfAngle,
                  float a_fMinDistance, float a_fMaxDistance, float a_fPad)
{
    const float R = a_fMaxDistance;
    if (R == 0.0f)
        return false;
    float fAxisX = a_v3Axis.m_fX, fAxisZ = a_v3Axis.m_fZ;
    const float fAxisSq = fAxisX * fAxisX + fAxisZ * fAxisZ;
    if (fAxisSq > oGpnDegenerateSquaredLength)
    {
        const float fLength = std::sqrt(fAxisSq);
        fAxisX /= fLength;
        fAxisZ /= fLength;
    }
    else
    {
        // An axis with no length on the plane, such as one pointing straight up, is replaced by
        // +Z.
        fAxisX = 0.0f;
        fAxisZ = 1.0f;
    }
    const float fRelX = a_rNode.m_v3Position.m_fX - a_v3Apex.m_fX;
    const float fRelZ = a_rNode.m_v3Position.m_fZ - a_v3Apex.m_fZ;
    const float fDist = std::sqrt(fRelX * fRelX + fRelZ * fRelZ);
    // With range 2 to 10, a node 11 away is kept at pad 1 and dropped at pad 0.5.
    if (fDist - a_fPad > R || a_fMinDistance > fDist + a_fPad)
        return false;
    // The node's disc covers the apex or sits on it. Returning here also keeps a distance near
    // zero out of the division below.
    if (a_fPad > fDist || fDist <= 3e-6f)
        return true;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    const float c = std::clamp((fAxisX * fRelX + fAxisZ * fRelZ) / fDist, -1.0f, 1.0f);
    if (c > std::cos(a_fHalfAngle))
        return true;
    // The centre lies outside the angle, so without a radius nothing can reach in.
    if (a_fPad <= 0.0f)
        return false;
    // Outside the edge: the distance to the edge segment from the minimum to
    // the maximum distance.
    const float fBeta = std::acos(c) - a_fHalfAngle;
    const float s = std::sin(fBeta) * fDist;
    const float k = std::cos(fBeta) * fDist;
    const float e1 = k - a_fMinDistance;
    const float e2 = k - R;
    const float fPadSq = a_fPad * a_fPad;
    // When k falls between the minimum and maximum distance, the nearest edge point is straight
    // across and s alone decides; otherwise the nearest end of the edge does.
    if (e1 >= 0.0f && e2 <= 0.0f)
        return a_fPad >= s;
    if (e1 < 0.0f)
        return fPadSq > e1 * e1 + s * s;
    return fPadSq > e2 * e2 + s * s;
}

void oCGpnAroundPosTraverser::UpdateBounds()
{
    SetQueryBox(oSQuadBox2{m_v3Position.m_fX - m_fMaxRadius, m_v3Position.m_fZ - m_fMaxRadius,
                           m_v3Position.m_fX + m_fMaxRadius, m_v3Position.m_fZ + m_fMaxRadius});
}

bool oCGpnAroundPosTraverser::Test(const oSGpnNode& a_rNode) const
{
    if (m_fMinRadius > 0.0f)
        return a_rNode.IsInRing(m_fMinRadius, m_fMaxRadius, m_v3Position, m_bIgnoreRadius);
    return a_rNode.IsWithin(m_v3Position, m_fMaxRadius, m_bIgnoreRadius);
}

void oCGpnInLineTraverser::Axis(float& a_rfAxisX, float& a_rfAxisZ, float& a_rfLength) const
{
    const float dx = m_v3End.m_fX - m_v3Position.m_fX;
    const float dz = m_v3End.m_fZ - m_v3Position.m_fZ;
    a_rfLength = std::sqrt(dx * dx + dz * dz);
    // A line of almost no length becomes a strip of length 0 facing +Z, so both callers still get
    // a unit axis.
    if (a_rfLength > 3e-6f)
    {
        a_rfAxisX = dx / a_rfLength;
        a_rfAxisZ = dz / a_rfLength;
    }
    else
    {
        a_rfAxisX = 0.0f;
        a_rfAxisZ = 1.0f;
        a_rfLength = 0.0f;
    }
}

void oCGpnInLineTraverser::UpdateBounds()
{
    float fAxisX, fAxisZ, fLength;
    Axis(fAxisX, fAxisZ, fLength);
    const float fHalf = m_fWidth * 0.5f;
    const float fSideX = -fAxisZ * fHalf, fSideZ = fAxisX * fHalf;
    const float fEndX = m_v3Position.m_fX + fAxisX * fLength, fEndZ = m_v3Position.m_fZ + fAxisZ * fLength;
    // The box encloses the four corners of the strip, so it stays correct for a slanted line.
    const float afX[4] = {m_v3Position.m_fX + fSideX, m_v3Position.m_fX - fSideX, fEndX + fSideX, fEndX - fSideX};
    const float afZ[4] = {m_v3Position.m_fZ + fSideZ, m_v3Position.m_fZ - fSideZ, fEndZ + fSideZ, fEndZ - fSideZ};
    SetQueryBox(oSQuadBox2{*std::min_element(afX, afX + 4), *std::min_element(afZ, afZ + 4),
                           *std::max_element(afX, afX + 4), *std::max_element(afZ, afZ + 4)});
}

bool oCGpnInLineTraverser::Test(const oSGpnNode& a_rNode) const
{
    float fAxisX, fAxisZ, L;
    Axis(fAxisX, fAxisZ, L);
    const float fSideX = -fAxisZ, fSideZ = fAxisX;
    const float fPad = a_rNode.Pad(m_bIgnoreRadius);
    const float fRelX = a_rNode.m_v3Position.m_fX - m_v3Position.m_fX;
    const float fRelZ = a_rNode.m_v3Position.m_fZ - m_v3Position.m_fZ;
    const float fHalf = m_fWidth * 0.5f;
    // This is the distance along the line from its start; a node may overhang either end by its
    // pad.
    float t = fAxisX * fRelX + fAxisZ * fRelZ;
    if (t < -fPad || t > L + fPad)
        return false;
    // For a node of almost no radius the sideways distance is enough. With offset X 3, Z 4 and
    // axis +Z, t is 4, the distance 5 and the cosine 0.8, so the node lies 3 to the side and needs
    // a half width of about 3.
    if (fPad < 0.001f)
    {
        const float fDist = std::sqrt(fRelX * fRelX + fRelZ * fRelZ);
        if (fDist <= 1e-7f)
            return true;
        const float c = std::clamp(t / fDist, -1.0f, 1.0f);
        return std::sin(std::acos(c)) * fDist <= fHalf + fPad;
    }
    // Clamping both coordinates gives the point of the strip nearest to the node. With length 10
    // and half width 2, a node 11 along and 3 across is nearest to (10, 2); the squared distance
    // is 2, which pad 1.5 covers with 2.25.
    t = std::clamp(t, 0.0f, L);
    const float s = std::clamp(fSideX * fRelX + fSideZ * fRelZ, -fHalf, fHalf);
    const float dx = m_v3Position.m_fX + fAxisX * t + fSideX * s - a_rNode.m_v3Position.m_fX;
    const float dz = m_v3Position.m_fZ + fAxisZ * t + fSideZ * s - a_rNode.m_v3Position.m_fZ;
    return std::fabs(dx) <= fPad && std::fabs(dz) <= fPad && dx * dx + dz * dz <= fPad * fPad;
}

void oCGpnInConeTraverser::UpdateBounds()
{
    // Up to 90 degrees the sector stays in front of the apex: distance 10 at 30 degrees spans -5
    // to 5 on X and 0 to 10 on Z. Beyond that it reaches behind: at 120 degrees Z starts at -5 and
    // X takes the full distance.
    const float R = m_fMaxDistance, a = m_fHalfAngle;
    oCBox3 oLocal;
    if (a <= 1.5707964f)
        oLocal = oCBox3(oCVec3(-R * std::sin(a), 0.0f, 0.0f), oCVec3(R * std::sin(a), 0.0f, R));
    else
        oLocal = oCBox3(oCVec3(-R, 0.0f, R * std::cos(a)), oCVec3(R, 0.0f, R));
    oCBox3 oWorld;
    // The local box is carried through the frame, and only its X and Z ranges make up the query
    // box.
    oWorld.Transform(oLocal, m_m4Frame);
    SetQueryBox(oSQuadBox2{oWorld.m_v3Min.m_fX, oWorld.m_v3Min.m_fZ, oWorld.m_v3Max.m_fX, oWorld.m_v3Max.m_fZ});
}

bool oCGpnInConeTraverser::Test(const oSGpnNode& a_rNode) const
{
    return oGpnInSector(a_rNode, m_v3Position, m_m4Frame.GetRow(2), m_fHalfAngle, m_fMinDistance, m_fMaxDistance,
                        a_rNode.Pad(m_bIgnoreRadius));
}

void oCGpnInExtentTraverser::UpdateBounds()
{
    oCBox3 oWorld = oCBox3::Empty();
    m_oExtent.GetWorldBox(oWorld, m_oExtent.m_m4Transform);
    SetQueryBox(oSQuadBox2{oWorld.m_v3Min.m_fX, oWorld.m_v3Min.m_fZ, oWorld.m_v3Max.m_fX, oWorld.m_v3Max.m_fZ});
}

bool oCGpnInExtentTraverser::Test(const oSGpnNode& a_rNode) const
{
    const oCMatrix4& T = m_oExtent.m_m4Transform;
    const oCVec3 v3Centre = T.GetTranslation();
    const float fPad = a_rNode.Pad(m_bIgnoreRadius);
    const oCVec3& p = a_rNode.m_v3Position;
    switch (m_oExtent.m_uKind)
    {
    case oCExtentUnion::Box:
    {
        const oCVec3 v3Rel = p - v3Centre;
        float afLocal[3], afClamped[3];
        for (int i = 0; i < 3; ++i)
        {
            const oCVec3 v3Row = T.GetRow(i);
            const float fSq = v3Row.SquaredLength();
            // A row of no length (or one whose inverse overflows) places
            // no volume: nothing is inside.
            if (!(fSq >= FLT_MIN))
                return false;
            // Dividing by the squared row length undoes the scale as well as the rotation: an
            // offset of 6 along a row of length 2 gives 12 / 4 = 3, which compares directly with
            // the unscaled extent.
            afLocal[i] = oCVec3::Dot(v3Rel, v3Row) / fSq;
            if (!std::isfinite(afLocal[i]))
                return false;
            const float fHalf = m_oExtent.m_v3Extent[i];
            afClamped[i] = std::clamp(afLocal[i], -fHalf, fHalf);
        }
        // With the radius ignored the centre itself must lie inside, faces included.
        if (m_bIgnoreRadius)
        {
            for (int i = 0; i < 3; ++i)
                if (afLocal[i] < -m_oExtent.m_v3Extent[i] || afLocal[i] > m_oExtent.m_v3Extent[i])
                    return false;
            return true;
        }
        // The radius must be in the same local units as the coordinates; the length of row 2 sets
        // the scale, so radius 4 with length 2 becomes 2.
        const float fLocalPad = fPad / T.GetRow(2).Length();
        float fSq = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            // This is the gap to the nearest point of the box, and 0 on an axis where the centre
            // is already within the extent.
            const float d = afClamped[i] - afLocal[i];
            if (std::fabs(d) > fLocalPad)
                return false;
            fSq += d * d;
        }
        return fSq <= fLocalPad * fLocalPad;
    }
    case oCExtentUnion::Sphere:
        return a_rNode.IsInSphere(v3Centre, m_oExtent.m_fSphereRadius,
                                  m_oExtent.m_fSphereRadius * m_oExtent.m_fSphereRadius, m_bIgnoreRadius);
    case oCExtentUnion::Cylinder:
    {
        const float fHalf = m_oExtent.m_fCylinderHalfHeight;
        // The cylinder stands upright in the world: only the translation of the transform is used,
        // and the pad extends it at top and bottom.
        if (!(v3Centre.m_fY - fHalf - fPad <= p.m_fY && p.m_fY <= v3Centre.m_fY + fHalf + fPad))
            return false;
        const float r = m_oExtent.m_fCylinderRadius + fPad;
        const float dx = p.m_fX - v3Centre.m_fX, dz = p.m_fZ - v3Centre.m_fZ;
        // Comparing each axis first discards far nodes before the squares are taken.
        if (std::fabs(dx) > r || std::fabs(dz) > r)
            return false;
        return dx * dx + dz * dz <= r * r;
    }
    case oCExtentUnion::Cone:
        // The cone is judged as a flat sector from its translation along row 2, so the node's
        // height plays no part.
        return oGpnInSector(a_rNode, v3Centre, T.GetRow(2), m_oExtent.m_fConeHalfAngle, 0.0f,
                            std::tan(m_oExtent.m_fConeHalfAngle) * 2.0f * m_oExtent.m_fConeHalfHeight, fPad);
    default:
        // Capsules (and unknown kinds) hold no node.
        return false;
    }
}
