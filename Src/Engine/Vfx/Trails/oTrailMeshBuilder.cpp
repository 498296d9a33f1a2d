/*
 * Turns the nodes of a tank's trails into one triangle mesh in two passes over the same trails.
 * The first asks PairCount how many vertex pairs each trail needs and sizes the arrays; the second
 * asks again, has BuildStraight or BuildSmooth write the pairs, and joins them with
 * WriteTriangles. The writers do no bounds checks, so both passes must reach the same counts and
 * the trails must not change in between. A smooth trail takes its two edges from Bezier curves
 * over all its nodes, a cost that oTrailSmoothPointCount limits.
 */
#include "Engine/Vfx/Trails/oTrailMeshBuilder.h"

#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Vfx/oCTrailTank.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Serves both as the life below which a first node counts as dead and as the smallest life
// difference the tail cut divides by.
constexpr float LifeEpsilon = 1e-7f;

oCVec3 Lerp(const oCVec3& a, const oCVec3& b, float t)
{
    return a + (b - a) * t;
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Fetch mode's u: life over the trail's life time; a trail without a life
// time has u = 0 (rather than a division by zero).
float FetchU(float a_fLife, float a_fLifeTime)
{
    return a_fLifeTime != 0.0f ? a_fLife / a_fLifeTime : 0.0f;
}

// Joins consecutive pairs into quads, each quad's two triangles written once per winding. With
// first vertex 10 and two pairs, the quad is 10, 11, 12, 13 and gives 10-11-12 and 12-11-13 plus
// their reverses. A single pair writes nothing.
void WriteTriangles(oSTriangle* a_pTriangles, uint32_t a_uFirstVertex, uint32_t a_uPairs)
{
    for (uint32_t k = 0; k + 1 < a_uPairs; ++k)
    {
        const uint32_t p = a_uFirstVertex + 2 * k, q = p + 1, r = p + 2, s = p + 3;
        oSTriangle* t = a_pTriangles + 4 * k;
        t[0] = {{p, q, r}};
        t[1] = {{r, q, p}};
        t[2] = {{r, q, s}};
        t[3] = {{s, q, r}};
    }
}

// Both vertices share u and colour; v is 1 on the plus edge and 0 on the minus edge before the
// offset. The trail's alpha scales the node's alpha only, and the normals are left at zero.
void WritePair(oSVertex* a_pPair, const oCVec3& a_v3Plus, const oCVec3& a_v3Minus, float a_fU, float a_fOffsetX,
               float a_fOffsetY, const float* a_pfColour, float a_fAlpha)
{
    const oCColor c{a_pfColour[0], a_pfColour[1], a_pfColour[2], a_pfColour[3] * a_fAlpha};
    a_pPair[0].m_v3Position = a_v3Plus;
    a_pPair[0].m_v3Normal = oCVec3();
    a_pPair[0].m_v2TexCoord = oCVec2(a_fU + a_fOffsetX, 1.0f + a_fOffsetY);
    a_pPair[0].m_cColor = c;
    a_pPair[1].m_v3Position = a_v3Minus;
    a_pPair[1].m_v3Normal = oCVec3();
    a_pPair[1].m_v2TexCoord = oCVec2(a_fU + a_fOffsetX, a_fOffsetY);
    a_pPair[1].m_cColor = c;
}

// Needs at least two nodes, because the tail cut reads the second one; PairCount returns 0 for
// shorter trails.
void BuildStraight(const oSTrail& a_rTrail, oSVertex* a_pVertices)
{
    const oCTVector<oSTrailNode>& rv = a_rTrail.m_vNodes;
    const uint32_t n = rv.Count();
    const float A = a_rTrail.m_fAlpha;
    for (uint32_t k = 0; k < n; ++k)
    {
        const oSTrailNode& r = rv[k];
        const oCVec3 v3Half = r.GetSide() * r.GetWidth();
        const float fU = a_rTrail.m_bRepeatUv ? r.GetU() : FetchU(r.GetLife(), a_rTrail.m_fLifeTime);
        WritePair(a_pVertices + 2 * k, r.GetPosition() + v3Half, r.GetPosition() - v3Half, fU, r.GetUvOffsetX(),
                  r.GetUvOffsetY(), r.GetColour(), A);
    }
    // The tail cut: a dead first node (the second lives) is drawn where the
    // life crosses zero.
    const oSTrailNode& r0 = rv[0];
    const oSTrailNode& r1 = rv[1];
    const float fLife0 = r0.GetLife(), fLife1 = r1.GetLife();
    if (fLife0 <= -LifeEpsilon)
    {
        // Lives of -0.2 and 0.6 give a difference of -0.8 and t = 0.25, where the interpolated
        // life is 0. Nearly equal lives would divide by almost nothing, so the cut then stays at
        // the first node.
        const float fDiff = fLife0 - fLife1;
        const float t = std::fabs(fDiff) <= LifeEpsilon ? 0.0f : fLife0 / fDiff;
        const oCVec3 v3Centre = Lerp(r0.GetPosition(), r1.GetPosition(), t);
        const oCVec3 v3Half = Lerp(r0.GetSide(), r1.GetSide(), t) * r0.GetWidth();
        const float fU = a_rTrail.m_bRepeatUv ? Lerp(r0.GetU(), r1.GetU(), t) : 0.0f;
        // Overwrites the first pair from the loop above, so this has to come after it. Width,
        // colour and texture offset stay those of the first node.
        WritePair(a_pVertices, v3Centre + v3Half, v3Centre - v3Half, fU, r0.GetUvOffsetX(), r0.GetUvOffsetY(),
                  r0.GetColour(), A);
    }
}

// The point of the Bezier curve whose control points are a_pv3Control at
// parameter t, by de Casteljau's construction in the scratch array.
oCVec3 DeCasteljau(const oCVec3* a_pv3Control, uint32_t n, float t, oCVec3* a_pv3Scratch)
{
    // The first level reads the control points and writes to the scratch array, so the control
    // points survive for the next t. Needs n of at least 2, otherwise nothing is written to the
    // element returned.
    for (uint32_t k = 0; k + 1 < n; ++k)
        a_pv3Scratch[k] = Lerp(a_pv3Control[k], a_pv3Control[k + 1], t);
    // Later levels work in place: going up in k, element k + 1 still holds the previous level's
    // value when it is read.
    for (uint32_t uLevel = n - 1; uLevel > 1; --uLevel)
        for (uint32_t k = 0; k + 1 < uLevel; ++k)
            a_pv3Scratch[k] = Lerp(a_pv3Scratch[k], a_pv3Scratch[k + 1], t);
    return a_pv3Scratch[0];
}

struct oSScratch
{
    std::vector<oCVec3> m_vPlus, m_vMinus, m_vWork;
};

// Needs n and m of at least 2: m - 1 is a divisor below. Positions come from the curve, while
// texture coordinates and colour are interpolated between neighbouring nodes.
void BuildSmooth(const oSTrail& a_rTrail, uint32_t m, oSVertex* a_pVertices, oSScratch& a_rScratch)
{
    const oCTVector<oSTrailNode>& rv = a_rTrail.m_vNodes;
    const uint32_t n = rv.Count();
    const float A = a_rTrail.m_fAlpha;
    const float L = a_rTrail.m_fLifeTime;
    a_rScratch.m_vPlus.resize(n);
    a_rScratch.m_vMinus.resize(n);
    a_rScratch.m_vWork.resize(n);
    for (uint32_t k = 0; k < n; ++k)
    {
        const oCVec3 v3Half = rv[k].GetSide() * rv[k].GetWidth();
        a_rScratch.m_vPlus[k] = rv[k].GetPosition() + v3Half;
        a_rScratch.m_vMinus[k] = rv[k].GetPosition() - v3Half;
    }
    for (uint32_t j = 0; j < m; ++j)
    {
        const float fT = float(j) / float(m);
        const oCVec3 v3Plus = DeCasteljau(a_rScratch.m_vPlus.data(), n, fT, a_rScratch.m_vWork.data());
        const oCVec3 v3Minus = DeCasteljau(a_rScratch.m_vMinus.data(), n, fT, a_rScratch.m_vWork.data());
        // Spreads the points evenly over the node indices: with 3 nodes and 5 points, point 1 gets
        // E = 0.5, halfway between nodes 0 and 1, and point 4 gets E = 2, the last node.
        const float E = float(j) * float(n - 1) / float(m - 1);
        uint32_t i = uint32_t(E);
        if (i > n - 1)
            i = n - 1;
        const float f = E - float(i);
        const oSTrailNode& a = rv[i];
        // At the last node there is no next one, so it is blended with itself.
        const oSTrailNode& b = rv[std::min(i + 1, n - 1)];
        // In fetch mode the first segment starts from life 0 whatever the first node's life is: f
        // = 0.5 and a second node's life of 0.6 give a life of 0.3.
        float fU;
        if (a_rTrail.m_bRepeatUv)
            fU = Lerp(a.GetU(), b.GetU(), f);
        else if (i == 0)
            fU = FetchU(f * b.GetLife(), L);
        else
            fU = FetchU(Lerp(a.GetLife(), b.GetLife(), f), L);
        float afColour[4];
        for (int c = 0; c < 4; ++c)
            afColour[c] = Lerp(a.GetColour()[c], b.GetColour()[c], f);
        WritePair(a_pVertices + 2 * j, v3Plus, v3Minus, fU, Lerp(a.GetUvOffsetX(), b.GetUvOffsetX(), f),
                  Lerp(a.GetUvOffsetY(), b.GetUvOffsetY(), f), afColour, A);
    }
}

// The vertex pairs the trail draws: 0 below two nodes, the curve's points
// when smooth with at least two of them, else one per node.
uint32_t PairCount(const oSTrail& a_rTrail, bool& a_rbSmooth)
{
    const uint32_t n = a_rTrail.m_vNodes.Count();
    a_rbSmooth = false;
    if (n < 2)
        return 0;
    if (a_rTrail.m_bSmoothDraw)
    {
        const uint32_t m = oTrailSmoothPointCount(n, a_rTrail.m_uSmoothSubdivisions, a_rTrail.m_uSmoothMaxPoints);
        if (m >= 2)
        {
            a_rbSmooth = true;
            return m;
        }
    }
    return n;
}
} // namespace

uint32_t oTrailSmoothPointCount(uint32_t a_uNodes, uint32_t a_uSubdivisions, uint32_t a_uMaxPoints)
{
    if (a_uNodes < 2)
        return 0;
    const uint64_t uSub = std::min(a_uSubdivisions, oTRAIL_MAX_SMOOTH_SUBDIVISIONS);
    // Five nodes with 5 subdivisions give 4 x 6 = 24 points. The 64-bit product cannot overflow,
    // as the subdivisions are already clamped.
    uint64_t m = uint64_t(a_uNodes - 1) * (uSub + 1);
    if (a_uMaxPoints != 0)
        m = std::min<uint64_t>(m, a_uMaxPoints);
    m = std::min<uint64_t>(m, oTRAIL_MAX_SMOOTH_POINTS);
    // Each curve point costs the square of the node count: a long trail
    // draws fewer points (the straight ribbon when fewer than two remain).
    const uint64_t uSquare = uint64_t(a_uNodes) * a_uNodes;
    // 1448 nodes still leave 2 points within the budget; 1449 leave 1, which PairCount turns into
    // the straight ribbon.
    return uint32_t(std::min<uint64_t>(m, oTRAIL_SMOOTH_BUDGET / uSquare));
}

oCBox3 oBuildTrailMesh(const oCTrailTank& a_rTank, oSTriangleMesh& a_rMesh)
{
    a_rMesh.Reset();
    oCBox3 b3 = oCBox3::Empty();
    // Count first so that both arrays are sized once.
    uint64_t uVertices = 0, uTriangles = 0;
    for (const oSTrail* p : a_rTank.GetTrails())
    {
        bool bSmooth;
        const uint32_t uPairs = PairCount(*p, bSmooth);
        if (uPairs == 0)
            continue;
        // Summed in 64 bits so that the check against the 32-bit limit below sees the true totals.
        uVertices += 2ull * uPairs;
        uTriangles += 4ull * (uPairs - 1);
    }
    // A mesh's indices are 32-bit: trails past that are not drawn.
    if (uVertices == 0 || uVertices > 0xFFFFFFFFull || uTriangles > 0xFFFFFFFFull)
        return b3;
    oSVertex* pVertices = a_rMesh.SetNbVertices(uint32_t(uVertices));
    oSTriangle* pTriangles = a_rMesh.SetNbTriangles(uint32_t(uTriangles));
    uint32_t uVertex = 0, uTriangle = 0;
    // Kept outside the loop so that smooth trails reuse the same buffers.
    oSScratch oScratch;
    for (const oSTrail* p : a_rTank.GetTrails())
    {
        bool bSmooth;
        const uint32_t uPairs = PairCount(*p, bSmooth);
        if (uPairs == 0)
            continue;
        if (bSmooth)
            BuildSmooth(*p, uPairs, pVertices + uVertex, oScratch);
        else
            BuildStraight(*p, pVertices + uVertex);
        // The indices are absolute in the mesh, so this needs uVertex before it moves past this
        // trail's pairs.
        WriteTriangles(pTriangles + uTriangle, uVertex, uPairs);
        uVertex += 2 * uPairs;
        uTriangle += 4 * (uPairs - 1);
        b3.Union(p->m_b3Box);
    }
    return b3;
}
