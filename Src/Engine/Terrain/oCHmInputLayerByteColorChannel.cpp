/*
 * Holds one byte per point of the map and converts it to and from streams, raw memory and RGBA
 * images. Loading and image import fill a local buffer first and move it into the layer only after
 * their checks have passed. The byte count should equal the product of the point counts, but
 * EditBytes hands out the vector itself, so writing and image export cope with another length.
 */
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"

#include "Engine/Terrain/RgbaImage.h"
#include "Engine/Terrain/oIHmLayerOwner.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <algorithm>
#include <cstring>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCHmInputLayerByteColorChannel, oCHmInputLayerByteColorChannel::ClassId,
                            oIHmColorByteInputLayer, oEMetaRoute::Virtual)

void oCHmInputLayerByteColorChannel::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Single color layer"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCHmInputLayerByteColorChannel::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    std::uint32_t uX = GetPointCount().m_uX, uZ = GetPointCount().m_uY;
    oCString sName = GetDisplayName();
    if (!SerializeHeader(a_rSerializer, uX, uZ, sName))
        return false;
    const std::uint32_t uCount = uX * uZ;
    oCTVector<std::uint8_t> vu8;
    // Writing works on a copy, so the resize below can bring it to the header's count without
    // touching the layer. Reading asks CanHoldBlock before it allocates uCount bytes.
    if (bWriting)
        vu8 = m_vu8Bytes;
    else if (!CanHoldBlock(a_rSerializer, uCount))
        return false;
    if (vu8.Count() != uCount)
        vu8.Resize(uCount);
    if (!SerializeDataBlock(a_rSerializer, vu8.Data(), uCount))
        return false;
    if (!bWriting)
    {
        SetHeader(uX, uZ, sName);
        m_vu8Bytes = std::move(vu8);
    }
    return true;
}

std::vector<std::uint8_t> oCHmInputLayerByteColorChannel::GetRawData() const
{
    return std::vector<std::uint8_t>(m_vu8Bytes.begin(), m_vu8Bytes.end());
}

bool oCHmInputLayerByteColorChannel::SetRawData(const void* a_pData, std::uint32_t a_uSize)
{
    // Raw data replaces the bytes but cannot resize the layer, so the size must match exactly.
    if (!a_pData || a_uSize != m_vu8Bytes.Count())
        return false;
    if (a_uSize)
        std::memcpy(m_vu8Bytes.Data(), a_pData, a_uSize);
    MarkAllDirty();
    return true;
}

bool oCHmInputLayerByteColorChannel::GetImage(RgbaImage& a_rImage) const
{
    if (!a_rImage.Resize(GetPointCount().m_uX, GetPointCount().m_uY))
        return false;
    // The smaller length bounds the loop, so neither buffer is overrun when they disagree.
    const std::size_t uPoints = std::min(a_rImage.m_vPixels.size() / 4u, std::size_t(m_vu8Bytes.Count()));
    for (std::size_t i = 0; i < uPoints; ++i)
    {
        std::uint8_t* p = &a_rImage.m_vPixels[i * 4u];
        p[0] = p[1] = p[2] = m_vu8Bytes[static_cast<std::uint32_t>(i)];
        p[3] = 255;
    }
    return true;
}

bool oCHmInputLayerByteColorChannel::SetImage(const RgbaImage& a_rImage)
{
    if (!IsImageWhole(a_rImage))
        return false;
    const std::uint32_t uCount = a_rImage.m_uWidth * a_rImage.m_uHeight;
    oCTVector<std::uint8_t> vu8;
    vu8.Resize(uCount);
    for (std::uint32_t i = 0; i < uCount; ++i)
        vu8[i] = a_rImage.m_vPixels[std::size_t(i) * 4u];
    m_vu8Bytes = std::move(vu8);
    SetCounts(a_rImage.m_uWidth, a_rImage.m_uHeight);
    MarkAllDirty();
    // The owner is told last, when bytes, counts and dirty state already agree.
    if (GetOwner())
        GetOwner()->OnHmLayerImageChanged(this);
    return true;
}

bool oCHmInputLayerByteColorChannel::Reset(std::uint32_t a_uCountX, std::uint32_t a_uCountZ, std::uint8_t a_u8Value)
{
    // The product is formed in 64 bits: 65,536 x 65,536 would wrap to 0 in 32 bits and slip past
    // the limit.
    if (std::uint64_t(a_uCountX) * a_uCountZ > MaxPoints)
        return false;
    SetCounts(a_uCountX, a_uCountZ);
    m_vu8Bytes.Resize(a_uCountX * a_uCountZ);
    for (std::uint8_t& ru8 : m_vu8Bytes)
        ru8 = a_u8Value;
    MarkAllDirty();
    return true;
}
