/*
 * Maps floats to evenly spaced integer levels and back, and gathers the per-axis ranges that set
 * up the two- and three-axis quantisers. Init and a successful load both end in UpdateStep,
 * because the step and its inverse are derived from the bounds and last index and are not stored.
 */
#include "Kernel/Math/oSLinearQuantizer.h"

#include "Kernel/Serialize/oISerializer.h"

#include <algorithm>
#include <cmath>

namespace
{
// Converting NaN or an out-of-range double to an unsigned integer is undefined in C++, so those
// cases are caught first: NaN and negatives give 0, large values the 32-bit maximum.
uint32_t SaturatedCount(double a_d)
{
    if (!(a_d >= 0.0))
        return 0;
    return a_d >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(a_d);
}
} // namespace

void oSLinearQuantizer::UpdateStep()
{
    const float fWidth = m_fMax - m_fMin;
    // Keeps both divisions away from zero; a NaN width fails the test too and gets zero steps.
    if (fWidth > 1e-7f && m_uLastIndex > 0)
    {
        m_fStep = fWidth / float(m_uLastIndex);
        m_fInvStep = float(m_uLastIndex) / fWidth;
    }
    else
    {
        m_fStep = 0.0f;
        m_fInvStep = 0.0f;
    }
}

void oSLinearQuantizer::Init(float a_fMin, float a_fMax, uint32_t a_uLevels)
{
    m_fMin = a_fMin;
    m_fMax = a_fMax;
    // Five levels over [0, 1] give last index 4 and step 0.25. A count of 0 is caught so that the
    // subtraction cannot wrap.
    m_uLastIndex = a_uLevels > 0 ? a_uLevels - 1 : 0;
    UpdateStep();
}

float oSLinearQuantizer::Error(float a_fValue) const
{
    return std::fabs(a_fValue - Dequantize(Quantize(a_fValue)));
}

uint32_t oSLinearQuantizer::LevelsForError(float a_fError) const
{
    // This is MaxError solved for the count: width 2 and error 0.25 give 1 / 0.25 + 1 = 5 levels.
    // Error 0 with a positive width divides to infinity and saturates.
    return SaturatedCount(std::ceil((double(m_fMax) - double(m_fMin)) * 0.5 / double(a_fError) + 1.0));
}

float oSLinearQuantizer::MaxError(uint32_t a_uLevels) const
{
    return (m_fMax - m_fMin) * 0.5f / float(int64_t(a_uLevels) - 1);
}

bool oSLinearQuantizer::Serialize(oISerializer& a_rSerializer, bool a_bCheckVersion)
{
    uint8_t u8Version = 0;
    // Reading into copies leaves the quantiser unchanged when a read fails or the version is
    // refused.
    float fMin = m_fMin, fMax = m_fMax;
    uint32_t uLast = m_uLastIndex;
    if (!a_rSerializer.SerializeUInt8(&u8Version, nullptr) || !a_rSerializer.SerializeFloat(&fMin, nullptr) ||
        !a_rSerializer.SerializeFloat(&fMax, nullptr) || !a_rSerializer.SerializeUInt32(&uLast, nullptr))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    if (a_bCheckVersion && u8Version != 0)
        return false;
    m_fMin = fMin;
    m_fMax = fMax;
    m_uLastIndex = uLast;
    UpdateStep();
    return true;
}

void oSAxisRange2::FromMinMax(const oCVec2& a_v2Min, const oCVec2& a_v2Max)
{
    m_fXMin = a_v2Min.m_fX;
    m_fXMax = a_v2Max.m_fX;
    m_fYMin = a_v2Min.m_fY;
    m_fYMax = a_v2Max.m_fY;
}

void oSAxisRange2::Grow(float a_fX, float a_fY)
{
    // The argument order matters: std::min and std::max return the first argument when a
    // comparison fails, so a NaN coordinate leaves the bounds as they were.
    m_fXMin = std::min(m_fXMin, a_fX);
    m_fXMax = std::max(m_fXMax, a_fX);
    m_fYMin = std::min(m_fYMin, a_fY);
    m_fYMax = std::max(m_fYMax, a_fY);
}

void oSAxisRange2::Grow(const float* a_pfPoints, uint32_t a_uCount)
{
    for (uint32_t i = 0; i < a_uCount; ++i)
        Grow(a_pfPoints[2 * i], a_pfPoints[2 * i + 1]);
}

void oSAxisRange3::FromMinMax(const oCVec3& a_v3Min, const oCVec3& a_v3Max)
{
    m_fXMin = a_v3Min.m_fX;
    m_fXMax = a_v3Max.m_fX;
    m_fYMin = a_v3Min.m_fY;
    m_fYMax = a_v3Max.m_fY;
    m_fZMin = a_v3Min.m_fZ;
    m_fZMax = a_v3Max.m_fZ;
}

void oSAxisRange3::Grow(float a_fX, float a_fY, float a_fZ)
{
    m_fXMin = std::min(m_fXMin, a_fX);
    m_fXMax = std::max(m_fXMax, a_fX);
    m_fYMin = std::min(m_fYMin, a_fY);
    m_fYMax = std::max(m_fYMax, a_fY);
    m_fZMin = std::min(m_fZMin, a_fZ);
    m_fZMax = std::max(m_fZMax, a_fZ);
}

void oSAxisRange3::Grow(const float* a_pfPoints, uint32_t a_uCount)
{
    for (uint32_t i = 0; i < a_uCount; ++i)
        Grow(a_pfPoints[3 * i], a_pfPoints[3 * i + 1], a_pfPoints[3 * i + 2]);
}

void oSLinearQuantizer2::Init(const oSAxisRange2& a_rRange, uint32_t a_uLevelsX, uint32_t a_uLevelsY)
{
    m_oX.Init(a_rRange.m_fXMin, a_rRange.m_fXMax, a_uLevelsX);
    m_oY.Init(a_rRange.m_fYMin, a_rRange.m_fYMax, a_uLevelsY);
}

void oSLinearQuantizer2::InitForCellSize(const oSAxisRange2& a_rRange, float a_fCellSize)
{
    auto Levels = [a_fCellSize](float a_fMin, float a_fMax) {
        // The cell size acts as the largest rounding error, half the spacing of the levels: width
        // 8 with size 1 gives 5 levels, 2 apart.
        return SaturatedCount(std::ceil((double(a_fMax) - double(a_fMin)) * 0.5 / double(a_fCellSize) + 1.0));
    };
    Init(a_rRange, Levels(a_rRange.m_fXMin, a_rRange.m_fXMax), Levels(a_rRange.m_fYMin, a_rRange.m_fYMax));
}

bool oSLinearQuantizer2::Serialize(oISerializer& a_rSerializer)
{
    uint8_t u8Version = 0;
    if (!a_rSerializer.SerializeUInt8(&u8Version, nullptr))
        return false;
    if (!a_rSerializer.IsWriting() && u8Version != 0)
        return false;
    // The axes load in turn, so a failure on y leaves x already replaced.
    return m_oX.Serialize(a_rSerializer) && m_oY.Serialize(a_rSerializer);
}

void oSLinearQuantizer3::Init(const oSAxisRange3& a_rRange, uint32_t a_uLevels)
{
    m_oX.Init(a_rRange.m_fXMin, a_rRange.m_fXMax, a_uLevels);
    m_oY.Init(a_rRange.m_fYMin, a_rRange.m_fYMax, a_uLevels);
    m_oZ.Init(a_rRange.m_fZMin, a_rRange.m_fZMax, a_uLevels);
}
