#include "Engine/Render/Pipeline/oSRenderViewContext.h"

#include <cmath>
#include <cstddef>
#include <xmmintrin.h>

// Each plane is a row of the view-projection plus or minus its last row:
// with rows r0..r3 of the stored matrix, plane k's x, y, z and d come from
// lane k of r0, r1, r2 and r3 against lane 3 of each. Right, top and far take
// the differences, left, bottom and near the negated sums (d the sum without
// negation), so two groups of three planes are normalised four lanes at a
// time. Square roots and divisions are the exact IEEE ones: the planes are
// the same, bit for bit, as one plane at a time.
void oBuildFrustumPlanes(const oCMatrix4& a_rm4ViewProj, oSPlaneSet& a_rOut)
{
    static_assert(sizeof(oSPlane) == 4 * sizeof(float), "a plane is stored as four floats");
    const float* e = a_rm4ViewProj.m_afValues;
    const __m128 vR0 = _mm_loadu_ps(e + 0);
    const __m128 vR1 = _mm_loadu_ps(e + 4);
    const __m128 vR2 = _mm_loadu_ps(e + 8);
    const __m128 vR3 = _mm_loadu_ps(e + 12);
    const __m128 vW0 = _mm_shuffle_ps(vR0, vR0, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 vW1 = _mm_shuffle_ps(vR1, vR1, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 vW2 = _mm_shuffle_ps(vR2, vR2, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 vW3 = _mm_shuffle_ps(vR3, vR3, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 vSign = _mm_set1_ps(-0.0f);
    // Lanes 0, 1, 2: right, top, far.
    __m128 avMinus[4] = {_mm_sub_ps(vR0, vW0), _mm_sub_ps(vR1, vW1), _mm_sub_ps(vR2, vW2), _mm_sub_ps(vW3, vR3)};
    // Lanes 0, 1, 2: left, bottom, near.
    __m128 avPlus[4] = {_mm_xor_ps(_mm_add_ps(vR0, vW0), vSign), _mm_xor_ps(_mm_add_ps(vR1, vW1), vSign),
                        _mm_xor_ps(_mm_add_ps(vR2, vW2), vSign), _mm_add_ps(vR3, vW3)};
    const __m128 vOne = _mm_set1_ps(1.0f);
    const __m128 vZero = _mm_setzero_ps();
    for (__m128* pav : {avMinus, avPlus})
    {
        const __m128 vLength = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(pav[0], pav[0]), _mm_mul_ps(pav[1], pav[1])),
                                                      _mm_mul_ps(pav[2], pav[2])));
        // A plane of no normal keeps its values.
        const __m128 vKeep = _mm_cmpgt_ps(vLength, vZero);
        const __m128 vScale = _mm_or_ps(_mm_and_ps(vKeep, _mm_div_ps(vOne, vLength)), _mm_andnot_ps(vKeep, vOne));
        for (int i = 0; i < 4; ++i)
            pav[i] = _mm_mul_ps(pav[i], vScale);
        _MM_TRANSPOSE4_PS(pav[0], pav[1], pav[2], pav[3]);
    }
    float* pfPlanes = reinterpret_cast<float*>(a_rOut.m_aPlanes);
    _mm_storeu_ps(pfPlanes + 0, avPlus[0]);
    _mm_storeu_ps(pfPlanes + 4, avMinus[0]);
    _mm_storeu_ps(pfPlanes + 8, avMinus[1]);
    _mm_storeu_ps(pfPlanes + 12, avPlus[1]);
    _mm_storeu_ps(pfPlanes + 16, avPlus[2]);
    _mm_storeu_ps(pfPlanes + 20, avMinus[2]);
    a_rOut.m_uCount = 6;
}

void oSRenderViewContext::Build(const oCMatrix4& a_rm4View, const oCMatrix4& a_rm4Projection)
{
    m_m4View = a_rm4View;
    m_m4ViewAgain = a_rm4View;
    m_m4Projection = a_rm4Projection;
    if (!m_m4Camera.TryInvert(a_rm4View))
        m_m4Camera = oCMatrix4();
    m_m4InverseView = m_m4Camera;
    m_m4ViewProj.Multiply(a_rm4Projection, a_rm4View);
    oBuildFrustumPlanes(m_m4ViewProj, m_oFrustum);
    m_iUserFlag = 0;
    m_bLightsEnabled = true;
    m_bReuseOverride = true;
    m_bContextByte = true;
}
