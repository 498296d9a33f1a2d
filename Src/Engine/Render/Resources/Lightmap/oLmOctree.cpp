#include "Engine/Render/Resources/Lightmap/oLmOctree.h"

#include "Engine/Render/Resources/Lightmap/oCLmMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

oSLmRay::oSLmRay(const oCVec3& a_v3Origin, const oCVec3& a_v3Target, uint32_t a_uSourceFace)
    : m_v3Origin(a_v3Origin), m_v3Target(a_v3Target), m_v3Vector(a_v3Target - a_v3Origin),
      m_uSourceFace(a_uSourceFace)
{
    m_fLength = m_v3Vector.Length();
    if (m_fLength > 0.0f)
        m_v3Direction = m_v3Vector * (1.0f / m_fLength);
}

oCVec3 oSLmRay::HitNormal() const
{
    const oCVec3* pv3N = m_pHitTriangle->m_av3CornerNormals;
    oCVec3 v3N = pv3N[0] * (1.0f - m_fHitT - m_fHitR) + pv3N[1] * m_fHitT + pv3N[2] * m_fHitR;
    v3N.Normalize();
    return v3N;
}

void oSLmRayTriangle::Setup(const oCVec3& a_v3C0, const oCVec3& a_v3C1, const oCVec3& a_v3C2, const oCVec3& a_v3N0,
                            const oCVec3& a_v3N1, const oCVec3& a_v3N2)
{
    for (const oCVec3* pv3 : {&a_v3C0, &a_v3C1, &a_v3C2})
    {
        m_v3BoxMin.Min(*pv3);
        m_v3BoxMax.Max(*pv3);
    }
    m_av3CornerNormals[0] = a_v3N0;
    m_av3CornerNormals[1] = a_v3N1;
    m_av3CornerNormals[2] = a_v3N2;
    m_v3Normal = oCVec3::Cross(a_v3C1 - a_v3C0, a_v3C2 - a_v3C0);
    m_v3Normal.Normalize();
    m_fPlane = oCVec3::Dot(m_v3Normal, a_v3C0);
    const int32_t iAxis = std::abs(oLmDominantAxis(m_v3Normal));
    m_iAxisU = (iAxis + 1) % 3;
    m_iAxisV = (iAxis + 2) % 3;
    m_fCorner0U = a_v3C0[m_iAxisU];
    m_fCorner0V = a_v3C0[m_iAxisV];
    const float fU = a_v3C1[m_iAxisU];
    const float fV = a_v3C2[m_iAxisU];
    const float fW = a_v3C0[m_iAxisU];
    const float fX = a_v3C1[m_iAxisV];
    const float fY = a_v3C2[m_iAxisV];
    const float fZ = a_v3C0[m_iAxisV];
    const float fK = 1.0f / ((fY - fZ) * (fU - fW) - (fX - fZ) * (fV - fW));
    m_fM1 = (fU - fW) * fK;
    m_fM2 = (fV - fW) * fK;
    m_fM3 = (fX - fZ) * fK;
    m_fM4 = (fY - fZ) * fK;
}

bool oSLmRayTriangle::Intersect(oSLmRay& a_rRay) const
{
    const float fG = oCVec3::Dot(m_v3Normal, a_rRay.m_v3Origin) - m_fPlane;
    const float fH = oCVec3::Dot(m_v3Normal, a_rRay.m_v3Target) - m_fPlane;
    if (!(fG > 1e-5f) || !(fH < -1e-5f))
        return false;
    const float fB = -oCVec3::Dot(m_v3Normal, a_rRay.m_v3Vector);
    if (fB < 1e-5f)
        return false;
    const oCVec3 v3P = a_rRay.m_v3Origin + a_rRay.m_v3Vector * (fG / fB);
    a_rRay.m_v3Hit = v3P;
    const float fDu = v3P[m_iAxisU] - m_fCorner0U;
    const float fDv = v3P[m_iAxisV] - m_fCorner0V;
    const float fT = m_fM4 * fDu - m_fM2 * fDv;
    if (!(fT > 0.0f))
        return false;
    const float fR = m_fM1 * fDv - m_fM3 * fDu;
    if (!(fR > 0.0f) || !(fR + fT <= 1.0f))
        return false;
    a_rRay.m_pHitTriangle = this;
    a_rRay.m_fHitT = fT;
    a_rRay.m_fHitR = fR;
    return true;
}

void oCLmOctreeNode::Clear()
{
    delete[] m_pChildren;
    m_pChildren = nullptr;
    m_vTriangles.Clear();
    m_vfPlanes.Clear();
}

namespace
{
constexpr uint32_t kLmPlaneBlock = 8;
constexpr uint32_t kLmPlaneBlockFloats = 4 * kLmPlaneBlock;

// The planes of a leaf's triangles, laid out as oCLmOctreeNode::m_vfPlanes.
void oLmFillPlanes(const oCTVector<oSLmRayTriangle>& a_rvTriangles, oCTVector<float>& a_rvfPlanes)
{
    const uint32_t uBlocks = (a_rvTriangles.Count() + kLmPlaneBlock - 1) / kLmPlaneBlock;
    a_rvfPlanes.Clear();
    for (uint32_t b = 0; b < uBlocks; ++b)
        for (uint32_t uPart = 0; uPart < 4; ++uPart)
            for (uint32_t k = 0; k < kLmPlaneBlock; ++k)
            {
                const uint32_t i = b * kLmPlaneBlock + k;
                // Past the last triangle: a zero normal at offset 1, which
                // no segment's origin is in front of.
                float f = uPart == 3 ? 1.0f : 0.0f;
                if (i < a_rvTriangles.Count())
                {
                    const oSLmRayTriangle& r = a_rvTriangles[i];
                    f = uPart == 0 ? r.m_v3Normal.m_fX : uPart == 1 ? r.m_v3Normal.m_fY
                                                     : uPart == 2 ? r.m_v3Normal.m_fZ
                                                                  : r.m_fPlane;
                }
                a_rvfPlanes.Add(f);
            }
}
} // namespace

void oCLmOctreeNode::Build(const oCTVector<oSLmRayTriangle>& a_rvTriangles, const oCVec3* a_pBoxMin,
                           const oCVec3* a_pBoxMax)
{
    Clear();
    oCVec3 v3UnionMin;
    oCVec3 v3UnionMax;
    for (const oSLmRayTriangle& rTriangle : a_rvTriangles)
    {
        v3UnionMin.Min(rTriangle.m_v3BoxMin);
        v3UnionMax.Max(rTriangle.m_v3BoxMax);
    }
    bool bSplit = true;
    if (a_pBoxMin == nullptr || a_pBoxMax == nullptr)
    {
        m_v3BoxMin = v3UnionMin;
        m_v3BoxMax = v3UnionMax;
    }
    else
    {
        m_v3BoxMin = *a_pBoxMin;
        m_v3BoxMax = *a_pBoxMax;
        bSplit = (v3UnionMax - v3UnionMin).Length() > 4.0f * (m_v3BoxMax - m_v3BoxMin).Length();
    }
    for (const oSLmRayTriangle& rTriangle : a_rvTriangles)
    {
        if (rTriangle.m_v3BoxMin.m_fX <= m_v3BoxMax.m_fX && rTriangle.m_v3BoxMax.m_fX >= m_v3BoxMin.m_fX &&
            rTriangle.m_v3BoxMin.m_fY <= m_v3BoxMax.m_fY && rTriangle.m_v3BoxMax.m_fY >= m_v3BoxMin.m_fY &&
            rTriangle.m_v3BoxMin.m_fZ <= m_v3BoxMax.m_fZ && rTriangle.m_v3BoxMax.m_fZ >= m_v3BoxMin.m_fZ)
            m_vTriangles.Add(rTriangle);
    }
    if (!bSplit || m_vTriangles.IsEmpty())
    {
        oLmFillPlanes(m_vTriangles, m_vfPlanes);
        return;
    }
    const oCVec3 v3Mid = (m_v3BoxMin + m_v3BoxMax) * 0.5f;
    m_pChildren = new oCLmOctreeNode[8];
    for (int i = 0; i < 8; ++i)
    {
        const bool bHighX = (i & 4) != 0;
        const bool bHighY = (i & 2) != 0;
        const bool bHighZ = (i & 1) != 0;
        const oCVec3 v3Min(bHighX ? v3Mid.m_fX : m_v3BoxMin.m_fX, bHighY ? v3Mid.m_fY : m_v3BoxMin.m_fY,
                           bHighZ ? v3Mid.m_fZ : m_v3BoxMin.m_fZ);
        const oCVec3 v3Max(bHighX ? m_v3BoxMax.m_fX : v3Mid.m_fX, bHighY ? m_v3BoxMax.m_fY : v3Mid.m_fY,
                           bHighZ ? m_v3BoxMax.m_fZ : v3Mid.m_fZ);
        m_pChildren[i].Build(m_vTriangles, &v3Min, &v3Max);
    }
    m_vTriangles.Clear();
}

bool oCLmOctreeNode::IsBlocked(oSLmRay& a_rRay) const
{
    float afEntry[3];
    float afExit[3];
    for (int a = 0; a < 3; ++a)
    {
        const float fInverse = 1.0f / a_rRay.m_v3Direction[a];
        afEntry[a] = (m_v3BoxMin[a] - a_rRay.m_v3Origin[a]) * fInverse;
        afExit[a] = (m_v3BoxMax[a] - a_rRay.m_v3Origin[a]) * fInverse;
        if (fInverse < 0.0f)
            std::swap(afEntry[a], afExit[a]);
    }
    if (afEntry[0] > afExit[1] || afEntry[1] > afExit[0])
        return false;
    const float fEntry = std::max(afEntry[0], afEntry[1]);
    const float fExit = std::min(afExit[0], afExit[1]);
    if (fEntry > afExit[2] || afEntry[2] > fExit)
        return false;
    if (!(a_rRay.m_fLength > std::max(fEntry, afEntry[2])) || !(std::min(fExit, afExit[2]) > 0.0f))
        return false;
    if (m_pChildren != nullptr)
    {
        for (int i = 0; i < 8; ++i)
        {
            if (m_pChildren[i].IsBlocked(a_rRay))
                return true;
        }
        return false;
    }
    const uint32_t uCount = m_vTriangles.Count();
    if (m_vfPlanes.Count() != (uCount + kLmPlaneBlock - 1) / kLmPlaneBlock * kLmPlaneBlockFloats)
    {
        for (const oSLmRayTriangle& rTriangle : m_vTriangles)
        {
            if (rTriangle.Intersect(a_rRay))
                return true;
        }
        return false;
    }
    // The plane test of oSLmRayTriangle::Intersect, computed the same way
    // (the same products and sums in the same order), for eight triangles
    // at a time; only those it passes get the full test.
    const float fOx = a_rRay.m_v3Origin.m_fX, fOy = a_rRay.m_v3Origin.m_fY, fOz = a_rRay.m_v3Origin.m_fZ;
    const float fTx = a_rRay.m_v3Target.m_fX, fTy = a_rRay.m_v3Target.m_fY, fTz = a_rRay.m_v3Target.m_fZ;
    const float* pfBlock = m_vfPlanes.Data();
    for (uint32_t uBase = 0; uBase < uCount; uBase += kLmPlaneBlock, pfBlock += kLmPlaneBlockFloats)
    {
        uint32_t uCrossing = 0;
        for (uint32_t k = 0; k < kLmPlaneBlock; ++k)
        {
            const float fNx = pfBlock[k], fNy = pfBlock[kLmPlaneBlock + k], fNz = pfBlock[2 * kLmPlaneBlock + k];
            const float fPlane = pfBlock[3 * kLmPlaneBlock + k];
            const float fG = fNx * fOx + fNy * fOy + fNz * fOz - fPlane;
            const float fH = fNx * fTx + fNy * fTy + fNz * fTz - fPlane;
            uCrossing |= uint32_t((fG > 1e-5f) & (fH < -1e-5f)) << k;
        }
        while (uCrossing != 0)
        {
            const uint32_t k = uint32_t(__builtin_ctz(uCrossing));
            uCrossing &= uCrossing - 1;
            if (m_vTriangles[uBase + k].Intersect(a_rRay))
                return true;
        }
    }
    return false;
}

void oCLmOctreeOcclusionTester::AddTriangle(const oCVec3& a_v3C0, const oCVec3& a_v3C1, const oCVec3& a_v3C2,
                                            const oCVec3& a_v3N0, const oCVec3& a_v3N1, const oCVec3& a_v3N2)
{
    oSLmRayTriangle* pTriangle = m_vTriangles.Add(oSLmRayTriangle());
    pTriangle->Setup(a_v3C0, a_v3C1, a_v3C2, a_v3N0, a_v3N1, a_v3N2);
}
