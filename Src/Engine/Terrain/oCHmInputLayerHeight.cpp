/*
 * Stores one float height per point together with a cached minimum and maximum. SetRawData, Reset
 * and Smooth mark that range stale, and GetHeightRange rescans the heights on the next request;
 * saving makes such a request so that a stale range is not written. Loading, raw data and Reset
 * accept finite heights only and check them before the layer is altered.
 */
#include "Engine/Terrain/oCHmInputLayerHeight.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <cmath>
#include <cstring>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCHmInputLayerHeight, oCHmInputLayerHeight::ClassId, oIHmInputLayer, oEMetaRoute::Virtual)

void oCHmInputLayerHeight::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Height layer"));
    a_pClass->SetVersion(1, VersionMinor);
}

namespace
{
// A NaN fails both comparisons in GetHeightRange and would go unnoticed there, while Smooth would
// spread it to its neighbours. An empty array passes.
bool HmHeightsFinite(const float* a_pf, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (!std::isfinite(a_pf[i]))
            return false;
    return true;
}
} // namespace

bool oCHmInputLayerHeight::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    std::uint32_t uX = GetPointCount().m_uX, uZ = GetPointCount().m_uY;
    oCString sName = GetDisplayName();
    if (!SerializeHeader(a_rSerializer, uX, uZ, sName))
        return false;
    const std::uint32_t uCount = uX * uZ; // checked against MaxPoints by the header
    if (bWriting)
    {
        // Heights resized through EditHeights are written at the counts, so
        // the file always reads back.
        oCTVector<float> vfPadded;
        // The common case writes the member directly and copies nothing; the pointer switches to
        // the padded copy only on a mismatch.
        const oCTVector<float>* pvf = &m_vfHeights;
        if (m_vfHeights.Count() != uCount)
        {
            vfPadded.Resize(uCount);
            for (std::uint32_t i = 0; i < uCount && i < m_vfHeights.Count(); ++i)
                vfPadded[i] = m_vfHeights[i];
            pvf = &vfPadded;
        }
        if (!SerializeDataBlock(a_rSerializer, const_cast<float*>(pvf->Data()), uCount * 4u))
            return false;
        // Called for its effect on m_fMin and m_fMax, which are written next.
        GetHeightRange();
        return a_rSerializer.SerializeFloat(&m_fMin, nullptr) && a_rSerializer.SerializeFloat(&m_fMax, nullptr);
    }
    if (!CanHoldBlock(a_rSerializer, std::uint64_t(uCount) * 4u))
        return false;
    oCTVector<float> vfHeights;
    vfHeights.Resize(uCount);
    if (!SerializeDataBlock(a_rSerializer, vfHeights.Data(), uCount * 4u) || !HmHeightsFinite(vfHeights.Data(), uCount))
        return false;
    float fMin = 0.0f, fMax = 0.0f;
    const bool bRange = uMinor >= 1;
    if (bRange && (!a_rSerializer.SerializeFloat(&fMin, nullptr) || !a_rSerializer.SerializeFloat(&fMax, nullptr)))
        return false;
    if (bRange && (std::isnan(fMin) || std::isnan(fMax)))
        return false;
    SetHeader(uX, uZ, sName);
    m_vfHeights = std::move(vfHeights);
    m_fMin = fMin;
    m_fMax = fMax;
    // Version 1.0 streams carry no range, so it is worked out on first use; a stored one is taken
    // over without a scan.
    m_bRangeDirty = !bRange;
    return true;
}

std::vector<std::uint8_t> oCHmInputLayerHeight::GetRawData() const
{
    return RawBytesOf(m_vfHeights);
}

bool oCHmInputLayerHeight::SetRawData(const void* a_pData, std::uint32_t a_uSize)
{
    if (!a_pData || std::uint64_t(a_uSize) != std::uint64_t(m_vfHeights.Count()) * 4u)
        return false;
    // The copy is checked before it replaces the heights, so a rejected block leaves the layer as
    // it was.
    oCTVector<float> vf;
    vf.Resize(m_vfHeights.Count());
    if (a_uSize)
        std::memcpy(vf.Data(), a_pData, a_uSize);
    if (!HmHeightsFinite(vf.Data(), vf.Count()))
        return false;
    m_vfHeights = std::move(vf);
    m_bRangeDirty = true;
    MarkAllDirty();
    return true;
}

oCString oCHmInputLayerHeight::GetChannelName(std::uint32_t) const
{
    return GetDisplayName();
}

bool oCHmInputLayerHeight::Reset(std::uint32_t a_uCountX, std::uint32_t a_uCountZ, float a_fHeight)
{
    if (std::uint64_t(a_uCountX) * a_uCountZ > MaxPoints || !std::isfinite(a_fHeight))
        return false;
    SetCounts(a_uCountX, a_uCountZ);
    m_vfHeights.Resize(a_uCountX * a_uCountZ);
    for (float& rf : m_vfHeights)
        rf = a_fHeight;
    m_bRangeDirty = true;
    MarkAllDirty();
    return true;
}

oCVec2 oCHmInputLayerHeight::GetHeightRange()
{
    if (m_bRangeDirty)
    {
        // The limits start reversed so that the first height replaces both. With no heights they
        // stay reversed, minimum above maximum, which callers can meet on an empty layer.
        m_fMin = 3.4028235e38f;
        m_fMax = -3.4028235e38f;
        for (float f : m_vfHeights)
        {
            m_fMin = f < m_fMin ? f : m_fMin;
            m_fMax = f > m_fMax ? f : m_fMax;
        }
        m_bRangeDirty = false;
    }
    return {m_fMin, m_fMax};
}

void oCHmInputLayerHeight::Smooth()
{
    const std::uint32_t uX = GetPointCount().m_uX, uZ = GetPointCount().m_uY;
    // Indices below come from the point counts, so a shorter vector would be overrun.
    if (m_vfHeights.Count() != uX * uZ)
        return;
    float* pf = m_vfHeights.Data();
    for (std::uint32_t i = 0; i < uX; ++i)
        for (std::uint32_t j = 0; j < uZ; ++j)
        {
            // The pass works in place, so the left and upper neighbours already hold smoothed
            // values. At a border the point's own height stands in for the missing neighbour. A 3
            // x 1 row of 0, 4, 0 becomes 1, 2.25, 0.5625.
            float& rf = pf[i + std::size_t(j) * uX];
            const float fLeft = i > 0 ? pf[i - 1 + std::size_t(j) * uX] : rf;
            const float fRight = i + 1 < uX ? pf[i + 1 + std::size_t(j) * uX] : rf;
            const float fUp = j > 0 ? pf[i + std::size_t(j - 1) * uX] : rf;
            const float fDown = j + 1 < uZ ? pf[i + std::size_t(j + 1) * uX] : rf;
            rf = (fLeft + fRight + fUp + fDown) * 0.25f;
        }
    m_bRangeDirty = true;
    MarkAllDirty();
}
