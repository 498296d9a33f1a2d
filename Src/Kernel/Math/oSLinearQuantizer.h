#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oISerializer;

// Maps floats of [min, max] onto the integer levels 0..last index, rounding
// to the nearest level. Quantiser parameters are stored with mesh and
// animation data. A range of width 1e-7 or less (or inverted) has step 0:
// values quantise to 0 or the last index and every level reads back as min.
struct oSLinearQuantizer
{
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;
    float m_fStep = 0.0f;
    float m_fInvStep = 0.0f;
    uint32_t m_uLastIndex = 0;

    // a_uLevels levels over [min, max] (a count below 2 gives one level).
    void Init(float a_fMin, float a_fMax, uint32_t a_uLevels);
    float GetMin() const { return m_fMin; }
    float GetMax() const { return m_fMax; }
    float GetStep() const { return m_fStep; }
    uint64_t GetLevelCount() const { return uint64_t(m_uLastIndex) + 1; }
    // 0 at or below min (and for NaN), the last index at or above max,
    // otherwise the integer part of (v - min) / step + 0.5 (at most the last
    // index). Inline: quantised buffers call it per component.
    uint32_t Quantize(float a_fValue) const
    {
        if (!(a_fValue > m_fMin))
            return 0;
        if (a_fValue >= m_fMax)
            return m_uLastIndex;
        const float f = (a_fValue - m_fMin) * m_fInvStep + 0.5f;
        const uint32_t u = f < 4294967296.0f ? uint32_t(f) : 0xFFFFFFFFu;
        return u < m_uLastIndex ? u : m_uLastIndex;
    }
    float Dequantize(uint32_t a_uIndex) const { return float(a_uIndex) * m_fStep + m_fMin; }
    float Error(float a_fValue) const;
    // Levels that keep the rounding error within a_fError:
    // ceil((max - min) / 2 / e + 1), saturated to the 32-bit range.
    uint32_t LevelsForError(float a_fError) const;
    // (max - min) / 2 / (n - 1) for n levels.
    float MaxError(uint32_t a_uLevels) const;
    // Version byte 0, min, max, last index; a load recomputes the step and
    // refuses other versions unless a_bCheckVersion is false (mesh stored
    // forms keep the byte as reserved and never look at it).
    bool Serialize(oISerializer& a_rSerializer, bool a_bCheckVersion = true);

private:
    void UpdateStep();
};

// Per-axis ranges: min then max for each axis in turn (not the order of the
// boxes). Empty: every min FLT_MAX, every max -FLT_MAX.
struct oSAxisRange2
{
    float m_fXMin = 3.4028235e38f;
    float m_fXMax = -3.4028235e38f;
    float m_fYMin = 3.4028235e38f;
    float m_fYMax = -3.4028235e38f;

    void SetEmpty() { *this = oSAxisRange2(); }
    void FromMinMax(const oCVec2& a_v2Min, const oCVec2& a_v2Max);
    void Grow(float a_fX, float a_fY);
    // a_uCount points of two floats each.
    void Grow(const float* a_pfPoints, uint32_t a_uCount);
};

struct oSAxisRange3
{
    float m_fXMin = 3.4028235e38f;
    float m_fXMax = -3.4028235e38f;
    float m_fYMin = 3.4028235e38f;
    float m_fYMax = -3.4028235e38f;
    float m_fZMin = 3.4028235e38f;
    float m_fZMax = -3.4028235e38f;

    void SetEmpty() { *this = oSAxisRange3(); }
    void FromMinMax(const oCVec3& a_v3Min, const oCVec3& a_v3Max);
    void Grow(float a_fX, float a_fY, float a_fZ);
    // a_uCount points of three floats each.
    void Grow(const float* a_pfPoints, uint32_t a_uCount);
};

struct oSLinearQuantizer2
{
    oSLinearQuantizer m_oX;
    oSLinearQuantizer m_oY;

    void Init(const oSAxisRange2& a_rRange, uint32_t a_uLevelsX, uint32_t a_uLevelsY);
    void Init(const oSAxisRange2& a_rRange, uint32_t a_uLevels) { Init(a_rRange, a_uLevels, a_uLevels); }
    // Per axis n = ceil((max - min) / 2 / s + 1).
    void InitForCellSize(const oSAxisRange2& a_rRange, float a_fCellSize);
    // Version byte 0, then x and y.
    bool Serialize(oISerializer& a_rSerializer);
};

struct oSLinearQuantizer3
{
    oSLinearQuantizer m_oX;
    oSLinearQuantizer m_oY;
    oSLinearQuantizer m_oZ;

    void Init(const oSAxisRange3& a_rRange, uint32_t a_uLevels);
};
