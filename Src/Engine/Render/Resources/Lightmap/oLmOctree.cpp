#include "Engine/Render/Resources/Lightmap/oLmOctree.h"

#include "Engine/Render/Resources/Lightmap/oCLmMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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
    m_vfProjections.Clear();
}

namespace
{
constexpr uint32_t kLmPlaneBlock = 8;
constexpr uint32_t kLmPlaneBlockFloats = 4 * kLmPlaneBlock;
constexpr uint32_t kLmProjectionBlockFloats = 7 * kLmPlaneBlock;

uint32_t oLmBlockCount(uint32_t a_uTriangles)
{
    return (a_uTriangles + kLmPlaneBlock - 1) / kLmPlaneBlock;
}

// The planes and projections of a leaf's triangles, laid out as
// oCLmOctreeNode::m_vfPlanes and m_vfProjections.
void oLmFillPlanes(const oCTVector<oSLmRayTriangle>& a_rvTriangles, oCTVector<float>& a_rvfPlanes,
                   oCTVector<float>& a_rvfProjections)
{
    const uint32_t uBlocks = oLmBlockCount(a_rvTriangles.Count());
    a_rvfPlanes.Clear();
    a_rvfProjections.Clear();
    a_rvfPlanes.SetCapacity(uBlocks * kLmPlaneBlockFloats);
    a_rvfProjections.SetCapacity(uBlocks * kLmProjectionBlockFloats);
    for (uint32_t b = 0; b < uBlocks; ++b)
    {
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
        for (uint32_t uPart = 0; uPart < 7; ++uPart)
            for (uint32_t k = 0; k < kLmPlaneBlock; ++k)
            {
                const uint32_t i = b * kLmPlaneBlock + k;
                float f = 0.0f;
                if (i < a_rvTriangles.Count())
                {
                    const oSLmRayTriangle& r = a_rvTriangles[i];
                    const float afParts[7] = {r.m_fCorner0U, r.m_fCorner0V, r.m_fM1,           r.m_fM2,
                                              r.m_fM3,       r.m_fM4,       float(r.m_iAxisU)};
                    f = afParts[uPart];
                }
                a_rvfProjections.Add(f);
            }
    }
}

std::atomic<bool> g_bLmFourLanePlaneTest{false};

#if defined(__SSE2__)
bool oLmEightLanes()
{
    static const bool s_bAvx = __builtin_cpu_supports("avx");
    return s_bAvx && !g_bLmFourLanePlaneTest.load(std::memory_order_relaxed);
}

// The leaf test in vector registers: only exact IEEE operations, no fused
// multiply-add, so each lane computes what oSLmRayTriangle::Intersect
// computes, with the same products and sums in the same order.

// As oCVec3::Dot: (x products + y products) + z products.
inline __m128 oLmDot4(__m128 a_vX, __m128 a_vY, __m128 a_vZ, const oCVec3& a_rv3)
{
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a_vX, _mm_set1_ps(a_rv3.m_fX)), _mm_mul_ps(a_vY, _mm_set1_ps(a_rv3.m_fY))),
                      _mm_mul_ps(a_vZ, _mm_set1_ps(a_rv3.m_fZ)));
}

inline __m128 oLmSelect4(__m128 a_vMask, __m128 a_vIf, __m128 a_vElse)
{
    return _mm_or_ps(_mm_and_ps(a_vMask, a_vIf), _mm_andnot_ps(a_vMask, a_vElse));
}

// Step 1 of the test (the segment crosses the plane from front to back) for
// the eight triangles of a block: the bits of those that pass, computed four
// or eight lanes at a time (the rest of the test measured slower on eight).
struct SLmPlanes4
{
    static uint32_t Crossed4(const float* a_pfLanes, const oCVec3& a_rv3O, const oCVec3& a_rv3T)
    {
        const __m128 vNx = _mm_loadu_ps(a_pfLanes);
        const __m128 vNy = _mm_loadu_ps(a_pfLanes + kLmPlaneBlock);
        const __m128 vNz = _mm_loadu_ps(a_pfLanes + 2 * kLmPlaneBlock);
        const __m128 vD = _mm_loadu_ps(a_pfLanes + 3 * kLmPlaneBlock);
        const __m128 vG = _mm_sub_ps(oLmDot4(vNx, vNy, vNz, a_rv3O), vD);
        const __m128 vH = _mm_sub_ps(oLmDot4(vNx, vNy, vNz, a_rv3T), vD);
        return uint32_t(_mm_movemask_ps(
            _mm_and_ps(_mm_cmpgt_ps(vG, _mm_set1_ps(1e-5f)), _mm_cmplt_ps(vH, _mm_set1_ps(-1e-5f)))));
    }
    static uint32_t Crossed(const float* a_pfBlock, const oCVec3& a_rv3O, const oCVec3& a_rv3T)
    {
        return Crossed4(a_pfBlock, a_rv3O, a_rv3T) | (Crossed4(a_pfBlock + 4, a_rv3O, a_rv3T) << 4);
    }
};

struct SLmPlanes8
{
    __attribute__((target("avx"))) static uint32_t Crossed(const float* a_pfBlock, const oCVec3& a_rv3O,
                                                          const oCVec3& a_rv3T)
    {
        const __m256 vNx = _mm256_loadu_ps(a_pfBlock);
        const __m256 vNy = _mm256_loadu_ps(a_pfBlock + kLmPlaneBlock);
        const __m256 vNz = _mm256_loadu_ps(a_pfBlock + 2 * kLmPlaneBlock);
        const __m256 vD = _mm256_loadu_ps(a_pfBlock + 3 * kLmPlaneBlock);
        __m256 avDot[2];
        const oCVec3* apv3[2] = {&a_rv3O, &a_rv3T};
        for (int i = 0; i < 2; ++i)
            avDot[i] = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(vNx, _mm256_set1_ps(apv3[i]->m_fX)),
                                                   _mm256_mul_ps(vNy, _mm256_set1_ps(apv3[i]->m_fY))),
                                     _mm256_mul_ps(vNz, _mm256_set1_ps(apv3[i]->m_fZ)));
        const __m256 vG = _mm256_sub_ps(avDot[0], vD);
        const __m256 vH = _mm256_sub_ps(avDot[1], vD);
        return uint32_t(_mm256_movemask_ps(_mm256_and_ps(_mm256_cmp_ps(vG, _mm256_set1_ps(1e-5f), _CMP_GT_OQ),
                                                         _mm256_cmp_ps(vH, _mm256_set1_ps(-1e-5f), _CMP_LT_OQ))));
    }
};

// Steps 2 to 4 for the crossed triangles of a block: the bits of those
// whose hit point the test writes and of those it accepts.
struct SLmBlockBits
{
    uint32_t m_uWritten = 0;
    uint32_t m_uHit = 0;
};

inline SLmBlockBits oLmRest(const float* a_pfBlock, const float* a_pfProjections, uint32_t a_uCrossed,
                            const oCVec3& a_rv3O, const oCVec3& a_rv3V)
{
    SLmBlockBits oBits;
    for (uint32_t k = 0; k < kLmPlaneBlock; k += 4)
    {
        const uint32_t uCrossed = (a_uCrossed >> k) & 15u;
        if (uCrossed == 0)
            continue;
        const __m128 vNx = _mm_loadu_ps(a_pfBlock + k);
        const __m128 vNy = _mm_loadu_ps(a_pfBlock + kLmPlaneBlock + k);
        const __m128 vNz = _mm_loadu_ps(a_pfBlock + 2 * kLmPlaneBlock + k);
        const __m128 vG = _mm_sub_ps(oLmDot4(vNx, vNy, vNz, a_rv3O), _mm_loadu_ps(a_pfBlock + 3 * kLmPlaneBlock + k));
        // b = -(normal . vector); the test stops at b < 1e-5 (a NaN b goes on).
        const __m128 vB = _mm_xor_ps(oLmDot4(vNx, vNy, vNz, a_rv3V), _mm_set1_ps(-0.0f));
        const uint32_t uWritten = uCrossed & uint32_t(_mm_movemask_ps(_mm_cmpnlt_ps(vB, _mm_set1_ps(1e-5f))));
        if (uWritten == 0)
            continue;
        const __m128 vQ = _mm_div_ps(vG, vB);
        const __m128 vPx = _mm_add_ps(_mm_set1_ps(a_rv3O.m_fX), _mm_mul_ps(_mm_set1_ps(a_rv3V.m_fX), vQ));
        const __m128 vPy = _mm_add_ps(_mm_set1_ps(a_rv3O.m_fY), _mm_mul_ps(_mm_set1_ps(a_rv3V.m_fY), vQ));
        const __m128 vPz = _mm_add_ps(_mm_set1_ps(a_rv3O.m_fZ), _mm_mul_ps(_mm_set1_ps(a_rv3V.m_fZ), vQ));
        const float* pf = a_pfProjections + k;
        const __m128 vAxisU = _mm_loadu_ps(pf + 6 * kLmPlaneBlock);
        const __m128 vUIsX = _mm_cmpeq_ps(vAxisU, _mm_setzero_ps());
        const __m128 vUIsY = _mm_cmpeq_ps(vAxisU, _mm_set1_ps(1.0f));
        // u is x, y or z; v is the axis after u.
        const __m128 vDu = _mm_sub_ps(oLmSelect4(vUIsX, vPx, oLmSelect4(vUIsY, vPy, vPz)), _mm_loadu_ps(pf));
        const __m128 vDv =
            _mm_sub_ps(oLmSelect4(vUIsX, vPy, oLmSelect4(vUIsY, vPz, vPx)), _mm_loadu_ps(pf + kLmPlaneBlock));
        const __m128 vM1 = _mm_loadu_ps(pf + 2 * kLmPlaneBlock);
        const __m128 vM2 = _mm_loadu_ps(pf + 3 * kLmPlaneBlock);
        const __m128 vM3 = _mm_loadu_ps(pf + 4 * kLmPlaneBlock);
        const __m128 vM4 = _mm_loadu_ps(pf + 5 * kLmPlaneBlock);
        const __m128 vT = _mm_sub_ps(_mm_mul_ps(vM4, vDu), _mm_mul_ps(vM2, vDv));
        const __m128 vR = _mm_sub_ps(_mm_mul_ps(vM1, vDv), _mm_mul_ps(vM3, vDu));
        const __m128 vAccept =
            _mm_and_ps(_mm_and_ps(_mm_cmpgt_ps(vT, _mm_setzero_ps()), _mm_cmpgt_ps(vR, _mm_setzero_ps())),
                       _mm_cmple_ps(_mm_add_ps(vR, vT), _mm_set1_ps(1.0f)));
        oBits.m_uWritten |= uWritten << k;
        oBits.m_uHit |= (uWritten & uint32_t(_mm_movemask_ps(vAccept))) << k;
    }
    return oBits;
}

// What the plain scan of a leaf leaves in the ray: the index of the first
// triangle hit, or with kLmNoHit set the last one whose hit point was
// written, or kLmNothingWritten. A leaf holds fewer than 2^31 triangles.
constexpr uint32_t kLmNoHit = 0x80000000u;
constexpr uint32_t kLmNothingWritten = 0xFFFFFFFFu;

// Inlined whole into oLmScanLeaf4 and oLmScanLeaf8, so that the AVX plane
// test is inlined into the AVX function.
template <class TPlanes>
inline __attribute__((always_inline)) uint32_t oLmScanLeaf(const float* a_pfPlanes, const float* a_pfProjections,
                                                           uint32_t a_uBlocks, const oSLmRay& a_rRay)
{
    // The planes are tested a run of blocks at a time first, so that the
    // projections of the few blocks whose planes the segment crosses are
    // fetched from memory together before they are needed. Copies of the
    // ray's points, which the notes written below cannot alias.
    constexpr uint32_t kRunBlocks = 64;
    const oCVec3 v3O = a_rRay.m_v3Origin;
    const oCVec3 v3T = a_rRay.m_v3Target;
    const oCVec3 v3V = a_rRay.m_v3Vector;
    uint8_t auCrossed[kRunBlocks];
    uint32_t auBlocks[kRunBlocks];
    uint32_t uResult = kLmNothingWritten;
    for (uint32_t uRun = 0; uRun < a_uBlocks; uRun += kRunBlocks)
    {
        const uint32_t uRunEnd = std::min(a_uBlocks, uRun + kRunBlocks);
        uint32_t uFound = 0;
        for (uint32_t b = uRun; b < uRunEnd; ++b)
        {
            const uint32_t uCrossed = TPlanes::Crossed(a_pfPlanes + size_t(b) * kLmPlaneBlockFloats, v3O, v3T);
            if (uCrossed == 0)
                continue;
            const char* pc = reinterpret_cast<const char*>(a_pfProjections + size_t(b) * kLmProjectionBlockFloats);
            for (uint32_t uByte = 0; uByte < kLmProjectionBlockFloats * sizeof(float); uByte += 64)
                __builtin_prefetch(pc + uByte);
            auCrossed[uFound] = uint8_t(uCrossed);
            auBlocks[uFound++] = b;
        }
        for (uint32_t i = 0; i < uFound; ++i)
        {
            const uint32_t b = auBlocks[i];
            const SLmBlockBits oBits =
                oLmRest(a_pfPlanes + size_t(b) * kLmPlaneBlockFloats,
                        a_pfProjections + size_t(b) * kLmProjectionBlockFloats, auCrossed[i], v3O, v3V);
            if (oBits.m_uHit != 0)
                return b * kLmPlaneBlock + uint32_t(__builtin_ctz(oBits.m_uHit));
            if (oBits.m_uWritten != 0)
                uResult = kLmNoHit | (b * kLmPlaneBlock + 31u - uint32_t(__builtin_clz(oBits.m_uWritten)));
        }
    }
    return uResult;
}

uint32_t oLmScanLeaf4(const float* a_pfPlanes, const float* a_pfProjections, uint32_t a_uBlocks,
                      const oSLmRay& a_rRay)
{
    return oLmScanLeaf<SLmPlanes4>(a_pfPlanes, a_pfProjections, a_uBlocks, a_rRay);
}

__attribute__((target("avx"))) uint32_t oLmScanLeaf8(const float* a_pfPlanes, const float* a_pfProjections,
                                                     uint32_t a_uBlocks, const oSLmRay& a_rRay)
{
    return oLmScanLeaf<SLmPlanes8>(a_pfPlanes, a_pfProjections, a_uBlocks, a_rRay);
}
#endif
} // namespace

void oLmForceFourLanePlaneTest(bool a_bForce)
{
    g_bLmFourLanePlaneTest.store(a_bForce, std::memory_order_relaxed);
}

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
        oLmFillPlanes(m_vTriangles, m_vfPlanes, m_vfProjections);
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
    const uint32_t uBlocks = oLmBlockCount(uCount);
    if (m_vfPlanes.Count() != uBlocks * kLmPlaneBlockFloats ||
        m_vfProjections.Count() != uBlocks * kLmProjectionBlockFloats)
    {
        for (const oSLmRayTriangle& rTriangle : m_vTriangles)
        {
            if (rTriangle.Intersect(a_rRay))
                return true;
        }
        return false;
    }
    const float* pfPlanes = m_vfPlanes.Data();
#if defined(__SSE2__)
    // The whole test on a block of eight triangles at a time; the plain test
    // then runs on the one triangle whose fields the plain scan would leave
    // in the ray.
    const uint32_t uScan = (oLmEightLanes() ? oLmScanLeaf8 : oLmScanLeaf4)(pfPlanes, m_vfProjections.Data(), uBlocks,
                                                                             a_rRay);
    if (uScan == kLmNothingWritten)
        return false;
    return m_vTriangles[uScan & ~kLmNoHit].Intersect(a_rRay);
#else
    // The plane test of oSLmRayTriangle::Intersect, computed the same way
    // (the same products and sums in the same order), for eight triangles
    // at a time; only those it passes get the full test.
    const float fOx = a_rRay.m_v3Origin.m_fX, fOy = a_rRay.m_v3Origin.m_fY, fOz = a_rRay.m_v3Origin.m_fZ;
    const float fTx = a_rRay.m_v3Target.m_fX, fTy = a_rRay.m_v3Target.m_fY, fTz = a_rRay.m_v3Target.m_fZ;
    for (uint32_t uBase = 0; uBase < uCount; uBase += kLmPlaneBlock, pfPlanes += kLmPlaneBlockFloats)
    {
        uint32_t uCrossing = 0;
        for (uint32_t k = 0; k < kLmPlaneBlock; ++k)
        {
            const float fNx = pfPlanes[k], fNy = pfPlanes[kLmPlaneBlock + k], fNz = pfPlanes[2 * kLmPlaneBlock + k];
            const float fPlane = pfPlanes[3 * kLmPlaneBlock + k];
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
#endif
}

void oCLmOctreeOcclusionTester::AddTriangle(const oCVec3& a_v3C0, const oCVec3& a_v3C1, const oCVec3& a_v3C2,
                                            const oCVec3& a_v3N0, const oCVec3& a_v3N1, const oCVec3& a_v3N2)
{
    oSLmRayTriangle* pTriangle = m_vTriangles.Add(oSLmRayTriangle());
    pTriangle->Setup(a_v3C0, a_v3C1, a_v3C2, a_v3N0, a_v3N1, a_v3N2);
}
