#include "Kernel/Math/oBoundingVolumes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace
{
template<bool XZ>
inline float DistSq(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    const float dx = a_v3A.m_fX - a_v3B.m_fX, dz = a_v3A.m_fZ - a_v3B.m_fZ;
    if constexpr (XZ)
        return dx * dx + dz * dz;
    const float dy = a_v3A.m_fY - a_v3B.m_fY;
    return dx * dx + dy * dy + dz * dz;
}

template<bool XZ>
uint32_t Farthest(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCVec3& a_v3From, float& a_rfDistSq)
{
    uint32_t uBest = 0;
    float fBest = -1.0f;
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        const float d = DistSq<XZ>(a_pv3Points[i], a_v3From);
        if (d > fBest)
        {
            fBest = d;
            uBest = i;
        }
    }
    a_rfDistSq = fBest < 0.0f ? 0.0f : fBest;
    return uBest;
}

template<bool XZ>
void BoundingSphere(const oCVec3* a_pv3Points, uint32_t a_uCount, oCVec3& a_rv3Centre, float& a_rfRadius)
{
    if (a_uCount == 0)
    {
        a_rv3Centre = oCVec3();
        a_rfRadius = 0.0f;
        return;
    }
    auto Flat = [](const oCVec3& v) { return XZ ? oCVec3(v.m_fX, 0.0f, v.m_fZ) : v; };
    if (a_uCount == 1)
    {
        a_rv3Centre = Flat(a_pv3Points[0]);
        a_rfRadius = 0.0f;
        return;
    }
    float fDist;
    // F1: the farthest from the first point, among the others.
    const uint32_t uF1 = 1 + Farthest<XZ>(a_pv3Points + 1, a_uCount - 1, a_pv3Points[0], fDist);
    const uint32_t uF2 = Farthest<XZ>(a_pv3Points, a_uCount, a_pv3Points[uF1], fDist);
    const oCVec3 f1 = Flat(a_pv3Points[uF1]), f2 = Flat(a_pv3Points[uF2]);
    oCVec3 c = (f1 + f2) * 0.5f;
    float r = std::sqrt(DistSq<XZ>(f1, f2)) * 0.5f;
    // Each pass takes in the farthest point; the pass count is bounded so
    // that rounding can never keep the loop going.
    for (uint32_t uPass = 0; uPass < a_uCount + 64; ++uPass)
    {
        const uint32_t uQ = Farthest<XZ>(a_pv3Points, a_uCount, c, fDist);
        if (fDist <= r * r + 1e-5f)
            break;
        const oCVec3 q = Flat(a_pv3Points[uQ]);
        const float d = std::sqrt(fDist);
        const float g = (d - r) * 0.5f;
        r = (d + r) * 0.5f;
        if (fDist <= g * g || fDist <= 1e-24f)
            c = q;
        else
            c = c + (q - c) * (g / d);
    }
    a_rv3Centre = c;
    a_rfRadius = r;
}
} // namespace

uint32_t oFarthestPoint(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCVec3& a_v3From, float& a_rfDistSq)
{
    return Farthest<false>(a_pv3Points, a_uCount, a_v3From, a_rfDistSq);
}

uint32_t oFarthestPointXZ(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCVec3& a_v3From, float& a_rfDistSq)
{
    return Farthest<true>(a_pv3Points, a_uCount, a_v3From, a_rfDistSq);
}

void oBoundingSphereOfPoints(const oCVec3* a_pv3Points, uint32_t a_uCount, oCVec3& a_rv3Centre, float& a_rfRadius)
{
    BoundingSphere<false>(a_pv3Points, a_uCount, a_rv3Centre, a_rfRadius);
}

void oBoundingCircleOfPointsXZ(const oCVec3* a_pv3Points, uint32_t a_uCount, oCVec3& a_rv3Centre, float& a_rfRadius)
{
    BoundingSphere<true>(a_pv3Points, a_uCount, a_rv3Centre, a_rfRadius);
}

void oBoundingCylinderOfPoints(const oCVec3* a_pv3Points, uint32_t a_uCount, oCVec3& a_rv3Centre, float& a_rfRadius,
                               float& a_rfHeight)
{
    BoundingSphere<true>(a_pv3Points, a_uCount, a_rv3Centre, a_rfRadius);
    if (a_uCount == 0)
    {
        a_rfHeight = 0.0f;
        return;
    }
    float fMin = a_pv3Points[0].m_fY, fMax = fMin;
    for (uint32_t i = 1; i < a_uCount; ++i)
    {
        fMin = std::min(fMin, a_pv3Points[i].m_fY);
        fMax = std::max(fMax, a_pv3Points[i].m_fY);
    }
    a_rv3Centre.m_fY = (fMin + fMax) * 0.5f;
    a_rfHeight = fMax - fMin;
}

void oBuildIcosphere(uint32_t a_uLevels, oCTVector<oCVec3>& a_rvVertices, oCTVector<oSTriangle>& a_rvTriangles)
{
    const uint32_t uLevels = std::min(a_uLevels, oICOSPHERE_MAX_LEVELS);
    const float a = 0.5257311f, b = 0.8506508f;
    const oCVec3 av3Base[12] = {{-a, b, 0}, {a, b, 0},  {-a, -b, 0}, {a, -b, 0}, {0, -a, b},  {0, a, b},
                                {0, -a, -b}, {0, a, -b}, {b, 0, -a},  {b, 0, a},  {-b, 0, -a}, {-b, 0, a}};
    const oSTriangle aBase[20] = {{{0, 11, 5}}, {{0, 5, 1}},  {{0, 1, 7}},   {{0, 7, 10}}, {{0, 10, 11}},
                                         {{1, 5, 9}},  {{5, 11, 4}}, {{11, 10, 2}}, {{10, 7, 6}}, {{7, 1, 8}},
                                         {{3, 9, 4}},  {{3, 4, 2}},  {{3, 2, 6}},   {{3, 6, 8}},  {{3, 8, 9}},
                                         {{4, 9, 5}},  {{2, 4, 11}}, {{6, 2, 10}},  {{8, 6, 7}},  {{9, 8, 1}}};
    // Final counts: 20 * 4^L triangles; every level adds one vertex per edge
    // (30 * 4^level edges before it).
    uint32_t uTriangles = 20, uVertices = 12;
    for (uint32_t l = 0; l < uLevels; ++l)
    {
        uVertices += uTriangles * 3 / 2;
        uTriangles *= 4;
    }
    a_rvVertices.Clear();
    a_rvTriangles.Clear();
    a_rvVertices.SetCapacity(uVertices);
    a_rvTriangles.SetCapacity(uTriangles);
    for (const oCVec3& v : av3Base)
        a_rvVertices.Add(v);
    for (const oSTriangle& t : aBase)
        a_rvTriangles.Add(t);

    std::unordered_map<uint64_t, uint32_t> oMidpoints;
    auto Midpoint = [&](uint32_t i0, uint32_t i1) {
        const uint64_t uKey = (uint64_t(std::min(i0, i1)) << 32) | std::max(i0, i1);
        const auto it = oMidpoints.find(uKey);
        if (it != oMidpoints.end())
            return it->second;
        oCVec3 m = a_rvVertices[i0] + a_rvVertices[i1];
        m = m * (1.0f / m.Length());
        const uint32_t uIndex = a_rvVertices.Count();
        a_rvVertices.Add(m);
        oMidpoints.emplace(uKey, uIndex);
        return uIndex;
    };
    for (uint32_t l = 0; l < uLevels; ++l)
    {
        const uint32_t uCount = a_rvTriangles.Count();
        for (uint32_t i = 0; i < uCount; ++i)
        {
            const oSTriangle t = a_rvTriangles[i];
            const uint32_t m01 = Midpoint(t.m_au32[0], t.m_au32[1]);
            const uint32_t m12 = Midpoint(t.m_au32[1], t.m_au32[2]);
            const uint32_t m02 = Midpoint(t.m_au32[0], t.m_au32[2]);
            a_rvTriangles.Add({{t.m_au32[0], m01, m02}});
            a_rvTriangles.Add({{t.m_au32[1], m12, m01}});
            a_rvTriangles.Add({{t.m_au32[2], m02, m12}});
            a_rvTriangles[i] = {{m01, m12, m02}};
        }
    }
}
