// The shape operations of oCManualMesh: flat shapes in the horizontal plane
// written into the first part of its mesh buffer.
#include "Engine/Render/Resources/Meshes/oCManualMesh.h"

#include "Kernel/Math/oCSpherical.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oManualMeshShapes
{
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

// The unit horizontal direction from A to B; (0, 0, 1) when A and B are
// (nearly) above each other.
oCVec3 HorizontalDir(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    const oCVec3 v3D(a_v3B.m_fX - a_v3A.m_fX, 0.0f, a_v3B.m_fZ - a_v3A.m_fZ);
    const float fSq = v3D.SquaredLength();
    // The negated comparison also sends a NaN length to the fallback. The limit applies to the
    // squared length, so points closer than about 0.0017 horizontally count as one above the
    // other.
    if (!(fSq > 3e-6f))
        return oCVec3(0.0f, 0.0f, 1.0f);
    return v3D * (1.0f / std::sqrt(fSq));
}

// The unit vector of a 3D difference, (0, 0, 1) when it is (nearly) zero.
oCVec3 UnitOr3dForward(const oCVec3& a_v3D)
{
    const float fSq = a_v3D.SquaredLength();
    if (!(fSq > 3e-6f))
        return oCVec3(0.0f, 0.0f, 1.0f);
    return a_v3D * (1.0f / std::sqrt(fSq));
}

// A quarter turn in the horizontal plane: (0, 0, 1) gives (-1, 0, 0). Y is dropped, so only a
// horizontal unit vector gives a unit side; a sloped one gives a shorter side.
oCVec3 Side(const oCVec3& a_v3D)
{
    return oCVec3(-a_v3D.m_fZ, 0.0f, a_v3D.m_fX);
}

// Angles are in radians from +Z towards +X: 0 lies at (0, 0, r) from the centre and a quarter turn
// at (r, 0, 0).
oCVec3 CirclePoint(const oCVec3& a_v3Centre, float a_fRadius, float a_fAngle)
{
    return a_v3Centre + oCVec3(a_fRadius * std::sin(a_fAngle), 0.0f, a_fRadius * std::cos(a_fAngle));
}

void Put(oSVertex& a_rVertex, const oCVec3& a_v3Position, float a_fU, float a_fV)
{
    a_rVertex.m_v3Position = a_v3Position;
    a_rVertex.m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
    a_rVertex.m_v2TexCoord = oCVec2(a_fU, a_fV);
}

void Put(oSVertex& a_rVertex, const oCVec3& a_v3Position, float a_fU, float a_fV, const oCColor& a_rColor)
{
    Put(a_rVertex, a_v3Position, a_fU, a_fV);
    a_rVertex.m_cColor = a_rColor;
}

// A white vertex of the horizontal plane at (x, 0, z), normal up, written
// as three 16-byte blocks: shapes rebuilt every frame write many of them, and
// field by field the compiler splits such loops into one slow pass per field.
void PutFlatWhite(oSVertex& a_rVertex, float a_fX, float a_fZ, float a_fU, float a_fV)
{
    using oV4 = float __attribute__((vector_size(16)));
    // The blocks rely on the order position, normal, texture coordinate, colour. The assertion
    // checks only the size, so moving a field of oSVertex means changing the blocks too.
    static_assert(sizeof(oSVertex) == 3 * sizeof(oV4), "a vertex is twelve packed floats");
    // Three separate blocks: an array of them would be built on the stack first.
    const oV4 v4Position = {a_fX, 0.0f, a_fZ, 0.0f};
    // The normal (0, 1, 0) is split: its X is the last float of the block before, its Y and Z open
    // this one.
    const oV4 v4NormalUv = {1.0f, 0.0f, a_fU, a_fV};
    const oV4 v4Color = {1.0f, 1.0f, 1.0f, 1.0f};
    auto* pBytes = reinterpret_cast<unsigned char*>(&a_rVertex);
    std::memcpy(pBytes, &v4Position, sizeof(oV4));
    std::memcpy(pBytes + sizeof(oV4), &v4NormalUv, sizeof(oV4));
    std::memcpy(pBytes + 2 * sizeof(oV4), &v4Color, sizeof(oV4));
}

// A quad count computed from outside values: a whole number in
// [0, MaxShapeQuads], or -1 (NaN, negative, too large).
int64_t CheckedQuads(double a_dCount)
{
    // Tested before the cast, since converting a NaN or an out-of-range double to an integer is
    // undefined. The fraction is cut off: 13.45 gives 13.
    if (!(a_dCount >= 0.0) || a_dCount > double(oCManualMesh::MaxShapeQuads))
        return -1;
    return int64_t(a_dCount);
}

// Pairs at distances along the horizontal direction from A: first vertex
// -s w/2 with U 0, second +s w/2 with U 1.
struct oSStripPair
{
    float m_fDistance;
    float m_fV;
    oCColor m_cColor;
};

// Writes 2 * a_uPairs vertices, which the array must hold. Distances may be negative or pass the
// far end, which is how caps stick out. Every pair has the height of A. With a_bColor false the
// pair colours are not read and the vertex colours stay as they were.
void PutAlong(oSVertex* a_pVertices, const oCVec3& a_v3A, const oCVec3& a_v3D, float a_fHalfWidth, const oSStripPair* a_pPairs,
              uint32_t a_uPairs, bool a_bColor)
{
    const oCVec3 v3S = Side(a_v3D) * a_fHalfWidth;
    for (uint32_t k = 0; k < a_uPairs; ++k)
    {
        const oCVec3 v3P = a_v3A + a_v3D * a_pPairs[k].m_fDistance;
        Put(a_pVertices[2 * k], v3P - v3S, 0.0f, a_pPairs[k].m_fV);
        Put(a_pVertices[2 * k + 1], v3P + v3S, 1.0f, a_pPairs[k].m_fV);
        if (a_bColor)
            a_pVertices[2 * k].m_cColor = a_pVertices[2 * k + 1].m_cColor = a_pPairs[k].m_cColor;
    }
}

// Replaces the alpha instead of scaling it; to keep the colour's own alpha in play the caller
// multiplies first, as BuildHighlightedSegment does.
oCColor WithAlpha(const oCColor& a_rColor, float a_fAlpha)
{
    return oCColor(a_rColor.m_fR, a_rColor.m_fG, a_rColor.m_fB, a_fAlpha);
}

// The point of the cubic curve A, C1, C2, B at u.
oCVec3 Bezier(const oCVec3& a_v3A, const oCVec3& a_v3C1, const oCVec3& a_v3C2, const oCVec3& a_v3B, float a_fU)
{
    const float fV = 1.0f - a_fU;
    return a_v3A * (fV * fV * fV) + a_v3C1 * (3.0f * fV * fV * a_fU) + a_v3C2 * (3.0f * fV * a_fU * a_fU) +
           a_v3B * (a_fU * a_fU * a_fU);
}
} // namespace oManualMeshShapes

// Builds one triangle per point around a centre vertex at the origin, stored after the points.
// Four points give the triangles (4, 0, 1), (4, 1, 2), (4, 2, 3) and (4, 3, 0). The radius only
// scales the texture coordinates and moves no point.
void oCManualMesh::BuildFan(const oCVec2* a_pv2Points, std::uint32_t a_uCount, float a_fRadius)
{
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    // The fan rebuilt every frame computes its bounds as it writes its
    // points (the same minimum and maximum, taken in the same order, as the
    // mesh buffer's pass over the vertices), when its mesh is the buffer's
    // only part and is not transformed.
    oSGeometryPartList& rParts = m_pMeshBuffer->m_oParts;
    const oCMatrix4 m4Identity;
    const bool bOwnBounds = !m_pMeshBuffer->m_bFixedBounds && rParts.m_vParts.Count() == 1 &&
                            rParts.m_vParts[0].m_pMesh == pMesh &&
                            std::memcmp(rParts.m_vParts[0].m_m4Transform.m_afValues, m4Identity.m_afValues,
                                        sizeof(m4Identity.m_afValues)) == 0;
    oCVec3 v3Min = oCBox3::Empty().m_v3Min, v3Max = oCBox3::Empty().m_v3Max;
    // Extended with the values as written (x, 0, z), not read back from the
    // vertex just stored. Every point's y is the centre's 0, so y is taken
    // once, with the centre (the same result as once per point).
    const auto fnExtend = [&](float a_fX, float a_fZ) {
        v3Min.m_fX = std::min(v3Min.m_fX, a_fX);
        v3Min.m_fZ = std::min(v3Min.m_fZ, a_fZ);
        v3Max.m_fX = std::max(v3Max.m_fX, a_fX);
        v3Max.m_fZ = std::max(v3Max.m_fZ, a_fZ);
    };
    // A fan has one triangle per point and a quad has two, so this is the same triangle limit as
    // MaxShapeQuads quads.
    if (a_uCount > 2 * MaxShapeQuads)
        EmptyShape(pMesh, "fan of too many points");
    else
    {
        oSVertex* pV = pMesh->SetNbVertices(a_uCount + 1);
        // Maps the circle of this radius onto the full texture: with radius 2, x = -2 gives U 0,
        // the centre 0.5 and x = 2 gives 1.
        const float fInv = 1.0f / (2.0f * a_fRadius);
        oManualMeshShapes::PutFlatWhite(pV[a_uCount], 0.0f, 0.0f, 0.5f, 0.5f);
        for (uint32_t i = 0; i < a_uCount; ++i)
        {
            const oCVec2 v2 = a_pv2Points[i];
            oManualMeshShapes::PutFlatWhite(pV[i], v2.m_fX, v2.m_fY, v2.m_fX * fInv + 0.5f, v2.m_fY * fInv + 0.5f);
            fnExtend(v2.m_fX, v2.m_fY);
        }
        fnExtend(0.0f, 0.0f);
        v3Min.m_fY = std::min(v3Min.m_fY, 0.0f);
        v3Max.m_fY = std::max(v3Max.m_fY, 0.0f);
        oSTriangle* pT = pMesh->SetNbTriangles(a_uCount);
        for (uint32_t i = 0; i < a_uCount; ++i)
            pT[i] = oSTriangle{{a_uCount, i, i + 1}};
        // The loop gave the last triangle the index a_uCount, which is the centre; it has to close
        // on point 0 instead. With no points there is no last triangle, and a_uCount - 1 would
        // wrap.
        if (a_uCount != 0)
            pT[a_uCount - 1].m_au32[2] = 0;
    }
    if (!bOwnBounds)
    {
        EndShape();
        return;
    }
    // This path ends the shape without EndShape. The bounds are stored before the unlock and
    // flagged as fixed while it runs; the flag then returns to false, the value bOwnBounds
    // required.
    m_pMeshBuffer->m_b3Bounds.m_v3Min = v3Min;
    m_pMeshBuffer->m_b3Bounds.m_v3Max = v3Max;
    m_pMeshBuffer->m_bFixedBounds = true;
    m_pMeshBuffer->MarkDirty();
    m_pMeshBuffer->Unlock();
    m_pMeshBuffer->m_bFixedBounds = false;
    RefreshBounds();
}

// Each point gives a pair of vertices square to the segment that arrives at it; the first point
// has none and uses the segment that leaves it. Points almost above each other get the +Z fallback
// of HorizontalDir as their direction.
void oCManualMesh::BuildPolylineRibbon(const oCVec3* a_pv3Points, std::uint32_t a_uCount, const oCColor& a_rColor,
                                       float a_fWidth, float a_fULength, bool a_bSwapUV)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    if (a_uCount < 2)
        EmptyShape(pMesh, "ribbon of fewer than two points");
    else if (a_uCount - 1 > MaxShapeQuads)
        EmptyShape(pMesh, "ribbon of too many points");
    else
    {
        oSVertex* pV = pMesh->SetQuadStrip(a_uCount - 1);
        const float fHalf = a_fWidth * 0.5f;
        float fLength = 0.0f;
        for (uint32_t k = 0; k < a_uCount; ++k)
        {
            const oCVec3& v3P = a_pv3Points[k];
            // Length is measured in 3D, heights included, and the texture advances by 1 per
            // a_fULength: segments of 3 and 4 with a length of 2 give 0, 1.5 and 3.5.
            if (k > 0)
                fLength += oCVec3::Distance(a_pv3Points[k - 1], v3P);
            const oCVec3 v3D = k == 0 ? HorizontalDir(a_pv3Points[0], a_pv3Points[1]) : HorizontalDir(a_pv3Points[k - 1], v3P);
            const oCVec3 v3S = Side(v3D) * fHalf;
            oCVec3 v3First = v3P - v3S;
            oCVec3 v3Second = v3P + v3S;
            // Only inner points join two segments. Both vertices move by the same amount in
            // opposite directions along the arriving segment, so the pair stays centred on the
            // point.
            if (k > 0 && k + 1 < a_uCount)
            {
                const oCVec3 v3Out = UnitOr3dForward(a_pv3Points[k + 1] - v3P);
                const float fHalfTurn = oAngleBetweenXZ(v3D, v3Out) * 0.5f;
                if (fHalfTurn < 1.5707973f)
                {
                    const float fM = std::tan(fHalfTurn) * a_fWidth;
                    v3First = v3First - v3D * fM;
                    v3Second = v3Second + v3D * fM;
                }
            }
            const float fU = fLength / a_fULength;
            if (a_bSwapUV)
            {
                Put(pV[2 * k], v3First, 1.0f, fU, a_rColor);
                Put(pV[2 * k + 1], v3Second, 0.0f, fU, a_rColor);
            }
            else
            {
                Put(pV[2 * k], v3First, fU, 1.0f, a_rColor);
                Put(pV[2 * k + 1], v3Second, fU, 0.0f, a_rColor);
            }
        }
    }
    EndShape();
}

// Draws the curve backwards, from a_fEnd down towards A at u = 0, and counts the texture length
// from that first row. An end of 1 and a step of 0.25 give 4 quads with rows at u = 1, 0.75, 0.5,
// 0.25 and 0.
void oCManualMesh::BuildCurveRibbon(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fHeight, float a_fTension,
                                    float a_fEnd, float a_fWidth, float a_fULength, float a_fStep, const oCColor& a_rColor)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    // The step is tested before the division, so 0 or NaN never reaches it; the test below repeats
    // this to report the case with its own message.
    const int64_t iQuads = a_fStep > 0.0f ? CheckedQuads(double(a_fEnd) / double(a_fStep)) : -1;
    if (!(a_fStep > 0.0f))
        EmptyShape(pMesh, "curve ribbon with a step of 0 or less");
    else if (iQuads < 0)
        EmptyShape(pMesh, "curve ribbon with a negative or too large quad count");
    else
    {
        const uint32_t uQuads = uint32_t(iQuads);
        const oCVec3 v3Lift(0.0f, a_fHeight, 0.0f);
        const oCVec3 v3AB = a_v3B - a_v3A;
        // The control points are moved in from each end by half the tension: 0 puts them over A
        // and B, 1 puts both over the middle. The curve stays below a_fHeight: with A and B level
        // it peaks at three quarters of it, so at 3 for a height of 4.
        const oCVec3 v3C1 = a_v3A + v3AB * (a_fTension * 0.5f) + v3Lift;
        const oCVec3 v3C2 = a_v3B - v3AB * (a_fTension * 0.5f) + v3Lift;
        const oCVec3 v3S = Side(HorizontalDir(a_v3A, a_v3B)) * (a_fWidth * 0.5f);
        oSVertex* pV = pMesh->SetQuadStrip(uQuads);
        float fU = std::clamp(a_fEnd, 0.0f, 1.0f);
        float fLength = 0.0f;
        oCVec3 v3Previous;
        for (uint32_t k = 0; k <= uQuads; ++k)
        {
            const oCVec3 v3Q = Bezier(a_v3A, v3C1, v3C2, a_v3B, fU);
            if (k > 0)
                fLength += oCVec3::Distance(v3Previous, v3Q);
            v3Previous = v3Q;
            const float fTexU = fLength / a_fULength;
            // The first vertex is on the + side because the rows run from B towards A. Relative to
            // that travel it is the same side as in PutAlong, which keeps the triangles facing the
            // same way.
            Put(pV[2 * k], v3Q + v3S, fTexU, 1.0f, a_rColor);
            Put(pV[2 * k + 1], v3Q - v3S, fTexU, 0.0f, a_rColor);
            // Takes off no more than is left, so u never drops below 0. An end of 1.5 with a step
            // of 0.5 gives rows at 1, 0.5, 0 and 0, the last quad having no length.
            fU -= std::min(fU, a_fStep);
        }
    }
    EndShape();
}

void oCManualMesh::BuildSegmentQuad(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCColor& a_rColor, float a_fU0,
                                    float a_fU1, float a_fWidth)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    // Only the side direction comes from the horizontal plane. A and B keep their own heights, so
    // the quad can slope along its length while it stays level across.
    const oCVec3 v3S = Side(HorizontalDir(a_v3A, a_v3B)) * (a_fWidth * 0.5f);
    oSVertex* pV = pMesh->SetQuadStrip(1);
    Put(pV[0], a_v3A - v3S, a_fU0, 0.0f, a_rColor);
    Put(pV[1], a_v3A + v3S, a_fU0, 1.0f, a_rColor);
    Put(pV[2], a_v3B - v3S, a_fU1, 0.0f, a_rColor);
    Put(pV[3], a_v3B + v3S, a_fU1, 1.0f, a_rColor);
    EndShape();
}

void oCManualMesh::BuildSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCWidthColorMeshSettings& a_rSettings,
                                float a_fU0, float a_fU1)
{
    BuildSegmentQuad(a_v3A, a_v3B, a_rSettings.m_Color, a_fU0, a_fU1, a_rSettings.m_fWidth);
}

void oCManualMesh::BuildSegmentQuadAlongV(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fV0, float a_fV1,
                                          float a_fWidth)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    // Taken from the 3D direction, so a slope narrows the quad: for a direction of (0, 0.6, 0.8)
    // and a width of 2 each edge moves out by 0.8.
    const oCVec3 v3S = Side(UnitOr3dForward(a_v3B - a_v3A)) * (a_fWidth * 0.5f);
    oSVertex* pV = pMesh->SetQuadStrip(1);
    Put(pV[0], a_v3A - v3S, 0.0f, a_fV0);
    Put(pV[1], a_v3A + v3S, 1.0f, a_fV0);
    Put(pV[2], a_v3B - v3S, 0.0f, a_fV1);
    Put(pV[3], a_v3B + v3S, 1.0f, a_fV1);
    EndShape();
}

// Only the horizontal part of a_v3Forward counts, and its length does not matter; a vertical or
// zero vector gives a square aligned with +Z. V grows along forward, U along the side vector.
void oCManualMesh::BuildSquare(const oCVec3& a_v3Centre, const oCVec3& a_v3Forward, const oCWidthColorMeshSettings& a_rSettings)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    const float fHalf = a_rSettings.m_fWidth * 0.5f;
    const oCVec3 v3F = HorizontalDir(oCVec3(0.0f, 0.0f, 0.0f), a_v3Forward) * fHalf;
    const oCVec3 v3S = Side(HorizontalDir(oCVec3(0.0f, 0.0f, 0.0f), a_v3Forward)) * fHalf;
    oSVertex* pV = pMesh->SetQuadStrip(1);
    Put(pV[0], a_v3Centre - v3S - v3F, 0.0f, 0.0f, a_rSettings.m_Color);
    Put(pV[1], a_v3Centre + v3S - v3F, 1.0f, 0.0f, a_rSettings.m_Color);
    Put(pV[2], a_v3Centre - v3S + v3F, 0.0f, 1.0f, a_rSettings.m_Color);
    Put(pV[3], a_v3Centre + v3S + v3F, 1.0f, 1.0f, a_rSettings.m_Color);
    EndShape();
}

// Full colour between a_fStart and a_fEnd, the alpha scaled by a_fEndAlpha outside, and a blend of
// length a_fFade on either side. Length 10, start 3, end 6 and fade 1 give rows at 0, 2, 3, 6, 7
// and 10.
void oCManualMesh::BuildHighlightedSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fFade, float a_fStart,
                                           float a_fEnd, const oCColor& a_rColor, float a_fEndAlpha, float a_fV0, float a_fV1,
                                           float a_fWidth)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    const oCVec3 v3D = HorizontalDir(a_v3A, a_v3B);
    const float fL = oCVec3::DistanceXZ(a_v3A, a_v3B);
    const oCColor cFaded = WithAlpha(a_rColor, a_rColor.m_fA * a_fEndAlpha);
    // The distances are neither clamped nor sorted, so the rows stay in order only while a_fFade
    // <= a_fStart <= a_fEnd <= fL - a_fFade.
    const float afDistances[6] = {0.0f, a_fStart - a_fFade, a_fStart, a_fEnd, a_fEnd + a_fFade, fL};
    oSStripPair aPairs[6];
    for (uint32_t k = 0; k < 6; ++k)
        aPairs[k] = {afDistances[k], afDistances[k] / fL * (a_fV1 - a_fV0) + a_fV0, (k == 2 || k == 3) ? a_rColor : cFaded};
    PutAlong(pMesh->SetQuadStrip(5), a_v3A, v3D, a_fWidth * 0.5f, aPairs, 6, true);
    EndShape();
}

void oCManualMesh::BuildFadedSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fFade, const oCColor& a_rColor,
                                     float a_fV0, float a_fV1, float a_fWidth)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    const oCVec3 v3D = HorizontalDir(a_v3A, a_v3B);
    const float fL = oCVec3::DistanceXZ(a_v3A, a_v3B);
    const float fHalf = a_fWidth * 0.5f;
    // With room for both fades the alpha runs 0, 1, 1, 0 over the four rows; the alpha of a_rColor
    // itself is not used.
    if (2.0f * a_fFade <= fL)
    {
        const float afDistances[4] = {0.0f, a_fFade, fL - a_fFade, fL};
        oSStripPair aPairs[4];
        for (uint32_t k = 0; k < 4; ++k)
            aPairs[k] = {afDistances[k], afDistances[k] / fL * (a_fV1 - a_fV0) + a_fV0,
                         WithAlpha(a_rColor, (k == 1 || k == 2) ? 1.0f : 0.0f)};
        PutAlong(pMesh->SetQuadStrip(3), a_v3A, v3D, fHalf, aPairs, 4, true);
    }
    else
    {
        // The fades would overlap, so they meet in the middle at the alpha reached there: length 6
        // with fade 4 peaks at 0.75. At a length of exactly twice the fade this would give 1, so
        // switching branches causes no jump. V is set without dividing by fL, which can be 0 here.
        const oSStripPair aPairs[3] = {{0.0f, a_fV0, WithAlpha(a_rColor, 0.0f)},
                                       {fL * 0.5f, a_fV0 + (a_fV1 - a_fV0) * 0.5f, WithAlpha(a_rColor, fL * 0.5f / a_fFade)},
                                       {fL, a_fV1, WithAlpha(a_rColor, 0.0f)}};
        PutAlong(pMesh->SetQuadStrip(2), a_v3A, v3D, fHalf, aPairs, 3, true);
    }
    EndShape();
}

// V from 0 to 0.5 covers the shaft and 0.5 to 1 the head, a square centred on B. Width 2 and
// length 10 give rows at -1, 9 and 11. When the width exceeds the length only the head is left,
// centred on A. Vertex colours are not written.
void oCManualMesh::BuildArrow(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fWidth)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    const oCVec3 v3D = HorizontalDir(a_v3A, a_v3B);
    const float fL = oCVec3::DistanceXZ(a_v3A, a_v3B);
    const float fHalf = a_fWidth * 0.5f;
    if (a_fWidth <= fL)
    {
        const oSStripPair aPairs[3] = {{-fHalf, 0.0f, {}}, {fL - fHalf, 0.5f, {}}, {fL + fHalf, 1.0f, {}}};
        PutAlong(pMesh->SetQuadStrip(2), a_v3A, v3D, fHalf, aPairs, 3, false);
    }
    else
    {
        const oSStripPair aPairs[2] = {{-fHalf, 0.5f, {}}, {fHalf, 1.0f, {}}};
        PutAlong(pMesh->SetQuadStrip(1), a_v3A, v3D, fHalf, aPairs, 2, false);
    }
    EndShape();
}

// V is split into quarters: the first for the lone square of a segment shorter than its width,
// then start cap, body and end cap. Width 2 and length 10 give rows at -1, 1, 9 and 11, so the
// caps stay square however long the body is.
void oCManualMesh::BuildCappedSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCWidthColorMeshSettings& a_rSettings)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    const oCVec3 v3D = HorizontalDir(a_v3A, a_v3B);
    const float fL = oCVec3::DistanceXZ(a_v3A, a_v3B);
    const float fWidth = a_rSettings.m_fWidth;
    const float fHalf = fWidth * 0.5f;
    const oCColor& rColor = a_rSettings.m_Color;
    if (fWidth <= fL)
    {
        const oSStripPair aPairs[4] = {
            {-fHalf, 0.25f, rColor}, {fHalf, 0.5f, rColor}, {fL - fHalf, 0.75f, rColor}, {fL + fHalf, 1.0f, rColor}};
        PutAlong(pMesh->SetQuadStrip(3), a_v3A, v3D, fHalf, aPairs, 4, true);
    }
    else
    {
        const oSStripPair aPairs[2] = {{-fHalf, 0.0f, rColor}, {fHalf, 0.25f, rColor}};
        PutAlong(pMesh->SetQuadStrip(1), a_v3A, v3D, fHalf, aPairs, 2, true);
    }
    EndShape();
}

// The first and last pairs lie a full turn apart at the same place, but are separate vertices
// because their U can differ. U falls from 1 as the angle grows: at three quarters of a turn, with
// a period of half a turn, it is -0.5, or 0 when clamped.
void oCManualMesh::BuildRing(const oCVec3& a_v3Centre, std::uint32_t a_uSegments, float a_fStartAngle, float a_fUPeriod,
                             bool a_bClampU, float a_fVOffset, const oCColor& a_rInner, const oCColor& a_rOuter,
                             float a_fRadius, float a_fWidth)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    if (a_uSegments == 0)
        EmptyShape(pMesh, "ring of 0 divisions");
    else if (a_uSegments > MaxShapeQuads)
        EmptyShape(pMesh, "ring of too many divisions");
    else
    {
        oSVertex* pV = pMesh->SetQuadStrip(a_uSegments);
        const float fInner = a_fRadius - a_fWidth * 0.5f;
        const float fOuter = a_fRadius + a_fWidth * 0.5f;
        for (uint32_t k = 0; k <= a_uSegments; ++k)
        {
            const float fTheta = float(k) * kTwoPi / float(a_uSegments);
            const float fAngle = fTheta + a_fStartAngle;
            float fU = 0.0f;
            if (a_fUPeriod > 1e-6f)
            {
                const float fT = fTheta / a_fUPeriod;
                fU = 1.0f - (a_bClampU ? std::min(fT, 1.0f) : fT);
            }
            Put(pV[2 * k], CirclePoint(a_v3Centre, fInner, fAngle), fU, a_fVOffset + 1.0f, a_rInner);
            Put(pV[2 * k + 1], CirclePoint(a_v3Centre, fOuter, fAngle), fU, a_fVOffset, a_rOuter);
        }
    }
    EndShape();
}

void oCManualMesh::BuildRingBetweenRadii(const oCVec3& a_v3Centre, std::uint32_t a_uSegments, float a_fStartAngle,
                                         float a_fUPeriod, bool a_bClampU, float a_fVOffset, const oCColor& a_rInner,
                                         const oCColor& a_rOuter, float a_fInnerRadius, float a_fOuterRadius)
{
    // BuildRing takes a middle radius and a width: radii 2 and 6 become 4 and 4, which it turns
    // back into edges at 4 - 2 and 4 + 2.
    BuildRing(a_v3Centre, a_uSegments, a_fStartAngle, a_fUPeriod, a_bClampU, a_fVOffset, a_rInner, a_rOuter,
              (a_fInnerRadius + a_fOuterRadius) * 0.5f, a_fOuterRadius - a_fInnerRadius);
}

void oCManualMesh::BuildFlatCircle(const oCVec3& a_v3Centre, const oCFlatCircleMeshSettings& a_rSettings, float a_fRadius)
{
    // This period repeats the texture m_uMatCycleCount times per turn. A count of 0 gives an
    // infinite period, with which U is 1 all round.
    BuildRing(a_v3Centre, a_rSettings.m_uCircleDivCount, 0.0f, oManualMeshShapes::kTwoPi / float(a_rSettings.m_uMatCycleCount),
              false, 0.0f, a_rSettings.m_ColorInt, a_rSettings.m_ColorExt, a_fRadius, a_rSettings.m_fWidth);
}

void oCManualMesh::BuildArcBand(const oCVec3& a_v3Centre, float a_fStartAngle, float a_fEndAngle, float a_fWidth,
                                float a_fDivisions, float a_fDirection, float a_fULength, float a_fCapLength,
                                float a_fCapURatio, const oCColor& a_rColor, float a_fRadius)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    float fArc = a_fEndAngle - a_fStartAngle;
    if (fArc < 0.0f)
        fArc += kTwoPi;
    float fSign = a_fDirection < 0.0f ? -1.0f : 1.0f;
    // A direction of exactly 0 picks the shorter way round. From 0 to 3 pi / 2 the arc becomes pi
    // / 2 with a negative sign, so the band sweeps from 0 to -pi / 2 and ends at the same place.
    if (a_fDirection == 0.0f && fArc >= kPi)
    {
        fArc = kTwoPi - fArc;
        fSign = -1.0f;
    }
    const bool bCaps = a_fCapLength > 0.0f;
    // The cap length is measured along the arc at a_fRadius, so dividing by the radius gives its
    // angle.
    const float fBeta = a_fCapLength / a_fRadius;
    const float fMiddle = fArc - 2.0f * fBeta;
    // The added 1 makes up for the cut-off fraction; with caps, 3 also adds a quad for each cap.
    // An arc of pi, 32 divisions, radius 4 and caps of 1 leave a middle of about 2.64, so 13.45 +
    // 3 gives 16 quads.
    int64_t iQuads = 0;
    if (bCaps && fMiddle > 0.0f)
        iQuads = CheckedQuads(double(fMiddle) / double(kTwoPi) * double(a_fDivisions) + 3.0);
    else if (bCaps)
        iQuads = 3;
    else
        iQuads = CheckedQuads(double(fArc) / double(kTwoPi) * double(a_fDivisions) + 1.0);
    // A count of 0 is turned away too, since the rows below divide by uQuads. The shape still has
    // to be closed with EndShape before leaving.
    if (iQuads <= 0)
    {
        EmptyShape(pMesh, "arc band with a negative, empty or too large quad count");
        EndShape();
        return;
    }
    const uint32_t uQuads = uint32_t(iQuads);
    oSVertex* pV = pMesh->SetQuadStrip(uQuads);
    // Travelling the other way swaps the sides, so the signed half width puts the first vertex on
    // the outer edge, and fFirstV follows it. The inner edge thus has V 1 and the outer V 0 in
    // both directions, and the triangles face the same way.
    const float fHalf = fSign * a_fWidth * 0.5f;
    for (uint32_t k = 0; k <= uQuads; ++k)
    {
        float fTheta = 0.0f, fU = 0.0f;
        if (!bCaps)
        {
            fTheta = float(k) * fArc / float(uQuads);
            // a_fULength divides the angle, not the arc length: an arc of pi with a value of pi /
            // 2 gives U from 0 to 2. When it is about 0 the texture is spread once over the arc.
            if (a_fULength > 1e-6f)
                fU = std::fabs(fSign * fTheta / a_fULength);
            else if (fArc > 1e-6f)
                fU = std::min(1.0f, std::fabs(fTheta / fArc));
        }
        else if (k == 0)
            fTheta = 0.0f, fU = 0.0f;
        else if (k == uQuads)
            fTheta = fArc, fU = 1.0f;
        else if (k == 1)
        {
            // When the caps leave no middle, rows 1 and 2 of the three quads meet at half the arc
            // and the quad between them has no length. U then stops part way: if half the arc is
            // half of fBeta, each cap shows half of a_fCapURatio.
            fTheta = fMiddle > 0.0f ? fBeta : fArc * 0.5f;
            fU = fMiddle > 0.0f ? a_fCapURatio : fArc * 0.5f / fBeta * a_fCapURatio;
        }
        else if (k == uQuads - 1)
        {
            fTheta = fMiddle > 0.0f ? fArc - fBeta : fArc * 0.5f;
            fU = fMiddle > 0.0f ? 1.0f - a_fCapURatio : 1.0f - fArc * 0.5f / fBeta * a_fCapURatio;
        }
        else
        {
            // Row 1 corresponds to fF 0 and row uQuads - 1 to fF 1, so the inner rows join the cap
            // rows evenly. This branch is reached only with at least 4 quads, so the divisor is
            // not 0.
            const float fF = float(k - 1) / float(uQuads - 2);
            fTheta = fF * fMiddle + fBeta;
            fU = (1.0f - 2.0f * a_fCapURatio) * fF + a_fCapURatio;
        }
        const float fAngle = fSign * (a_fStartAngle + fTheta);
        const float fFirstV = fSign > 0.0f ? 1.0f : 0.0f;
        Put(pV[2 * k], CirclePoint(a_v3Centre, a_fRadius - fHalf, fAngle), fU, fFirstV, a_rColor);
        Put(pV[2 * k + 1], CirclePoint(a_v3Centre, a_fRadius + fHalf, fAngle), fU, 1.0f - fFirstV, a_rColor);
    }
    EndShape();
}

void oCManualMesh::BuildArcBandBetweenRadii(const oCVec3& a_v3Centre, float a_fStartAngle, float a_fEndAngle,
                                            float a_fDivisions, float a_fDirection, float a_fULength, float a_fCapLength,
                                            float a_fCapURatio, const oCColor& a_rColor, float a_fInnerRadius,
                                            float a_fOuterRadius)
{
    BuildArcBand(a_v3Centre, a_fStartAngle, a_fEndAngle, a_fOuterRadius - a_fInnerRadius, a_fDivisions, a_fDirection,
                 a_fULength, a_fCapLength, a_fCapURatio, a_rColor, (a_fInnerRadius + a_fOuterRadius) * 0.5f);
}

void oCManualMesh::BuildBorderedArc(const oCVec3& a_v3Centre, float a_fStartAngle, float a_fEndAngle, float a_fArcWidth,
                                    float a_fArcVLength, float a_fBorderWidth, float a_fBorderULength, float a_fDivisions,
                                    const oCColor& a_rColor, float a_fRadius, float a_fBorderRadius)
{
    using namespace oManualMeshShapes;
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    float fArc = a_fEndAngle - a_fStartAngle;
    if (fArc < 0.0f)
        fArc += kTwoPi;
    // The sine of half the angle that a chord of a_fBorderWidth spans at a_fRadius: width 2 and
    // radius 2 give 0.5, so fBeta is pi / 6. Beyond 1 asin has no result, and the negated test
    // also turns away a NaN.
    const float fSine = a_fBorderWidth / 2.0f / a_fRadius;
    if (!(std::fabs(fSine) <= 1.0f))
    {
        EmptyShape(pMesh, "bordered arc whose border is wider than its diameter");
        EndShape();
        return;
    }
    const float fBeta = std::asin(fSine);
    const float fMiddle = fArc - 2.0f * fBeta;
    const int64_t iQuads = CheckedQuads(double(fMiddle) / double(kTwoPi) * double(a_fDivisions) + 1.0);
    if (iQuads <= 0)
    {
        EmptyShape(pMesh, "bordered arc whose middle angle leaves no quad");
        EndShape();
        return;
    }
    const uint32_t uN = uint32_t(iQuads);
    // The strip comes first, then room for four vertices and four triangles per border. With uN =
    // 5 the strip has vertices 0 to 11 and triangles 0 to 9, the start border 12 to 15 and 10 to
    // 13, the end border 16 to 19 and 14 to 17.
    pMesh->SetQuadStrip(uN);
    oSVertex* pV = pMesh->SetNbVertices(2 * uN + 10);
    oSTriangle* pT = pMesh->SetNbTriangles(2 * uN + 8);
    const float fInner = a_fRadius - a_fArcWidth * 0.5f;
    const float fOuter = a_fRadius + a_fArcWidth * 0.5f;
    for (uint32_t k = 0; k <= uN; ++k)
    {
        const float fF = float(k) / float(uN);
        const float fAngle = fF * fMiddle + fBeta + a_fStartAngle;
        // The strip takes the texture from a_fBorderULength to 1 - a_fBorderULength and leaves the
        // rest on each side to the borders.
        const float fU = fF * (1.0f - 2.0f * a_fBorderULength) + a_fBorderULength;
        Put(pV[2 * k], CirclePoint(a_v3Centre, fInner, fAngle), fU, 1.0f - a_fArcVLength, a_rColor);
        Put(pV[2 * k + 1], CirclePoint(a_v3Centre, fOuter, fAngle), fU, 1.0f, a_rColor);
    }
    // Start border.
    const uint32_t uS = 2 * uN + 2;
    // The border runs parallel to the radius at the start angle instead of narrowing towards the
    // centre. Its last corner is set off by a_fBorderWidth along the tangent, in the direction of
    // growing angle.
    const oCVec3 v3E0(std::sin(a_fStartAngle), 0.0f, std::cos(a_fStartAngle));
    const oCVec3 v3S0 = CirclePoint(a_v3Centre, fOuter, a_fStartAngle - fBeta);
    const oCVec3 v3S2 = v3S0 - v3E0 * (fOuter - a_fBorderRadius);
    Put(pV[uS], v3S0, 0.0f, 1.0f, a_rColor);
    Put(pV[uS + 1], v3S0 - v3E0 * a_fArcWidth, 0.0f, 1.0f - a_fArcVLength, a_rColor);
    Put(pV[uS + 2], v3S2, 0.0f, 0.0f, a_rColor);
    Put(pV[uS + 3], v3S2 + oCVec3(std::cos(a_fStartAngle), 0.0f, -std::sin(a_fStartAngle)) * a_fBorderWidth, a_fBorderULength,
        0.0f, a_rColor);
    // The first two triangles close the gap to strip vertices 0 and 1, which are shared, not
    // copied; the other two carry the border on towards a_fBorderRadius.
    pT[2 * uN] = oSTriangle{{0, uS, 1}};
    pT[2 * uN + 1] = oSTriangle{{0, uS + 1, uS}};
    pT[2 * uN + 2] = oSTriangle{{0, uS + 3, uS + 1}};
    pT[2 * uN + 3] = oSTriangle{{uS + 1, uS + 3, uS + 2}};
    // End border.
    const uint32_t uE = 2 * uN + 6;
    // The end angle is used as given: the full turn that may have been added to fArc makes no
    // difference to sine and cosine.
    const oCVec3 v3E1(std::sin(a_fEndAngle), 0.0f, std::cos(a_fEndAngle));
    const oCVec3 v3End0 = CirclePoint(a_v3Centre, fOuter, a_fEndAngle + fBeta);
    const oCVec3 v3End2 = v3End0 - v3E1 * (fOuter - a_fBorderRadius);
    Put(pV[uE], v3End0, 1.0f, 1.0f, a_rColor);
    Put(pV[uE + 1], v3End0 - v3E1 * a_fArcWidth, 1.0f, 1.0f - a_fArcVLength, a_rColor);
    Put(pV[uE + 2], v3End2, 1.0f, 0.0f, a_rColor);
    Put(pV[uE + 3], v3End2 + oCVec3(-std::cos(a_fEndAngle), 0.0f, std::sin(a_fEndAngle)) * a_fBorderWidth,
        1.0f - a_fBorderULength, 0.0f, a_rColor);
    const uint32_t uLast = 2 * uN;
    // The end border mirrors the start border, so the vertex order is reversed to keep the
    // triangles facing the same way.
    pT[2 * uN + 4] = oSTriangle{{uLast, uLast + 1, uE}};
    pT[2 * uN + 5] = oSTriangle{{uLast, uE, uE + 1}};
    pT[2 * uN + 6] = oSTriangle{{uLast, uE + 1, uE + 3}};
    pT[2 * uN + 7] = oSTriangle{{uE + 1, uE + 2, uE + 3}};
    EndShape();
}

void oCManualMesh::BuildArcWithBorder(const oCVec3& a_v3Centre, float a_fStartAngle, float a_fEndAngle,
                                      const oCArcMeshWithBorderSettings& a_rSettings, float a_fRadius, float a_fBorderRadius)
{
    BuildBorderedArc(a_v3Centre, a_fStartAngle, a_fEndAngle, a_rSettings.m_fArcWidth, a_rSettings.m_fArcVLength,
                     a_rSettings.m_fBorderWidth, a_rSettings.m_fBorderULength, float(a_rSettings.m_uCircleDivCount),
                     a_rSettings.m_Color, a_fRadius, a_fBorderRadius);
}
