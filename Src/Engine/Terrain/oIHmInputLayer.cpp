/*
 * Holds what terrain input layers have in common: the point counts, a display name and one
 * rectangle of changed points. Loading reads the header into temporaries and commits it only once
 * it is complete. Edits grow the changed rectangle through MarkDirtyPoints, and IsDirtyInArea
 * turns an area in world units into points, using the owner's size and the counts, to test it
 * against that rectangle. The answer therefore depends on an owner being set and on counts that
 * are not zero.
 */
#include "Engine/Terrain/oIHmInputLayer.h"

#include "Engine/Terrain/oIHmLayerOwner.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oIHmInputLayer, oIHmInputLayer::ClassId, oISerializable, oEMetaRoute::Virtual)

void oIHmInputLayer::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
    using C = oIHmInputLayer;
    oCreateMetaProperty<C>(0x10F797E3, oSStringRef("GetSizeByPoint"), &C::GetSizeByPoint)->SetLabel("Points spacing");
    oCreateMetaProperty<C>(0x10F797E4, oSStringRef("GetPointCount"), &C::GetPointCount)->SetLabel("Points count");
    oCreateMetaAttribute<oCString, C>(0x10F797E5, oSStringRef("m_sDisplayName"), oMETA_OFFSETOF(C, m_sDisplayName));
}

bool oIHmInputLayer::SerializeHeader(oISerializer& a_rSerializer, std::uint32_t& a_ruCountX,
                                     std::uint32_t& a_ruCountZ, oCString& a_rsName)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeUInt32(&a_ruCountX, nullptr) || !a_rSerializer.SerializeUInt32(&a_ruCountZ, nullptr))
        return false;
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the test.
    // The check applies to writing as well.
    if (std::uint64_t(a_ruCountX) * a_ruCountZ > MaxPoints)
        return false;
    // Data of 1.0 has no name; reading it succeeds and leaves a_rsName as the caller passed it.
    return !(bWriting || uMinor >= 1) || a_rSerializer.SerializeString(&a_rsName, nullptr);
}

void oIHmInputLayer::SetHeader(std::uint32_t a_uCountX, std::uint32_t a_uCountZ, const oCString& a_sName)
{
    m_uCountX = a_uCountX;
    m_uCountZ = a_uCountZ;
    m_sDisplayName = a_sName;
}

bool oIHmInputLayer::CanHoldBlock(oISerializer& a_rSerializer, std::uint64_t a_uBytes)
{
    // A writer has no limit here. For a reader, asking this before memory is claimed keeps a
    // corrupt count from causing a huge allocation.
    return a_rSerializer.IsWriting() || a_uBytes <= a_rSerializer.GetBytesLeft();
}

bool oIHmInputLayer::SerializeDataBlock(oISerializer& a_rSerializer, void* a_pData, std::uint32_t a_uBytes)
{
    if (!a_rSerializer.SerializeBytes(a_pData, a_uBytes, "HeightMap"))
        return false;
    // A stored block of another length fails even though the read itself succeeded. a_pData may
    // have been written by then, so its content must not be used after a failure.
    return a_rSerializer.IsWriting() || a_rSerializer.GetByteBlockRead() == a_uBytes;
}

bool oIHmInputLayer::Serialize(oISerializer& a_rSerializer)
{
    // Works on copies, because SerializeHeader may change its arguments before it fails; the
    // members then stay as they were.
    std::uint32_t uX = m_uCountX, uZ = m_uCountZ;
    oCString sName = m_sDisplayName;
    if (!SerializeHeader(a_rSerializer, uX, uZ, sName))
        return false;
    if (!a_rSerializer.IsWriting())
        SetHeader(uX, uZ, sName);
    return true;
}

void oIHmInputLayer::AppendLabel(oCString& a_rOut) const
{
    if (m_sDisplayName.Length() != 0)
        a_rOut.Append(m_sDisplayName);
    else
        oISerializable::AppendLabel(a_rOut);
}

oCString oIHmInputLayer::GetChannelName(std::uint32_t a_uChannel) const
{
    oCString s;
    // A layer named "Rock" gives "Rock-2" for channel 2; an empty name gives "-2".
    s.AppendFormat("%s-%u", m_sDisplayName.c_str(), a_uChannel);
    return s;
}

oCVec2 oIHmInputLayer::GetSizeByPoint() const
{
    if (!m_pOwner)
        return {};
    const oCVec2 v2Size = m_pOwner->GetHmSize();
    // Divides by the count, not by the count less one: 1000 units over 500 points give a spacing
    // of 2, and the last point lies at 998, one spacing short of the edge.
    return {m_uCountX ? v2Size.m_fX / float(m_uCountX) : 0.0f, m_uCountZ ? v2Size.m_fY / float(m_uCountZ) : 0.0f};
}

void oIHmInputLayer::MarkAllDirty()
{
    // The rectangle is signed, so a larger count is held at INT32_MAX instead of turning negative.
    m_oDirty = {0, 0, static_cast<std::int32_t>(m_uCountX > INT32_MAX ? INT32_MAX : m_uCountX),
                static_cast<std::int32_t>(m_uCountZ > INT32_MAX ? INT32_MAX : m_uCountZ)};
}

void oIHmInputLayer::MarkDirtyPoints(const oSHmPointRect& a_rRect)
{
    if (a_rRect.m_iWidth <= 0 || a_rRect.m_iHeight <= 0)
        return;
    // An empty region is replaced, not merged. Otherwise a region of {0, 0, 0, 0} joined with {10,
    // 10, 2, 2} would grow to {0, 0, 12, 12}.
    if (m_oDirty.m_iWidth <= 0 || m_oDirty.m_iHeight <= 0)
    {
        m_oDirty = a_rRect;
        return;
    }
    // Keeps one rectangle around both, so points between them count as changed too: {0, 0, 4, 4}
    // with {10, 2, 3, 3} becomes {0, 0, 13, 5}. The sums are 64-bit because a corner plus a width
    // can pass the 32-bit range.
    const std::int64_t x0 = std::min<std::int64_t>(m_oDirty.m_iX, a_rRect.m_iX);
    const std::int64_t y0 = std::min<std::int64_t>(m_oDirty.m_iY, a_rRect.m_iY);
    const std::int64_t x1 = std::max<std::int64_t>(std::int64_t(m_oDirty.m_iX) + m_oDirty.m_iWidth,
                                                   std::int64_t(a_rRect.m_iX) + a_rRect.m_iWidth);
    const std::int64_t y1 = std::max<std::int64_t>(std::int64_t(m_oDirty.m_iY) + m_oDirty.m_iHeight,
                                                   std::int64_t(a_rRect.m_iY) + a_rRect.m_iHeight);
    const auto Clamp = [](std::int64_t a_i)
    { return static_cast<std::int32_t>(a_i > INT32_MAX ? INT32_MAX : a_i < INT32_MIN ? INT32_MIN : a_i); };
    m_oDirty = {Clamp(x0), Clamp(y0), Clamp(x1 - x0), Clamp(y1 - y0)};
}

namespace
{
// trunc(a_dValue) held within the 32-bit range.
std::int32_t HmLayerClampedPoint(double a_dValue)
{
    const double d = std::trunc(a_dValue);
    // The range is tested before the cast, since converting a double outside the range of the
    // integer is undefined.
    return d <= -2147483648.0 ? INT32_MIN : d >= 2147483647.0 ? INT32_MAX : static_cast<std::int32_t>(d);
}

std::int32_t HmLayerAdd(std::int32_t a_i, std::int32_t a_iDelta)
{
    // Adds in 64 bits and stops at the limits, so INT32_MIN plus -1 stays INT32_MIN instead of
    // overflowing.
    const std::int64_t i = std::int64_t(a_i) + a_iDelta;
    return i < INT32_MIN ? INT32_MIN : i > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(i);
}
} // namespace

bool oIHmInputLayer::IsDirtyInArea(float a_fX, float a_fZ, float a_fWidth, float a_fDepth) const
{
    const oCVec2 v2Spacing = GetSizeByPoint();
    // Written as a negated test so that a NaN spacing is refused along with zero and negative
    // ones.
    if (!(v2Spacing.m_fX > 0.0f) || !(v2Spacing.m_fY > 0.0f) || !std::isfinite(v2Spacing.m_fX) ||
        !std::isfinite(v2Spacing.m_fY) || !std::isfinite(a_fX) || !std::isfinite(a_fZ) || !std::isfinite(a_fWidth) ||
        !std::isfinite(a_fDepth))
        return false;
    oSHmPointRect oRect;
    // Starts one point early and is two points wider, so a change just outside the area still
    // counts. Example: spacing 2, X 16 and width 18 give start 8 - 1 = 7 and width 9 + 2 = 11,
    // which covers points 7 to 17.
    oRect.m_iX = HmLayerAdd(HmLayerClampedPoint(double(a_fX) / v2Spacing.m_fX), -1);
    oRect.m_iY = HmLayerAdd(HmLayerClampedPoint(double(a_fZ) / v2Spacing.m_fY), -1);
    oRect.m_iWidth = HmLayerAdd(HmLayerClampedPoint(double(a_fWidth) / v2Spacing.m_fX), 2);
    oRect.m_iHeight = HmLayerAdd(HmLayerClampedPoint(double(a_fDepth) / v2Spacing.m_fY), 2);
    return IsDirtyInPointRect(oRect);
}
