#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"

#include <emmintrin.h>

// The four rows of an oCMatrix4 held as four-lane values, for code that
// builds a matrix and multiplies it at once: the rows stay in registers
// instead of being written to a matrix and read back by oCMatrix4::Multiply
// (partial writes of a row followed by its full read stall the load).
// Every operation here is the one oCMatrix4's own does, lane by lane in the
// same order, so the results are the same bits, signed zeros and non-finite
// values included.
struct oSMatrix4Rows
{
    __m128 m_av[4];

    static oSMatrix4Rows Identity()
    {
        oSMatrix4Rows o;
        o.m_av[0] = _mm_setr_ps(1.0f, 0.0f, 0.0f, 0.0f);
        o.m_av[1] = _mm_setr_ps(0.0f, 1.0f, 0.0f, 0.0f);
        o.m_av[2] = _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f);
        o.m_av[3] = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
        return o;
    }
    static oSMatrix4Rows Load(const oCMatrix4& a_m4)
    {
        oSMatrix4Rows o;
        for (int i = 0; i < 4; ++i)
            o.m_av[i] = _mm_loadu_ps(a_m4.m_afValues + 4 * i);
        return o;
    }
    void Store(oCMatrix4& a_rm4) const
    {
        for (int i = 0; i < 4; ++i)
            _mm_storeu_ps(a_rm4.m_afValues + 4 * i, m_av[i]);
    }

    // Row 3's x, y and z replaced (SetTranslationPart); its w kept.
    void SetTranslationPart(const oCVec3& a_v3)
    {
        m_av[3] = KeepW(m_av[3], _mm_setr_ps(a_v3.m_fX, a_v3.m_fY, a_v3.m_fZ, 0.0f));
    }
    // Row 3's x, y and z plus the offset, each translation element the left
    // operand as in GetTranslation() + offset; its w kept.
    void AddToTranslation(const oCVec3& a_v3)
    {
        m_av[3] = KeepW(m_av[3], _mm_add_ps(m_av[3], _mm_setr_ps(a_v3.m_fX, a_v3.m_fY, a_v3.m_fZ, 0.0f)));
    }

    // oCMatrix4::Multiply(A, B) with A these rows: B applied first.
    oSMatrix4Rows MultipliedBy(const oCMatrix4& a_m4B) const
    {
        oSMatrix4Rows o;
        for (int i = 0; i < 4; ++i)
        {
            const float* pfB = a_m4B.m_afValues + 4 * i;
            __m128 vRow = _mm_mul_ps(_mm_set1_ps(pfB[0]), m_av[0]);
            vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_set1_ps(pfB[1]), m_av[1]));
            vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_set1_ps(pfB[2]), m_av[2]));
            vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_set1_ps(pfB[3]), m_av[3]));
            o.m_av[i] = vRow;
        }
        return o;
    }

    // The same product for a B whose w column is (0, 0, 0, 1), given as its
    // four rows' x, y and z: the w terms are still multiplied and added
    // (0 times a non-finite element gives NaN, as in the full product).
    oSMatrix4Rows MultipliedByAffine(const float (&a_afB)[12]) const
    {
        oSMatrix4Rows o;
        for (int i = 0; i < 4; ++i)
        {
            const float* pfB = a_afB + 3 * i;
            __m128 vRow = _mm_mul_ps(_mm_set1_ps(pfB[0]), m_av[0]);
            vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_set1_ps(pfB[1]), m_av[1]));
            vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_set1_ps(pfB[2]), m_av[2]));
            vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_set1_ps(i == 3 ? 1.0f : 0.0f), m_av[3]));
            o.m_av[i] = vRow;
        }
        return o;
    }

private:
    // Lanes 0-2 of a_vXyz with lane 3 of a_vRow.
    static __m128 KeepW(__m128 a_vRow, __m128 a_vXyz)
    {
        const __m128 vMask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
        return _mm_or_ps(_mm_and_ps(vMask, a_vXyz), _mm_andnot_ps(vMask, a_vRow));
    }
};
